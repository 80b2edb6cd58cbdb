// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes about the document, each built the same way: a caption, one sentence, the
// details under it and the buttons, with the safe answer on Escape.
#include "document/document_questions.h"

#include "table/column_help.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

using namespace ChipFormat;

namespace {

// Rows and cells listed by name in a question or refusal; the rest are counted.
constexpr int kListed = 10;

} // namespace

// All three buttons are standard ones, so exec() returns their values and a switch can tell them
// apart. Only the answer is returned; saving or discarding is the caller's work.
DocumentQuestions::UnsavedAnswer DocumentQuestions::askAboutUnsavedChanges(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, tr("Unsaved changes"), tr("The chip table has unsaved changes."),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setInformativeText(tr("Do you want to save them?"));
    // Every answer has a letter of its own, for the keyboard.
    box.button(QMessageBox::Save)->setText(tr("&Save"));
    box.button(QMessageBox::Discard)->setText(tr("&Discard"));
    // Enter saves, since that loses nothing, while Escape cancels.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    // Takes in Cancel, and Escape with it, so that nothing is discarded without the Discard
    // button.
    default:
        return UnsavedAnswer::Cancel;
    }
}

DocumentQuestions::CsvOpen DocumentQuestions::askHowToOpenCsv(QWidget *parent, const QString &fileName)
{
    QMessageBox box(QMessageBox::Question, tr("Open"),
                    tr("\"%1\" is a CSV file.").arg(QFileInfo(fileName).fileName()), QMessageBox::Cancel,
                    parent);
    box.setInformativeText(tr("Import reads its rows into a new table, as Import from CSV does. Open anyway "
                              "reads its bytes as a chip database."));
    // Buttons added with a text and a role have no standard value, so their pointers are kept and
    // compared with clickedButton() after exec().
    QPushButton *import = box.addButton(tr("&Import"), QMessageBox::AcceptRole);
    QPushButton *asDatabase = box.addButton(tr("&Open anyway"), QMessageBox::DestructiveRole);
    box.setDefaultButton(import);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == import)
        return CsvOpen::Import;
    if (box.clickedButton() == asDatabase)
        return CsvOpen::AsDatabase;
    return CsvOpen::Cancel;
}

// Builds the details and the summary from the report, limited to the findings in asked: others are
// neither listed nor counted. The box has something to say only when asked names a finding that
// the report holds. True only for Save anyway.
bool DocumentQuestions::askToSaveAnyway(QWidget *parent, const WriteCheck::Report &report,
                                        const QVector<chip_data> &rows,
                                        const QVector<WriteCheck::Finding> &asked)
{
    QStringList listed;
    // Gives the loop below an empty list to run over when changed cells are not among the findings
    // asked about.
    const QVector<WriteCheck::OtherText> noCells;
    for (const WriteCheck::OtherText &cell :
         asked.contains(WriteCheck::Finding::OtherText) ? report.otherTexts : noCells) {
        // The three texts go into one arg() call, which fills them in a single pass, so a cell
        // text that contains something like %4 is shown as it is. The row number is printed as it
        // comes, with nothing added.
        QString line = tr("Row %1, %2: \"%3\" will be saved as \"%4\"")
                           .arg(cell.row)
                           .arg(columnName(cell.column), cell.text, cell.written);
        if (!cell.fileForm.isEmpty())
            line += tr("; Store in the file's form gives \"%1\"").arg(cell.fileForm);
        listed << line;
    }
    int twice = 0;
    int empty = 0;
    // The sign of sameAs chooses the kind: 0 or more is a chip listed twice, a negative value an
    // empty name. The same test picks the finding to look for in asked and the counter to raise.
    for (const WriteCheck::KeyProblem &key : report.keys) {
        if (!asked.contains(key.sameAs >= 0 ? WriteCheck::Finding::SameChip : WriteCheck::Finding::EmptyName))
            continue;
        (key.sameAs >= 0 ? twice : empty) += 1;
        listed << tr("Row %1: %2").arg(key.row).arg(WriteCheck::keyLine(key, rows, WriteCheck::rowPlace));
    }
    // The count is taken before the list is cut, as the last line needs it: 14 entries give the
    // first ten and "... and 4 more". Cells were added first, so key problems are the first to be
    // cut.
    const int count = listed.size();
    if (count > kListed) {
        listed = listed.mid(0, kListed);
        listed << tr("... and %1 more").arg(count - kListed);
    }
    QStringList said;
    // The summary counts every finding asked about, including those cut from the list. The test on
    // asked repeats the loop's, so that sentence and list agree.
    const int cells = asked.contains(WriteCheck::Finding::OtherText) ? report.otherTexts.size() : 0;
    if (cells > 0)
        said << (cells == 1 ? tr("1 cell marked as a problem will be saved as something else.")
                            : tr("%1 cells marked as problems will be saved as something else.").arg(cells));
    if (twice > 0)
        said << tr("The programmer would find %n chip(s) twice.", nullptr, twice);
    if (empty > 0)
        said << tr("%n name(s) would be saved empty.", nullptr, empty);
    QMessageBox box(QMessageBox::Warning, tr("Warning"), said.join(QLatin1Char(' ')), QMessageBox::Cancel,
                    parent);
    box.setInformativeText(listed.join(QLatin1Char('\n')));
    QPushButton *saveAnyway = box.addButton(tr("Save &anyway"), QMessageBox::AcceptRole);
    // Enter and Escape both cancel, so saving with known problems takes a click on the button or
    // its letter.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == saveAnyway;
}

// There is no way to save anyway here, only OK. The L in %L1 writes the number with the locale's
// digit grouping, such as 70,000 in English.
void DocumentQuestions::warnOverLimit(QWidget *parent, const WriteCheck::Report &report)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("The table was not saved: its %L1 rows are more than the editor and chipdb read.")
                        .arg(report.rows),
                    QMessageBox::Ok, parent);
    box.setInformativeText(report.overLimit + QLatin1Char(' ')
                           + tr("Delete rows, or move some to a file of their own, and save again."));
    box.exec();
}

// left is the number of open conflicts; it fills %n and lets a translation choose the plural form.
// Anything but the Keep button gives false, and nothing is saved or resolved here.
bool DocumentQuestions::askToKeepUnresolved(QWidget *parent, int left)
{
    QMessageBox box(QMessageBox::Warning, tr("Warning"),
                    tr("%n conflict(s) of the merge are not resolved.", nullptr, left), QMessageBox::Cancel,
                    parent);
    box.setInformativeText(tr("Saving now tells git the file is resolved, with the texts the table shows "
                              "for them. Resolve them in the Conflicts list, or keep the texts shown."));
    QPushButton *keep = box.addButton(tr("&Keep the texts shown"), QMessageBox::AcceptRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == keep;
}

// Tells of the refusal and returns nothing, as these rows cannot be saved anyway. The limit counts
// rows, not problems: a listed row names all of its problems, joined by semicolons.
void DocumentQuestions::warnOfRefusedRows(QWidget *parent, const QVector<ChipDocument::RefusedRow> &rows)
{
    const int refused = rows.size();
    QStringList listed;
    // Stops after kListed rows, so no text is built for rows that would not be shown.
    for (int i = 0; i < refused && i < kListed; ++i) {
        QStringList parts;
        for (const CellProblem &p : rows.at(i).problems)
            parts << shownColumnName(p.column) + QLatin1String(": ") + p.message;
        // The row number is shown unchanged, so the caller must pass it as the user counts rows.
        listed << tr("Row %1: %2").arg(rows.at(i).row).arg(parts.join(QLatin1String("; ")));
    }
    // With 13 refused rows ten are listed and this line says 3 more; with exactly ten it is left
    // out.
    if (refused > kListed)
        listed << tr("... and %n more row(s).", nullptr, refused - kListed);
    QMessageBox box(
        QMessageBox::Warning, tr("Warning"),
        tr("The table was not saved: %n row(s) would not read back from the file.", nullptr, refused),
        QMessageBox::Ok, parent);
    box.setInformativeText(listed.join(QLatin1Char('\n')));
    box.exec();
}
