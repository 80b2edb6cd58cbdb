// SPDX-License-Identifier: GPL-3.0-or-later
// The questions before rows of another file come into the table: rows whose keys the table already
// holds (Import, Paste), and cells of a merge that are not in their column's form (Merge from).
#pragma once

#include "chip_diff.h"
#include "table/chip_table_model.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QUndoCommand>

class QWidget;

class MergeQuestions {
    Q_DECLARE_TR_FUNCTIONS(MergeQuestions)
public:
    enum class KnownKeys { Append, Update, Cancel };
    // known of the total incoming rows have a key that the table holds.
    static KnownKeys askAboutKnownKeys(QWidget *parent, int known, int total);

    // The step that adds these rows at row `at` of the model, as one undo step: a plain insertion
    // when no key is in the table or the answer is Append anyway; with Update, the rows of known
    // keys give their texts to the table's rows and the rest are inserted at `at`, as a merge
    // preferring the rows' texts does. Null when the answer is Cancel. *outcome, for Update, says
    // how many rows were updated and how many added.
    static QUndoCommand *addRowsStep(QWidget *parent, const QString &stepText, ChipTableModel *model,
                                     QItemSelectionModel *selection, const QVector<QStringList> &rows, int at,
                                     bool selectInserted, const QVector<int> &selectBefore, QString *outcome);

    // Before a merge brings in cells that are not in their column's form: one question naming
    // them, as Save's question does; true to merge all the same. True at once when there is none.
    // table: the rows the result merges into.
    static bool confirmProblemCells(QWidget *parent, const QVector<chip_data> &table,
                                    const ChipDiff::MergeResult &result, const QString &fileName);
};
