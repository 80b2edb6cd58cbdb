// SPDX-License-Identifier: GPL-3.0-or-later
// The writers' table as docs/file-formats.md states it, for the tests that hold the code and each
// writer to it: for each finding and writer, "refuse", "ask", "note" or "write".
#pragma once

#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>

namespace WritersTable {

struct Table {
    QStringList writers; // the header's columns after the first
    QStringList findings; // the first cell of each row
    QHash<QString, QHash<QString, QString>> answers; // finding -> writer -> answer
    bool isEmpty() const { return findings.isEmpty(); }
    QString answer(const QString &finding, const QString &writer) const
    {
        return answers.value(finding).value(writer);
    }
};

inline QStringList cellsOf(const QString &line)
{
    QStringList cells = line.trimmed().split(QLatin1Char('|'));
    cells.removeFirst();
    cells.removeLast();
    for (QString &c : cells)
        c = c.trimmed();
    return cells;
}

// The table under the heading "What each writer does with a table".
inline Table read(const QString &path)
{
    Table table;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return table;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    int at = lines.indexOf(QStringLiteral("## What each writer does with a table"));
    if (at < 0)
        return table;
    while (++at < lines.size() && !lines.at(at).startsWith(QLatin1Char('|'))) { }
    if (at >= lines.size())
        return table;
    table.writers = cellsOf(lines.at(at));
    table.writers.removeFirst();
    for (at += 2; at < lines.size() && lines.at(at).startsWith(QLatin1Char('|')); ++at) {
        const QStringList cells = cellsOf(lines.at(at));
        table.findings << cells.first();
        for (int w = 0; w < table.writers.size(); ++w)
            table.answers[cells.first()][table.writers.at(w)] = cells.value(w + 1);
    }
    return table;
}

} // namespace WritersTable
