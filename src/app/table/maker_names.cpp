// SPDX-License-Identifier: GPL-3.0-or-later
// The makers' names of the table and of JEDEC maker codes.
#include "table/maker_names.h"

#include "chip_format.h"
#include "chip_knowledge.h"

#include <QAbstractItemModel>
#include <QCollator>
#include <QCompleter>
#include <QSet>
#include <QStringListModel>

#include <algorithm>

// Gathers makers' names from the table's rows and from the maker code of a JEDEC ID. The table's
// names are read as display texts, freed of repeats and sorted, and the completer is built on that
// list. For an ID the names come from ChipKnowledge, either joined into a note or split by whether
// the caller's list holds them.
QStringList manufacturerNames(const QAbstractItemModel *model)
{
    QStringList names;
    if (!model)
        return names;
    QSet<QString> seen;
    const int rows = model->rowCount();
    QString last; // tables hold a maker's rows together, mostly
    for (int r = 0; r < rows; ++r) {
        const QString name = model->index(r, ChipFormat::ColManuf).data().toString().trimmed();
        // The test against the last name only saves folding and a set lookup in runs of equal
        // rows; the set below is what keeps names from repeating.
        if (name.isEmpty() || name == last)
            continue;
        last = name;
        const QString folded = name.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        names.append(name);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

QCompleter *manufacturerCompleter(const QAbstractItemModel *model, QObject *parent)
{
    auto *completer = new QCompleter(parent);
    // The completer gets a copy of the names as they are now, so later edits of the table do not
    // reach it. The list model is its child and is deleted with it.
    completer->setModel(new QStringListModel(manufacturerNames(model), completer));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    return completer;
}

QString makersNote(const QString &jedec)
{
    const QByteArray bytes = ChipKnowledge::jedecBytes(jedec);
    if (bytes.isEmpty())
        return QString();
    const QStringList names = ChipKnowledge::makerNames(quint8(bytes.at(0)));
    if (names.isEmpty())
        return QString();
    return ChipFormat::byteText(quint8(bytes.at(0))) + QLatin1String(": ") + names.join(QLatin1String(", "));
}

QStringList makersForTable(const QString &jedec, const QStringList &tableNames)
{
    const QStringList names = ChipKnowledge::makersOfId(jedec);
    QStringList held;
    QStringList others;
    for (const QString &name : names) {
        // Both lists keep the code's order: for names A, B, C and a table that holds "c", the
        // result is C, A, B.
        const bool inTable = std::any_of(tableNames.begin(), tableNames.end(), [&name](const QString &t) {
            return t.compare(name, Qt::CaseInsensitive) == 0;
        });
        (inTable ? held : others).append(name);
    }
    return held + others;
}
