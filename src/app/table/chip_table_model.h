// SPDX-License-Identifier: GPL-3.0-or-later
// The chip table: a standard item model of 13 text columns, one row per chip, with row numbers
// that always count 0..n-1, cell edits handed to whoever records them as steps (the model knows no
// undo steps), per-cell check marks, and row operations that cost time in proportion to the
// table, however many rows they touch (how, in "How rows move" below).
#pragma once

#include "chip_format.h"
#include "table/key_numbers.h"

#include <QStandardItemModel>
#include <QVector>

#include <array>
#include <functional>

class SiblingHints;

// The model's item type; items are created only as ChipItem so that the model can rely on it.
// The cell's text is held in the item itself rather than among its role values, so that reading a
// row's thirteen texts (Save, the exports, the checks, Find) needs no variant for each of them.
class ChipItem : public QStandardItem {
public:
    enum { Type = UserType + 1 };
    ChipItem() = default;
    explicit ChipItem(const QString &text) : m_text(text) { }
    QStandardItem *clone() const override { return new ChipItem(*this); }
    int type() const override { return Type; }
    QVariant data(int role = Qt::UserRole + 1) const override;
    void setData(const QVariant &value, int role = Qt::UserRole + 1) override;
    const QString &chipText() const { return m_text; }
    // Takes over another item's text and role values (background, flags); the other item's text
    // is left empty. No signal: the caller announces the change for the rows it rearranges.
    void takeContent(QStandardItem &from);

protected:
    ChipItem(const ChipItem &other) = default;

private:
    QString m_text;
};

// The 13 items of one row, detached from the table and owned by whoever holds them.
using RowItems = QVector<QStandardItem *>;

// The check marks of rows out of the table, to go back in with them: for each row the cells whose
// text is not in its form, and the number of its key in the model's list of keys.
struct RowMarks {
    QVector<quint16> problems;
    QVector<int> keys;
    quint64 keyList = 0; // the list of keys the numbers are of
    int size() const { return problems.size(); }
};

// How rows move. A view, its selection, an open editor and a screen reader's cells all hold
// persistent indexes, which a standard item model keeps on the item they were made for. Taking an
// item out of its place (takeItem, setItem over it, removing its row) ends every persistent index on
// that place unannounced, whether or not signals are blocked. So a row operation never moves items:
// - Items stay in their places; what moves is their content (text, role values and check mark),
//   handed from item to item with ChipItem::takeContent along each cycle of the rearrangement.
// - Rows are added or removed at the end of the table, where no other row shifts; or, when they
//   go in or out as a few blocks, where they are, with insertRows and removeRows, which shift the
//   persistent indexes below them as they announce it.
// - The rearrangement is announced as one layout change with the vertical sort hint; between
//   layoutAboutToBeChanged and layoutChanged, changePersistentIndexList moves every persistent
//   index of a row that changes place to the place its content went, so each index stays on its
//   cell's data.
// - The rows at the end that a removal takes out have their indexes set aside while their items are
//   taken and put back for the removal, which then ends them, announced.
// - Every row that took other content is reported changed afterwards, so that whoever follows the
//   data (the Type colours) sees it; the marks came with the content and are not checked again.
class ChipTableModel : public QStandardItemModel {
    Q_OBJECT
public:
    explicit ChipTableModel(QObject *parent = nullptr);
    ~ChipTableModel() override;

    // Vertical header: the row number, counted from 0, which is the record number in the file.
    // Horizontal header: each column's tool tip says what its field holds, in which form.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // An edit of a cell's text goes to the edit recorder, when one is set, instead of the cell.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Check marks: the text of a cell that is not in its field's form is drawn in red and marked
    // (CellMarks::ProblemRole), with a tool tip saying what the field expects; a repeated JEDEC ID
    // is noted in the tool tip, and so are the makers of its code. Hints are marked and told in the
    // tool tip and to a screen reader. Text on a type colour too light for the table's green is
    // darker.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Records an edit of a cell's text as an undoable step, which writes the text when it is done
    // (the window makes it a step on its undo stack). Without a recorder an edit is written at once.
    using EditRecorder
        = std::function<void(int row, int column, const QString &before, const QString &after)>;
    void setEditRecorder(EditRecorder recorder) { m_recordEdit = std::move(recorder); }

    // Replaces the whole table by these rows, in one reset: Type cells of the five chip types get
    // their colour, others none.
    void loadRows(const QVector<chip_data> &rows);

    QString text(int row, int column) const;
    chip_data rowData(int row) const;
    // Writes a cell's text without recording an undo step.
    void setTextDirect(int row, int column, const QString &text);
    // Writes many cells' texts at once, without recording an undo step: the rows are checked once
    // and the change is announced as one range, however many cells it has.
    struct CellText {
        int row;
        int column;
        QString text;
    };
    void setTexts(const QVector<CellText> &cells);

    // New detached items for one row, the Type cell coloured by the rule used after edits.
    static RowItems makeRow(const QStringList &texts);
    // Detached copies of a row's items, background included.
    RowItems cloneRow(int row) const;
    // The check marks of these rows, for copies of them to take along.
    RowMarks rowMarks(const QVector<int> &rows) const;

    // Places rows so that rows[i] ends at final row positions[i] (positions ascending); the rows in
    // between keep their order. Takes ownership of the items. Rows of a few blocks go in where they
    // go; others are appended and filled, then the rows are rearranged into their final order.
    // Check marks the rows had when they were taken may come with them and are kept, instead of
    // checking the rows again.
    void insertRowItems(const QVector<int> &positions, const QVector<RowItems> &rows,
                        const RowMarks *marks = nullptr);
    // Removes the rows at these positions (ascending) and hands their items to the caller. Rows of a
    // few blocks are removed where they are; others are first rearranged so that the removed ones
    // are the last, then removed from the end.
    QVector<RowItems> takeRowItems(const QVector<int> &positions, RowMarks *marks = nullptr);
    // Rearranges every row: row i shows what row source[i] showed (source a permutation of the
    // rows). Every persistent index follows its cell's content.
    void permute(const QVector<int> &source);
    // Moves every block of rows one place up (delta -1) or down (delta +1); the row passed ends on
    // the other side of the block. Blocks are [first, last] pairs that can move (not at the edge).
    void moveBlocks(const QVector<QPair<int, int>> &blocks, int delta);

    // Check marks.
    // Cells with a problem: a text not in its field's form, an empty Manufacture or IC Name, or the
    // IC Name of a row whose key (Type, Manufacture, IC Name) an earlier row holds.
    int problemCount() const { return m_problemCount + m_keyProblemCount; }
    bool cellHasProblem(int row, int column) const;
    // "Column: what the field expects", and the same without the column's name; empty when the
    // cell has no problem.
    QString cellProblemText(int row, int column) const;
    QString cellProblemMessage(int row, int column) const;
    // The first earlier row with the same key, or -1.
    int sameChipRow(int row) const;
    // How many of these rows (texts in column order) have a key the table holds, each of the
    // table's rows of a key counting for one of them: as many as a comparison of the table with
    // the rows would pair.
    int rowsOfKnownKeys(const QVector<QStringList> &rows) const;
    // The earlier row with the same JEDEC ID (not 0x000000), or -1.
    int earlierSameJedec(int row) const;

    // Hints: code cells unlike those of every other row of their Type (at least three that agree),
    // marked (CellMarks::HintRole) with a tool tip saying what the other rows hold. Never counted.
    bool cellHasHint(int row, int column) const;
    // "Type HEX: every other 24_EEPROM row has 0x01"; empty when the cell has no hint.
    QString cellHintText(int row, int column) const;
    const SiblingHints *siblingHints() const { return m_hints; }

    // True while the model announces rows that took other rows' content, or rows put in with
    // content of their own: their Type colours came with them and need not be worked out again.
    bool announcesContentWithColours() const { return m_announcingContent; }

    // Frames: the cells that whoever keeps the frames (a comparison's, a merge's) says are framed
    // answer CellMarks::FrameRole with true; none without it.
    using FramedCells = std::function<bool(int row, int column)>;
    void setFramedCells(FramedCells framed) { m_framed = std::move(framed); }

signals:
    void problemCountChanged(int count);

private:
    struct BuiltRows;
    static void buildRows(const QVector<chip_data> &rows, BuiltRows *built,
                          const std::function<void()> &meanwhile);
    void recheckRows(int first, int last);
    void refreshKeys(bool announce = true);
    void renumberKeys(int first, int last);
    int keyNumber(int row);
    void countKeyProblems();
    quint16 rowMask(int row) const;
    void setMask(int row, quint16 mask);
    void onRowsInserted(const QModelIndex &parent, int first, int last);
    void onRowsRemoved(const QModelIndex &parent, int first, int last);
    void onOwnDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                          const QVector<int> &roles);
    ChipItem *cell(int row, int column);
    using RowCells = std::array<ChipItem *, ChipFormat::ColumnCount>;
    RowCells rowCells(int row);
    void permuteRows(int first, const QVector<int> &source);
    void setAsideWhileTaking(int first, int last, const std::function<void()> &take);
    void announceRows(int first, int last);

    SiblingHints *m_hints;
    FramedCells m_framed;
    EditRecorder m_recordEdit;
    bool m_direct = false; // set while a write must not be recorded
    // Set, by a scoped rollback, while an operation of the model's own keeps the marks itself: the
    // rows inserted, removed or changed that it announces are not checked again.
    bool m_marksKept = false;
    bool m_announcingContent = false;
    QVector<quint16> m_marks; // per row, one bit per column with a problem
    KeyNumbers m_keyNumbers;
    QVector<int> m_keyOf; // per row, the number of its key
    int m_problemCount = 0;
    // The key checks, over the whole table's key numbers: per row the first earlier row of its key
    // (-1 for none) and one bit per cell with a key problem; the cells so marked whose text is in
    // its form.
    QVector<int> m_sameAs;
    QVector<quint16> m_keyMarks;
    int m_keyProblemCount = 0;
};
