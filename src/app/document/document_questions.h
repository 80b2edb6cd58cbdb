// SPDX-License-Identifier: GPL-3.0-or-later
// The questions and refusals the window shows about its document: unsaved changes, how to open a
// file that is a CSV, cells that Save writes as something else and rows it cannot write.
#pragma once

#include "document/chip_document.h"

#include <QCoreApplication>

class QWidget;

class DocumentQuestions {
    Q_DECLARE_TR_FUNCTIONS(DocumentQuestions)

public:
    enum class UnsavedAnswer { Save, Discard, Cancel };
    // The table has unsaved changes: save them, drop them, or stay (the default is Save).
    static UnsavedAnswer askAboutUnsavedChanges(QWidget *parent);

    enum class CsvOpen { Import, AsDatabase, Cancel };
    // Open of a file that the reader takes for a CSV: import its rows into a new table (the default),
    // read its bytes as a database anyway, or cancel.
    static CsvOpen askHowToOpenCsv(QWidget *parent, const QString &fileName);

    // Save's question before it writes what the write check asks about, listing each finding: the
    // cells it writes as something else, with what a reopened file will show and what Store in the
    // file's form gives, the chips the programmer would find twice and the empty names; true for
    // Save anyway. Cancel is the default.
    // asked: the findings the writer asks about, of which the question lists the report's.
    static bool askToSaveAnyway(QWidget *parent, const WriteCheck::Report &report,
                                const QVector<chip_data> &rows, const QVector<WriteCheck::Finding> &asked);

    // Save's refusal of rows that would not read back from the file, listing them.
    static void warnOfRefusedRows(QWidget *parent, const QVector<ChipDocument::RefusedRow> &rows);
    // Save's refusal of a table larger than the readers take: the file would open nowhere.
    static void warnOverLimit(QWidget *parent, const WriteCheck::Report &report);
    // The merge tool's question before Save writes conflicts that no one resolved: true to keep the
    // texts the table shows for them, which tells git the file is resolved. Cancel is the default.
    static bool askToKeepUnresolved(QWidget *parent, int left);
};
