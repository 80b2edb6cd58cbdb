// SPDX-License-Identifier: GPL-3.0-or-later
// The New chip form: one labelled field per table column, in column order, each with the column's
// editor and rules and a help line from the column table. It learns from the table: a Type picked
// fills the code fields from the table's rows of that Type, the JEDEC ID offers its maker and its
// size, and the rows that already hold the chip or its JEDEC ID are listed as it is filled in.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

#include <array>

class ChipTableModel;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class NewChipDialog : public QDialog {
    Q_OBJECT
public:
    // The table the chip is for; the form only reads it.
    explicit NewChipDialog(const ChipTableModel *model, QWidget *parent = nullptr);
    ~NewChipDialog() override;

    // The new row's texts in column order, each stored in its field's form as typing in a cell
    // stores it.
    QStringList texts() const;
    // Where OK puts the row, as the form tells: below this row, or at the end for -1.
    void setInsertAfter(int row);
    // The row the code fields took their codes from; -1 when none.
    int modelRow() const { return m_modelRow; }
    // Makes this row the model of the codes, as picking it with the button does.
    void useModelRow(int row);

    // A field's text as it stands, and setting it as a user's typing and leaving the field does.
    QString fieldText(int column) const;
    void setFieldText(int column, const QString &text);

signals:
    // "Go to row": the table is to show this row.
    void goToRowRequested(int row);

public slots:
    // A row of the same key needs a second confirmation.
    void accept() override;

private:
    QWidget *makeField(int column);
    QLineEdit *lineOf(int column) const;
    void fieldEdited(int column);
    void fieldLeft(int column);
    void updateCodes();
    void updateOffers();
    void updateAlreadyThere();
    void updateMessages();
    void pickModelRow();
    void fillCodes(int row, bool everyField);
    QVector<int> sameKeyRows() const;
    QVector<int> sameIdRows() const;
    void listRows(QVBoxLayout *list, const QVector<int> &rows, const QString &none, const char *name);
    QString rowSummary(int row) const;

    const ChipTableModel *m_model;
    std::array<QWidget *, 13> m_fields {};
    std::array<QLabel *, 13> m_messages {};
    std::array<QString, 13> m_stored; // how the field's last typed text was stored, said under it
    std::array<bool, 13> m_touched {}; // left by the user or filled: its problem is shown
    std::array<QString, 13> m_filled; // what the codes put into a code field last
    QStringList m_tableMakers;
    int m_modelRow = -1;
    bool m_modelPicked = false; // by the user: kept until the Type changes
    QString m_modelType;
    QLabel *m_codesSource = nullptr;
    QPushButton *m_pickModel = nullptr;
    QWidget *m_makerOffer = nullptr;
    QLabel *m_makerCode = nullptr;
    QHBoxLayout *m_makerButtons = nullptr;
    QWidget *m_sizeOffer = nullptr;
    QLabel *m_sizeFromId = nullptr;
    QPushButton *m_useSize = nullptr;
    QVBoxLayout *m_sameKeyList = nullptr;
    QVBoxLayout *m_sameIdList = nullptr;
    QLabel *m_insertPlace = nullptr;
};
