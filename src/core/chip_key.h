// SPDX-License-Identifier: GPL-3.0-or-later
// A chip's key, the Type, Manufacture and IC Name that say which chip a row is (each trimmed of
// blanks, compared exactly), and the checks that read the keys of a whole table: a row whose key
// an earlier row holds, and an empty Manufacture or IC Name. QtCore only.
#pragma once

#include "chip_format.h"

#include <QString>
#include <QVector>

#include <functional>

namespace ChipKey {

struct Key {
    QString type;
    QString manufacturer;
    QString name;
    bool operator==(const Key &o) const
    {
        return type == o.type && manufacturer == o.manufacturer && name == o.name;
    }
};
uint qHash(const Key &k, uint seed = 0);
// A 64-bit hash of the key, for tables of many keys.
quint64 hash64(const Key &k);

Key keyOf(const QString &type, const QString &manufacturer, const QString &name);
Key keyOf(const chip_data &c);

// For each of rowCount rows, the first earlier row with the same key, or -1; key(r) gives row r's
// key. Time in proportion to the rows.
QVector<int> earlierSameKey(int rowCount, const std::function<Key(int)> &key);
QVector<int> earlierSameKey(const QVector<Key> &keys);
QVector<int> earlierSameKey(const QVector<chip_data> &rows);

// The cells of a row that have a key problem, one bit per column (see rowKeyProblems).
quint16 keyProblemColumns(const QString &manufacturer, const QString &name, int sameAs);
// The key problems of a row, given the first earlier row of its key (-1 for none): an empty
// Manufacture, an empty IC Name, else on the IC Name cell "same chip as row N". In column order.
// sameAsPlace, when given, names that earlier row instead ("line 7" of a CSV file).
QVector<ChipFormat::CellProblem> rowKeyProblems(const QString &manufacturer, const QString &name, int sameAs,
                                                const QString &sameAsPlace = QString());

// Every problem of a row as the editor marks it and chipdb check reports it, at most one a cell, in
// column order: a text not in its field's form (checkProblems), else a key problem of the cell.
QVector<ChipFormat::CellProblem> rowProblems(const chip_data &row, int sameAs,
                                             const QString &sameAsPlace = QString());

// Every key problem of a table, row by row, each row's in column order.
struct TableProblem {
    int row;
    ChipFormat::CellProblem problem;
};
QVector<TableProblem> keyProblems(const QVector<chip_data> &rows);

} // namespace ChipKey
