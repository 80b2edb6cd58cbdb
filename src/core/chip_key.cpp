// SPDX-License-Identifier: GPL-3.0-or-later
// Chip keys and the table checks that read them.
#include "chip_key.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>

namespace ChipKey {

uint qHash(const Key &k, uint seed)
{
    seed = ::qHash(k.type, seed);
    seed = ::qHash(k.manufacturer, seed * 31u + 1u);
    return ::qHash(k.name, seed * 31u + 2u);
}

quint64 hash64(const Key &k)
{
    // FNV-1a over the UTF-16 units of the three texts, each closed by a unit no text ends with
    // alone; a collision costs only a comparison of the texts.
    quint64 h = 14695981039346656037ull;
    for (const QString *part : { &k.type, &k.manufacturer, &k.name }) {
        for (const QChar ch : *part)
            h = (h ^ ch.unicode()) * 1099511628211ull;
        h = (h ^ 0xFFFFu) * 1099511628211ull;
    }
    return h;
}

Key keyOf(const QString &type, const QString &manufacturer, const QString &name)
{
    // trimmed() shares the text when there is nothing to trim, which is nearly always.
    return { type.trimmed(), manufacturer.trimmed(), name.trimmed() };
}

Key keyOf(const chip_data &c)
{
    return keyOf(c.chipTypeTxt, c.chipManuf, c.chipName);
}

QVector<int> earlierSameKey(int rowCount, const std::function<Key(int)> &key)
{
    QVector<Key> keys;
    keys.reserve(rowCount);
    for (int r = 0; r < rowCount; ++r)
        keys.append(key(r));
    return earlierSameKey(keys);
}

QVector<int> earlierSameKey(const QVector<Key> &keys)
{
    // Each row's hash is worked out once; the first row of each key sits in one flat
    // open-addressed table, which a long table's keys are looked up in without a node apiece.
    const int rowCount = keys.size();
    QVector<quint64> hashes;
    hashes.reserve(rowCount);
    for (const Key &k : keys)
        hashes.append(hash64(k));
    int size = 16;
    while (size < 2 * rowCount)
        size *= 2;
    const int mask = size - 1;
    QVector<int> firstOf(size, -1);
    QVector<int> earlier(rowCount, -1);
    for (int r = 0; r < rowCount; ++r) {
        const quint64 hash = hashes.at(r);
        for (int at = int(hash & quint64(mask));; at = (at + 1) & mask) {
            const int first = firstOf.at(at);
            if (first < 0) {
                firstOf[at] = r;
                break;
            }
            if (hashes.at(first) == hash && keys.at(first) == keys.at(r)) {
                earlier[r] = first;
                break;
            }
        }
    }
    return earlier;
}

QVector<int> earlierSameKey(const QVector<chip_data> &rows)
{
    return earlierSameKey(rows.size(), [&rows](int r) { return keyOf(rows.at(r)); });
}

quint16 keyProblemColumns(const QString &manufacturer, const QString &name, int sameAs)
{
    quint16 columns = 0;
    if (manufacturer.trimmed().isEmpty())
        columns |= quint16(1u << ChipFormat::ColManuf);
    if (name.trimmed().isEmpty() || sameAs >= 0)
        columns |= quint16(1u << ChipFormat::ColName);
    return columns;
}

QVector<ChipFormat::CellProblem> rowKeyProblems(const QString &manufacturer, const QString &name, int sameAs,
                                                const QString &sameAsPlace)
{
    QVector<ChipFormat::CellProblem> problems;
    const quint16 columns = keyProblemColumns(manufacturer, name, sameAs);
    const QString empty = QCoreApplication::translate("ChipKey", "a name, not an empty text");
    if (columns & (1u << ChipFormat::ColManuf))
        problems.append({ ChipFormat::ColManuf, empty });
    if (!(columns & (1u << ChipFormat::ColName)))
        return problems;
    // An empty name is that first: rows of no name are the same chip only for want of one.
    if (name.trimmed().isEmpty())
        problems.append({ ChipFormat::ColName, empty });
    else if (!sameAsPlace.isEmpty())
        problems.append({ ChipFormat::ColName,
                          QCoreApplication::translate("ChipKey", "same chip as %1").arg(sameAsPlace) });
    else
        problems.append({ ChipFormat::ColName,
                          QCoreApplication::translate("ChipKey", "same chip as row %1").arg(sameAs) });
    return problems;
}

QVector<ChipFormat::CellProblem> rowProblems(const chip_data &row, int sameAs, const QString &sameAsPlace)
{
    QVector<ChipFormat::CellProblem> problems = ChipFormat::checkProblems(row);
    const int formProblems = problems.size();
    for (const ChipFormat::CellProblem &k :
         rowKeyProblems(row.chipManuf, row.chipName, sameAs, sameAsPlace)) {
        if (std::none_of(problems.begin(), problems.begin() + formProblems,
                         [&k](const ChipFormat::CellProblem &p) { return p.column == k.column; }))
            problems.append(k);
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ChipFormat::CellProblem &a, const ChipFormat::CellProblem &b) {
                         return a.column < b.column;
                     });
    return problems;
}

QVector<TableProblem> keyProblems(const QVector<chip_data> &rows)
{
    const QVector<int> earlier = earlierSameKey(rows);
    QVector<TableProblem> problems;
    for (int r = 0; r < rows.size(); ++r) {
        for (const ChipFormat::CellProblem &p :
             rowKeyProblems(rows.at(r).chipManuf, rows.at(r).chipName, earlier.at(r)))
            problems.append({ r, p });
    }
    return problems;
}

} // namespace ChipKey
