// SPDX-License-Identifier: GPL-3.0-or-later
// Store in the file's form.
#include "edit/store_form.h"

#include "table/chip_table_model.h"

#include <QItemSelection>

namespace StoreForm {

// Only collects the changes and leaves the model as it is. Each entry carries the old text beside
// the new one.
QVector<CellTextsCommand::Cell> changes(const ChipTableModel &model, const QItemSelection &selection,
                                        int *marked)
{
    QVector<CellTextsCommand::Cell> cells;
    *marked = 0;
    auto look = [&](int row, int column) {
        if (!model.cellHasProblem(row, column))
            return;
        // Counted before the forms are compared, so *marked can exceed the size of the result: the
        // difference is the marked cells that typing rules leave as they are.
        ++*marked;
        const QString text = model.text(row, column);
        const QString stored = ChipFormat::typedCellText(column, text);
        if (stored != text)
            cells.append({ row, column, text, stored });
    };
    // Summed in 64 bits, as height times width of a large selection could overflow an int.
    qint64 selected = 0;
    for (const QItemSelectionRange &range : selection)
        selected += qint64(range.height()) * range.width();
    if (selected > 1) {
        for (const QItemSelectionRange &range : selection)
            for (int r = range.top(); r <= range.bottom(); ++r)
                for (int c = range.left(); c <= range.right(); ++c)
                    look(r, c);
    } else {
        // A lone selected cell is treated like no selection, so the whole table is searched.
        for (int r = 0; r < model.rowCount(); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                look(r, c);
    }
    return cells;
}

} // namespace StoreForm
