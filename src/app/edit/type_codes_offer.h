// SPDX-License-Identifier: GPL-3.0-or-later
// The offer in the status bar after a row's Type changed: to take the codes of the new Type's rows
// (those they share, or the closest row's), which the window does as one step. The codes never
// change unasked.
#pragma once

#include <QVector>
#include <QWidget>

class ChipTableModel;
class QLabel;
class QPushButton;
class QToolButton;

class TypeCodesOffer : public QWidget {
    Q_OBJECT
public:
    explicit TypeCodesOffer(QWidget *parent = nullptr);

    struct Change {
        int column;
        QString before;
        QString after;
    };
    // Shows the offer of the codes the row's Type gives it; false, and nothing shown, when no other
    // row has the Type or the row holds those codes already.
    bool offer(const ChipTableModel *model, int row);
    // Hides the offer.
    void withdraw();
    int row() const { return m_row; }
    const QString &type() const { return m_type; }
    const QVector<Change> &changes() const { return m_changes; }

signals:
    void taken();

private:
    QLabel *m_text;
    QPushButton *m_take;
    QToolButton *m_close;
    int m_row = -1;
    QString m_type;
    QVector<Change> m_changes;
};
