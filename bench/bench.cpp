// The benchmark program: builds databases of every chip type, drives the real window through its
// actions and real file dialogs, and prints the median time of each command, the memory an opened
// table holds, and how both compare with a bare standard item model filled the fastest way.
//
//   chip-bench [--runs N] [ROWS...]        default: 5 runs of 2000, 20000 and 200000 rows
//
// Memory is measured in a fresh process per size: the program starts itself again with --mem-open
// or --mem-baseline and reads VmRSS and VmHWM from /proc/self/status before and after.
#include "chip_diff.h"
#include "chip_editor.h"
#include "chip_format.h"
#include "chip_merge3.h"
#include "chip_table_model.h"
#include "test_data.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace ChipFormat;

namespace {

// Answers each file dialog as soon as it is shown, so that a timed command waits for no timer.
// A message box nobody expected is recorded and closed.
class DialogAnswers : public QObject {
public:
    DialogAnswers() { qApp->installEventFilter(this); }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }

    void acceptFile(const QString &path) { m_paths.append(path); }
    void cancelFile() { m_paths.append(QString()); }
    bool allAnswered() const { return m_paths.isEmpty(); }
    QStringList unexpected;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        if (auto *fd = qobject_cast<QFileDialog *>(o)) {
            QPointer<QFileDialog> dialog(fd);
            if (m_paths.isEmpty()) {
                unexpected << QStringLiteral("file dialog \"%1\"").arg(fd->windowTitle());
                QMetaObject::invokeMethod(fd, "reject", Qt::QueuedConnection);
                return false;
            }
            const QString path = m_paths.takeFirst();
            QMetaObject::invokeMethod(
                fd,
                [dialog, path] {
                    if (!dialog)
                        return;
                    if (path.isEmpty()) {
                        dialog->reject();
                        return;
                    }
                    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
                    dialog->selectFile(path);
                    QMetaObject::invokeMethod(dialog, "accept");
                },
                Qt::QueuedConnection);
        } else if (o->objectName() == QLatin1String("mergeDialog")) {
            // The merge question: every changed row takes the other file's version.
            QPointer<QDialog> dialog(qobject_cast<QDialog *>(o));
            QMetaObject::invokeMethod(
                o,
                [dialog] {
                    if (!dialog)
                        return;
                    if (auto *all = dialog->findChild<QPushButton *>(QStringLiteral("takeAllButton")))
                        all->click();
                    dialog->accept();
                },
                Qt::QueuedConnection);
        } else if (auto *mb = qobject_cast<QMessageBox *>(o)) {
            unexpected << mb->text() + QLatin1Char(' ') + mb->informativeText();
            QMetaObject::invokeMethod(mb, "reject", Qt::QueuedConnection);
        }
        return false;
    }

private:
    QStringList m_paths;
};

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "chip-bench: %s\n", qPrintable(what));
    std::exit(1);
}

void check(bool ok, const QString &what)
{
    if (!ok)
        fail(what);
}

// Lets the window handle what a command left queued: repaints, layout, deferred deletes.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QAction *action(MainWindow &w, const char *name)
{
    auto *a = w.findChild<QAction *>(QLatin1String(name));
    check(a, QStringLiteral("no action %1").arg(QLatin1String(name)));
    return a;
}

QTableView *tableOf(MainWindow &w)
{
    return w.findChild<QTableView *>(QStringLiteral("tableView"));
}

double elapsedMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    const int n = v.size();
    return n % 2 ? v.at(n / 2) : (v.at(n / 2 - 1) + v.at(n / 2)) / 2;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// VmRSS and VmHWM of this process, in kB.
struct Memory {
    qint64 rss = 0;
    qint64 hwm = 0;
};

Memory memoryNow()
{
    Memory m;
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return m;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.first() == "VmRSS:")
            m.rss = parts.at(1).toLongLong();
        else if (parts.first() == "VmHWM:")
            m.hwm = parts.at(1).toLongLong();
    }
    return m;
}

// The fastest fill the toolkit offers: rows counted first, every item set before a view watches,
// then attached to a shown view and the columns fitted.
QStandardItemModel *fillBaseline(const QVector<chip_data> &rows, QTableView *view)
{
    auto *model = new QStandardItemModel;
    model->setColumnCount(ColumnCount);
    model->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const chip_data &c = rows.at(r);
        for (int col = 0; col < ColumnCount; ++col)
            model->setItem(r, col, new QStandardItem(c.column(col)));
    }
    view->setModel(model);
    view->resizeColumnsToContents();
    return model;
}

// ---- memory, one fresh process per figure ----

int memoryChild(const QString &mode, const QString &path, int rows)
{
    if (mode == QLatin1String("open")) {
        MainWindow w;
        w.show();
        settle();
        DialogAnswers d;
        const Memory before = memoryNow();
        d.acceptFile(path);
        action(w, "actionOpen")->trigger();
        settle();
        const Memory after = memoryNow();
        check(w.chipModel()->rowCount() == rows && d.allAnswered() && d.unexpected.isEmpty(),
              QStringLiteral("memory run: Open did not load %1 rows").arg(rows));
        std::printf("%lld %lld %lld %lld\n", before.rss, before.hwm, after.rss, after.hwm);
        return 0;
    }
    QTableView view;
    view.resize(1000, 700);
    view.show();
    settle();
    const Memory before = memoryNow();
    QStandardItemModel *model = nullptr;
    {
        // The same texts as Open shows, decoded from the same file; the file bytes and the decoded
        // records are released once the model holds the texts, as in Open.
        const QVector<chip_data> decoded = decodeDatabase(readBytes(path));
        model = fillBaseline(decoded, &view);
    }
    settle();
    const Memory after = memoryNow();
    check(model->rowCount() == rows, QStringLiteral("memory run: baseline has the wrong row count"));
    std::printf("%lld %lld %lld %lld\n", before.rss, before.hwm, after.rss, after.hwm);
    return 0;
}

struct MemoryFigure {
    double retainedPerRow = 0; // bytes a row: VmRSS growth
    double peakPerRow = 0; // bytes a row: VmHWM after minus VmRSS before
};

MemoryFigure measureMemory(const QString &mode, const QString &path, int rows)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--mem-") + mode, path, QString::number(rows) });
    check(p.waitForFinished(-1) && p.exitCode() == 0, QStringLiteral("memory run %1 failed").arg(mode));
    const QList<QByteArray> f = p.readAllStandardOutput().simplified().split(' ');
    check(f.size() == 4, QStringLiteral("memory run %1 printed no figures").arg(mode));
    const qint64 rssBefore = f.at(0).toLongLong();
    const qint64 rssAfter = f.at(2).toLongLong();
    const qint64 hwmAfter = f.at(3).toLongLong();
    MemoryFigure m;
    m.retainedPerRow = double(rssAfter - rssBefore) * 1024.0 / rows;
    m.peakPerRow = double(hwmAfter - rssBefore) * 1024.0 / rows;
    return m;
}

// ---- timings ----

struct Result {
    int rows;
    QString command;
    double ms;
    QString note;
};

QVector<Result> results;

void record(int rows, const QString &command, const QVector<double> &times, const QString &note = QString())
{
    results.append({ rows, command, median(times), note });
    std::fprintf(stderr, "  %-34s %10.2f ms\n", qPrintable(command), median(times));
}

double resultMs(int rows, const QString &command)
{
    for (const Result &r : results)
        if (r.rows == rows && r.command == command)
            return r.ms;
    return -1;
}

const QString cmdBaseline = QStringLiteral("Baseline: bare model fill + view");
const QString cmdDialog = QStringLiteral("Open dialog alone (cancelled)");
const QString cmdOpen = QStringLiteral("Open");
const QString cmdCheck = QStringLiteral("Check: whole-table dataChanged");
const QString cmdCheckBare = QStringLiteral("Check: checkProblems per row");
const QString cmdSave = QStringLiteral("Save");
const QString cmdDisk = QStringLiteral("Disk alone: safe write of the file");
const QString cmdSaveDialog = QStringLiteral("Save dialog alone (cancelled)");
const QString cmdExportAll = QStringLiteral("Export to CSV (all)");
const QString cmdExportSel = QStringLiteral("Export selected (all selected)");
const QString cmdImport = QStringLiteral("Import from CSV into empty table");
const QString cmdDelete = QStringLiteral("Delete lines (every row)");
const QString cmdUndoDelete = QStringLiteral("Undo of the deletion");
const QString cmdAdd = QStringLiteral("Add line (every 20th row)");
const QString cmdMove = QStringLiteral("Move down (1,000-row block)");
const QString cmdDiffCore = QStringLiteral("Diff: compare + report lines (core)");
const QString cmdMergeCore = QStringLiteral("Merge: compare + merged rows (core)");
const QString cmdCompare = QStringLiteral("Compare with (3% of rows differ)");
const QString cmdMerge = QStringLiteral("Merge from (3% differ, all taken)");

// The list as another copy of it holds it: every 100th row with another size, the one after it
// gone, and a chip of its own after the one after that: 1% changed, removed and added each.
QVector<chip_data> otherCopy(const QVector<chip_data> &chips, int *added, int *changed)
{
    QVector<chip_data> other;
    other.reserve(chips.size() + chips.size() / 100 + 1);
    *added = *changed = 0;
    for (int r = 0; r < chips.size(); ++r) {
        chip_data c = chips.at(r);
        switch (r % 100) {
        case 0:
            c.chipSize = c.chipSize == QLatin1String("1 K") ? QStringLiteral("2 K") : QStringLiteral("1 K");
            ++*changed;
            break;
        case 1:
            continue;
        case 2:
            other.append(c);
            c.chipName += QStringLiteral("-OWN");
            ++*added;
            break;
        }
        other.append(c);
    }
    return other;
}

void selectRows(QTableView *view, const QVector<QPair<int, int>> &runs)
{
    QAbstractItemModel *m = view->model();
    QItemSelection sel;
    for (const auto &run : runs)
        sel.select(m->index(run.first, 0), m->index(run.second, m->columnCount() - 1));
    view->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    settle();
}

void benchSize(int n, int runs, const QDir &dir)
{
    std::fprintf(stderr, "%d rows\n", n);
    const QVector<chip_data> chips = TestData::generatedChips(n);
    const QString dat = dir.filePath(QStringLiteral("chips-%1.Dat").arg(n));
    const QString empty = dir.filePath(QStringLiteral("empty.Dat"));
    const QString saved = dir.filePath(QStringLiteral("saved-%1.Dat").arg(n));
    const QString csvAll = dir.filePath(QStringLiteral("all-%1.csv").arg(n));
    const QString csvSel = dir.filePath(QStringLiteral("selected-%1.csv").arg(n));
    check(writeBytes(dat, encodeDatabase(chips)) && writeBytes(empty, TestData::terminator()),
          QStringLiteral("cannot write the databases"));

    QVector<double> t;

    // Baseline: texts ready in memory, a shown view waiting for the model.
    for (int i = 0; i < runs; ++i) {
        QTableView view;
        view.resize(1000, 700);
        view.show();
        settle();
        QStandardItemModel *model = nullptr;
        t << elapsedMs([&] {
            model = fillBaseline(chips, &view);
            settle();
        });
        view.setModel(nullptr);
        delete model;
    }
    record(n, cmdBaseline, t);

    // Open: a fresh, shown window each run, as at program start.
    DialogAnswers d;
    MainWindow *w = nullptr;
    t.clear();
    QVector<double> dialogTimes;
    for (int i = 0; i < runs; ++i) {
        delete w;
        w = new MainWindow;
        w->resize(1000, 700);
        w->show();
        settle();
        d.cancelFile();
        dialogTimes << elapsedMs([&] {
            action(*w, "actionOpen")->trigger();
            settle();
        });
        d.acceptFile(dat);
        t << elapsedMs([&] {
            action(*w, "actionOpen")->trigger();
            settle();
        });
        check(w->chipModel()->rowCount() == n,
              QStringLiteral("Open loaded %1 rows, not %2").arg(w->chipModel()->rowCount()).arg(n));
    }
    record(n, cmdDialog, dialogTimes);
    record(n, cmdOpen, t);
    ChipTableModel *model = w->chipModel();
    QTableView *view = tableOf(*w);
    check(model->problemCount() == 0,
          QStringLiteral("the generated rows have %1 problems").arg(model->problemCount()));

    // The full check: the model has no public recheck, but a change of every row makes it check
    // every row (and the window recolour every Type cell).
    t.clear();
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            emit model->dataChanged(model->index(0, 0), model->index(n - 1, ColumnCount - 1));
            settle();
        });
    }
    record(n, cmdCheck, t);
    t.clear();
    int problems = 0;
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            for (int r = 0; r < n; ++r)
                problems += checkProblems(model->rowData(r)).size();
        });
    }
    check(problems == 0 && model->problemCount() == 0, QStringLiteral("the check found problems"));
    record(n, cmdCheckBare, t);

    // Save, then both exports.
    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.acceptFile(saved);
        t << elapsedMs([&] {
            action(*w, "actionSave")->trigger();
            settle();
        });
    }
    check(readBytes(saved) == readBytes(dat), QStringLiteral("Save did not write the opened bytes"));
    record(n, cmdSave, t);

    // The floor under Save and the exports: the same bytes written the same safe way (a temporary
    // file, flushed to the disk, renamed over the target), with no table work and no dialog.
    t.clear();
    const QByteArray savedBytes = readBytes(saved);
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            QSaveFile f(dir.filePath(QStringLiteral("floor.Dat")));
            check(f.open(QIODevice::WriteOnly) && f.write(savedBytes) == savedBytes.size() && f.commit(),
                  QStringLiteral("cannot write the floor file"));
        });
    }
    record(n, cmdDisk, t);

    // The other floor: the save dialog as Save shows it, cancelled, with no table work around it.
    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.cancelFile();
        t << elapsedMs([&] {
            QFileDialog::getSaveFileName(w, QStringLiteral("Открыть файл"), QDir::currentPath(),
                                         QStringLiteral("Data Images (*.Dat);;All files (*.*)"));
            settle();
        });
    }
    record(n, cmdSaveDialog, t);

    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.acceptFile(csvAll);
        t << elapsedMs([&] {
            action(*w, "actionExport_to_CSV_2")->trigger();
            settle();
        });
    }
    record(n, cmdExportAll, t);

    view->selectAll();
    settle();
    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.acceptFile(csvSel);
        t << elapsedMs([&] {
            action(*w, "actionExport_to_CSV")->trigger();
            settle();
        });
    }
    const QByteArray csvBytes = readBytes(csvAll);
    check(!csvBytes.isEmpty() && readBytes(csvSel) == csvBytes,
          QStringLiteral("the two exports of every row differ"));
    record(n, cmdExportSel, t);

    // Delete every row, then undo it.
    t.clear();
    QVector<double> undoTimes;
    for (int i = 0; i < runs; ++i) {
        view->selectAll();
        settle();
        t << elapsedMs([&] {
            action(*w, "actionDelete_string")->trigger();
            settle();
        });
        check(model->rowCount() == 0, QStringLiteral("Delete left %1 rows").arg(model->rowCount()));
        undoTimes << elapsedMs([&] {
            w->undoStack()->undo();
            settle();
        });
        check(model->rowCount() == n, QStringLiteral("Undo gave %1 rows").arg(model->rowCount()));
    }
    record(n, cmdDelete, t);
    record(n, cmdUndoDelete, undoTimes);
    check(model->rowData(n - 1) == chips.at(n - 1), QStringLiteral("Undo did not restore the last row"));

    // Add line with every 20th row selected; undone untimed after each run.
    QVector<QPair<int, int>> every20;
    for (int r = 0; r < n; r += 20)
        every20.append(qMakePair(r, r));
    t.clear();
    for (int i = 0; i < runs; ++i) {
        selectRows(view, every20);
        t << elapsedMs([&] {
            action(*w, "actionAdd_string")->trigger();
            settle();
        });
        check(model->rowCount() == n + every20.size(),
              QStringLiteral("Add line gave %1 rows").arg(model->rowCount()));
        check(model->rowData(1) == chips.at(0), QStringLiteral("Add line did not copy row 0 below it"));
        w->undoStack()->undo();
        settle();
        check(model->rowCount() == n, QStringLiteral("Undo of Add line gave %1 rows").arg(model->rowCount()));
    }
    record(n, cmdAdd, t);

    // Move down a block of 1,000 rows from the middle; undone untimed after each run.
    const int first = n / 2 - 500;
    const int last = first + 999;
    t.clear();
    for (int i = 0; i < runs; ++i) {
        selectRows(view, { qMakePair(first, last) });
        t << elapsedMs([&] {
            action(*w, "actionMove_down")->trigger();
            settle();
        });
        check(model->rowData(first) == chips.at(last + 1) && model->rowData(last + 1) == chips.at(last),
              QStringLiteral("Move down did not move the block"));
        w->undoStack()->undo();
        settle();
    }
    record(n, cmdMove, t);

    // Comparing with and merging from another copy of the list: the core alone, then the window's
    // commands through their file dialog and the merge question, undone untimed after each run.
    int added = 0;
    int changed = 0;
    const QVector<chip_data> other = otherCopy(chips, &added, &changed);
    const QString otherDat = dir.filePath(QStringLiteral("other-%1.Dat").arg(n));
    check(writeBytes(otherDat, encodeDatabase(other)), QStringLiteral("cannot write the other database"));
    t.clear();
    int lines = 0;
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            const ChipDiff::Comparison c = ChipDiff::compare(chips, other);
            lines = 0;
            for (const ChipDiff::Entry &e : c.entries)
                lines += ChipDiff::entryLines(e, chips, other).size();
            check(c.added == added && c.changed == changed, QStringLiteral("the comparison is wrong"));
        });
    }
    record(n, cmdDiffCore, t, QStringLiteral("%1 lines").arg(lines));
    t.clear();
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            const ChipDiff::Comparison c = ChipDiff::compare(chips, other);
            check(ChipDiff::mergedRows(chips, ChipDiff::mergeResult(chips, other, c, true)).size()
                      == n + added,
                  QStringLiteral("the merge is wrong"));
        });
    }
    record(n, cmdMergeCore, t);
    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.acceptFile(otherDat);
        t << elapsedMs([&] {
            action(*w, "actionCompare_with")->trigger();
            settle();
        });
        auto *dock = w->findChild<QWidget *>(QStringLiteral("compareDock"));
        check(dock && dock->isVisible(), QStringLiteral("Compare with showed no comparison"));
        dock->hide();
        settle();
    }
    record(n, cmdCompare, t);
    t.clear();
    for (int i = 0; i < runs; ++i) {
        d.acceptFile(otherDat);
        t << elapsedMs([&] {
            action(*w, "actionMerge_from")->trigger();
            settle();
        });
        check(model->rowCount() == n + added && model->rowData(0) == other.at(0),
              QStringLiteral("Merge from gave %1 rows").arg(model->rowCount()));
        w->undoStack()->undo();
        settle();
        check(model->rowCount() == n && model->rowData(0) == chips.at(0),
              QStringLiteral("Undo of Merge from gave %1 rows").arg(model->rowCount()));
    }
    record(n, cmdMerge, t);

    // Import the export into an empty table, opened afresh before each run.
    t.clear();
    for (int i = 0; i < runs; ++i) {
        check(w->openDatabase(empty) && model->rowCount() == 0,
              QStringLiteral("cannot open the empty database"));
        settle();
        d.acceptFile(csvAll);
        t << elapsedMs([&] {
            action(*w, "actionImport_from_CSV")->trigger();
            settle();
        });
        check(model->rowCount() == n, QStringLiteral("Import gave %1 rows").arg(model->rowCount()));
    }
    for (int r = 0; r < n; ++r)
        check(model->rowData(r) == chips.at(r), QStringLiteral("imported row %1 differs").arg(r));
    record(n, cmdImport, t);

    check(d.allAnswered() && d.unexpected.isEmpty(),
          QStringLiteral("dialogs went wrong: %1").arg(d.unexpected.join(QLatin1String("; "))));
    w->undoStack()->setClean();
    delete w;
    settle();
}

// Three-way merge of three copies of the list: each side changes a cell of 1% of the rows, deletes
// 1% and adds 1% (other rows for each side), and both change the Delay of every 1000th row
// differently. Timed in the core alone, and as git runs it: chipdb merge3 reading the three
// databases and writing the merged one.
const QString cmdMerge3Core = QStringLiteral("merge3: three-way merge (core)");
const QString cmdMerge3Tool = QStringLiteral("chipdb merge3 of three .Dat files");

QVector<chip_data> sideCopy(const QVector<chip_data> &chips, int offset, int column, const QString &delay)
{
    QVector<chip_data> side;
    side.reserve(chips.size() + chips.size() / 100 + 1);
    for (int r = 0; r < chips.size(); ++r) {
        chip_data c = chips.at(r);
        if (r % 1000 == 10)
            c.delay = delay;
        switch ((r + offset) % 100) {
        case 0:
            c.column(column) += QStringLiteral("0");
            break;
        case 1:
            continue;
        case 2:
            side.append(c);
            c.chipName += QStringLiteral("-NEW");
            break;
        }
        side.append(c);
    }
    return side;
}

void benchMerge3(int n, int runs, const QDir &dir)
{
    const QVector<chip_data> base = TestData::generatedChips(n);
    const QVector<chip_data> ours = sideCopy(base, 0, ColJedec, QStringLiteral("1"));
    const QVector<chip_data> theirs = sideCopy(base, 50, ColBlockSize, QStringLiteral("2"));
    const int conflicts = (n + 989) / 1000;
    const int expectedRows = n; // each side adds as many rows as it deletes
    QVector<double> t;
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            const ChipMerge3::Result r = ChipMerge3::merge3(base, ours, theirs);
            QString report = ChipMerge3::summary(r);
            for (const ChipMerge3::Conflict &c : r.conflicts)
                report += ChipMerge3::conflictLine(c, base, ours, theirs);
            check(r.conflicts.size() == conflicts && r.rows.size() == expectedRows,
                  QStringLiteral("merge3 gave %1 rows, %2 conflicts")
                      .arg(r.rows.size())
                      .arg(r.conflicts.size()));
        });
    }
    record(n, cmdMerge3Core, t, QStringLiteral("%1 conflicts").arg(conflicts));

    const QString chipdb
        = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/chipdb/chipdb"));
    if (!QFile::exists(chipdb))
        return;
    QStringList files;
    for (const auto &side : { std::make_pair("base", &base), std::make_pair("ours", &ours),
                              std::make_pair("theirs", &theirs) }) {
        files << dir.filePath(QStringLiteral("merge3-%1-%2.Dat").arg(QLatin1String(side.first)).arg(n));
        check(writeBytes(files.last(), encodeDatabase(*side.second)),
              QStringLiteral("cannot write the merge3 inputs"));
    }
    const QString out = dir.filePath(QStringLiteral("merge3-out-%1.Dat").arg(n));
    t.clear();
    for (int i = 0; i < runs; ++i) {
        t << elapsedMs([&] {
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            p.start(chipdb, QStringList { QStringLiteral("merge3") } + files + QStringList { out });
            check(p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 1,
                  QStringLiteral("chipdb merge3 failed"));
        });
        check(readBytes(out).size() == RecordSize * (expectedRows + 1),
              QStringLiteral("chipdb merge3 wrote a wrong file"));
    }
    record(n, cmdMerge3Tool, t, QStringLiteral("a process, reading 3 and writing 1 file"));
}

} // namespace

int main(int argc, char *argv[])
{
    // The windows it drives remember places and recent files: in a folder of its own, never in the
    // user's settings.
    QTemporaryDir settings;
    for (QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args.first().startsWith(QLatin1String("--mem-")))
        return memoryChild(args.first().mid(6), args.at(1), args.at(2).toInt());

    int runs = 5;
    QVector<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args.at(++i).toInt());
        else if (args.at(i).toInt() > 0)
            sizes.append(args.at(i).toInt());
        else
            fail(QStringLiteral("usage: chip-bench [--runs N] [ROWS...]"));
    }
    if (sizes.isEmpty())
        sizes = { 2000, 20000, 200000 };
    for (int n : sizes)
        check(n >= 2000, QStringLiteral("at least 2000 rows are needed (the block moved is 1,000 rows)"));

    QTemporaryDir tmp;
    check(tmp.isValid(), QStringLiteral("no temporary folder"));
    const QDir dir(tmp.path());
    // The file dialogs start in the current folder: keep it small and known.
    QDir::setCurrent(tmp.path());

    QMap<int, MemoryFigure> openMemory;
    QMap<int, MemoryFigure> baseMemory;
    for (int n : sizes) {
        benchSize(n, runs, dir);
        benchMerge3(n, runs, dir);
        const QString dat = dir.filePath(QStringLiteral("chips-%1.Dat").arg(n));
        openMemory[n] = measureMemory(QStringLiteral("open"), dat, n);
        baseMemory[n] = measureMemory(QStringLiteral("baseline"), dat, n);
    }

    std::printf("\nMedian of %d runs; offscreen platform; window 1000x700.\n\n", runs);
    std::printf("%8s  %-34s %11s %9s  %s\n", "rows", "command", "median ms", "us/row", "note");
    int lastRows = -1;
    for (const Result &r : results) {
        if (lastRows != -1 && r.rows != lastRows)
            std::printf("\n");
        lastRows = r.rows;
        QString note = r.note;
        if (r.command == cmdOpen) {
            const double base = resultMs(r.rows, cmdBaseline);
            note = QStringLiteral("%1x baseline").arg(r.ms / base, 0, 'f', 2);
        } else if (r.command == cmdSave || r.command == cmdExportAll || r.command == cmdExportSel) {
            note = QStringLiteral("%1 of Open").arg(r.ms / resultMs(r.rows, cmdOpen), 0, 'f', 3);
        } else if (r.command == cmdSaveDialog) {
            note = QStringLiteral("with the disk alone: %1 of Open")
                       .arg((r.ms + resultMs(r.rows, cmdDisk)) / resultMs(r.rows, cmdOpen), 0, 'f', 3);
        }
        std::printf("%8d  %-34s %11.2f %9.3f  %s\n", r.rows, qPrintable(r.command), r.ms,
                    r.ms * 1000.0 / r.rows, qPrintable(note));
    }

    std::printf("\nMemory of an opened table (fresh process each; bytes per row)\n");
    std::printf("%8s  %16s %16s %16s %16s %8s\n", "rows", "Open retained", "Open peak", "base retained",
                "base peak", "ratio");
    for (int n : sizes) {
        const MemoryFigure o = openMemory.value(n);
        const MemoryFigure b = baseMemory.value(n);
        std::printf("%8d  %16.0f %16.0f %16.0f %16.0f %8.2f\n", n, o.retainedPerRow, o.peakPerRow,
                    b.retainedPerRow, b.peakPerRow, o.retainedPerRow / b.retainedPerRow);
    }

    // The targets, checked where the sizes they speak of were run.
    std::printf("\nTargets\n");
    int missed = 0;
    auto target = [&missed](bool ok, const QString &text) {
        std::printf("  %-4s %s\n", ok ? "ok" : "MISS", qPrintable(text));
        if (!ok)
            ++missed;
    };
    const bool have20k = sizes.contains(20000);
    const bool have200k = sizes.contains(200000);
    if (have20k && have200k) {
        QStringList commands;
        for (const Result &r : results)
            if (r.rows == 200000)
                commands << r.command;
        for (const QString &c : commands) {
            const double ratio = resultMs(200000, c) / resultMs(20000, c);
            target(
                ratio <= 12.0,
                QStringLiteral("%1: 200k takes %2x the 20k time (at most 12x)").arg(c).arg(ratio, 0, 'f', 1));
        }
    }
    if (have200k) {
        const double ratio = resultMs(200000, cmdOpen) / resultMs(200000, cmdBaseline);
        target(ratio <= 1.5,
               QStringLiteral("Open of 200k: %1x the baseline (at most 1.5x)").arg(ratio, 0, 'f', 2));
        const double mem = openMemory.value(200000).retainedPerRow / baseMemory.value(200000).retainedPerRow;
        target(mem <= 1.25,
               QStringLiteral("memory of an opened 200k table: %1x the baseline's (at most 1.25x)")
                   .arg(mem, 0, 'f', 2));
    }
    if (sizes.contains(2000)) {
        const double ms = resultMs(2000, cmdOpen);
        target(ms < 50, QStringLiteral("Open of 2,000: %1 ms (under 50 ms)").arg(ms, 0, 'f', 1));
    }
    for (int n : sizes) {
        const double open = resultMs(n, cmdOpen);
        for (const QString &c : { cmdSave, cmdExportAll, cmdExportSel }) {
            const double ratio = resultMs(n, c) / open;
            target(
                ratio < 0.1,
                QStringLiteral("%1 at %2 rows: %3 of Open (under 0.1)").arg(c).arg(n).arg(ratio, 0, 'f', 3));
        }
    }
    if (have20k) {
        for (const QString &c : { cmdCompare, cmdMerge }) {
            const double ms = resultMs(20000, c);
            target(ms < 500,
                   QStringLiteral("%1 at 20,000 rows: %2 ms (well under a second: under 500 ms)")
                       .arg(c)
                       .arg(ms, 0, 'f', 1));
        }
    }
    for (const auto &size : { std::make_pair(20000, 100.0), std::make_pair(200000, 1000.0) }) {
        if (!sizes.contains(size.first))
            continue;
        for (const QString &c : { cmdMerge3Core, cmdMerge3Tool }) {
            const double ms = resultMs(size.first, c);
            if (ms >= 0)
                target(ms < size.second,
                       QStringLiteral("%1 at %L2 rows: %3 ms (under %4 ms)")
                           .arg(c)
                           .arg(size.first)
                           .arg(ms, 0, 'f', 1)
                           .arg(size.second));
        }
    }
    std::printf("\n%d target(s) missed\n", missed);
    return 0;
}
