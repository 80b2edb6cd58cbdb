// SPDX-License-Identifier: GPL-3.0-or-later
// Freeing detached rows' items, on a worker thread when they are many.
#include "table/item_disposal.h"

#include <QThreadPool>

namespace {

// Fewer rows than this are freed at once: a few milliseconds, less than handing them over.
constexpr int kRowsFreedAtOnce = 2000;

void freeRows(QVector<RowItems> &rows)
{
    for (RowItems &items : rows)
        qDeleteAll(items);
    rows.clear();
}

} // namespace

void freeRowsLater(QVector<RowItems> rows)
{
    if (rows.size() < kRowsFreedAtOnce) {
        freeRows(rows);
        return;
    }
    QThreadPool::globalInstance()->start([rows = std::move(rows)]() mutable { freeRows(rows); });
}
