// SPDX-License-Identifier: GPL-3.0-or-later
// The one check of what a table would write, asked by every writer: the rows that would not read
// back, the cells written as other texts, the chips listed twice and the empty names, the readers'
// limits and a merge's unresolved conflicts; and the one table of what each writer then refuses,
// asks about or writes. QtCore only.
#pragma once

#include "chip_format.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

namespace WriteCheck {

// What is written: a chip database, or a CSV file as the exports write it.
enum class Target { Database, Csv };

// A row that would not read back from the file, and why.
struct RefusedRow {
    int row;
    QVector<ChipFormat::CellProblem> problems;
};

// A cell not in its column's form that the file holds as another text than the table shows (or, for
// a text that was not UTF-8 in the file, as the replacement characters it shows).
struct OtherText {
    int row;
    int column;
    QString text; // as the table holds it
    QString problem; // what the column expects, as the cell checks say it
    QString written; // what a reopened file shows
    QString fileForm; // what Store in the file's form gives; empty when the typing rules do not read it
};

// A chip the list holds a second time (on its IC Name cell, sameAs the first row of it), or an
// empty Manufacture or IC Name (sameAs -1). Neither changes a byte of the file; the programmer reads
// a chip twice, or a chip of no name.
struct KeyProblem {
    int row;
    int column;
    int sameAs;
};

enum class Finding {
    NotReadBack, // rows that would not read back from the file
    OtherText, // cells the file holds as other texts
    SameChip, // a chip listed twice
    EmptyName, // an empty Manufacture or IC Name
    OverLimit, // more than the readers take
    Unresolved // a merge's conflicts that no one resolved
};
constexpr int FindingCount = 6;

struct Report {
    Target target = Target::Database;
    int rows = 0;
    QVector<RefusedRow> refused;
    QVector<OtherText> otherTexts;
    QVector<KeyProblem> keys;
    // Why the readers would refuse the file, as they say it; empty when it is within their limits.
    QString overLimit;
    int unresolved = 0;

    int count(Finding finding) const;
    bool has(Finding finding) const { return count(finding) > 0; }
    // The cells whose file form Store in the file's form would give.
    int mendable() const;
};

// The bytes a writer writes for these rows: the database with its end record, or the CSV text of
// the exports (header line, one line a row, UTF-8).
QByteArray encode(const QVector<chip_data> &rows, Target target);

// Checks what writing these rows as target would give. unresolved: the conflicts of a merge left
// as they were. bytes, for a CSV target: the bytes about to be written, whose lines the limits count
// (encoded here when null). A database's limit is counted from the rows.
Report check(const QVector<chip_data> &rows, Target target, int unresolved = 0,
             const QByteArray *bytes = nullptr);

// Who writes, and what each then does with each finding. A window writer asks in a question; chipdb
// cannot ask, and refuses what it would ask about unless --force (or --normalise, which stores the
// cells in their file form) is given. Refuse writes nothing; Note writes and says what it found.
enum class Writer { Save, ToDat, ToCsv, Merge, Merge3, MergeFrom, MergeTool, Recover };
constexpr int WriterCount = 8;
enum class Answer { Write, Note, Ask, Refuse };

// The writers' table. docs/file-formats.md shows it as it stands here.
Answer answer(Writer writer, Finding finding);
// The strongest answer of the writer to the findings of the report (Write when there are none).
Answer decide(const Report &report, Writer writer);
// The findings of the report that get this answer from the writer.
QVector<Finding> findings(const Report &report, Writer writer, Answer answer);

// Names for the table and for messages: "Save", "to-dat", ...; "rows that would not read back", ...;
// "write", "note", "ask", "refuse".
QString writerName(Writer writer);
QString findingName(Finding finding);
QString answerName(Answer answer);

// Store in the file's form, the rule of Ctrl+M: every cell not in its column's form whose typed form
// is another text takes that form ("ef4016" becomes "0xEF4016"). Gives the cells it changed, with
// their texts before in OtherText::text and after in OtherText::fileForm.
QVector<OtherText> normalise(QVector<chip_data> *rows);

// The texts every writer shows, the window after "Row N: ", chipdb after "FILE:LINE: ":
//   JEDEC ID "ef4016"                                    (a cell and its text, a quote inside doubled)
//   JEDEC ID "ef4016" would be written as 0x000000       (an other text; a text that was not UTF-8
//                                                         says its problem instead)
//   IC Name "AT93C46": same chip as row 1               (a key problem; where names the earlier row)
QString cellText(int column, const QString &text);
QString otherTextLine(const OtherText &cell);
QString keyLine(const KeyProblem &key, const QVector<chip_data> &rows,
                const std::function<QString(int)> &where);
// "row 3", as the editor's row header counts.
QString rowPlace(int row);
// "line 5" of a CSV file.
QString linePlace(int line);

} // namespace WriteCheck
