// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark program: builds databases of every chip type, drives the real window through its
// actions, keys and real file dialogs, runs the editor and chipdb as fresh processes, and prints the
// median time of each command, the memory an opened table holds, how both compare with a bare
// standard item model filled the fastest way, and each target with its figure, met or missed.
//
//   chip-bench [--runs N] [--only GROUP,...] [ROWS...]   default: 5 runs of 2000, 20000, 200000 rows
//
// GROUP names one group of commands (baseline, fresh, open, tall, checks, save, rows, clipboard,
// keys, newchip, compare, import, chipdb, merge3, recovery) or memory; without --only every group
// runs.
//
// The row, clipboard and compare groups each run in a new window as a user's first commands after
// one Open, then again in a new window that opened another list of as many rows first; those
// figures are rows of their own (", 2nd Open"), held to the same targets. The chipdb and merge3
// groups time git's line tools and a Python loop on the same files as yardsticks.
//
// Fresh processes are this program started again with a --child mode: the editor's start (empty,
// or with a file named as on the command line), its Exit, the bare model's fill and end, and the
// memory an opened table holds (VmRSS and VmHWM from /proc/self/status before and after).
//
// Each group of commands is one function taking the Bench of one table size; a new command is a
// line of `measure` in a group, or a new group added to `groups` in benchSize.
#include "chip_diff.h"
#include "chip_format.h"
#include "chip_merge3.h"
#include "document/recovery.h"
#include "edit/filter_bar.h"
#include "edit/find_bar.h"
#include "edit/new_chip_dialog.h"
#include "file_io.h"
#include "recovery_copy.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "window/chip_editor.h"
#include "window/editor_main.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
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
        } else if (o->objectName() == QLatin1String("newChipDialog")) {
            // The New chip form: opened, shown, and closed again.
            QPointer<QDialog> dialog(qobject_cast<QDialog *>(o));
            QMetaObject::invokeMethod(
                o,
                [dialog] {
                    if (dialog)
                        dialog->reject();
                },
                Qt::QueuedConnection);
        } else if (o->objectName() == QLatin1String("knownKeysQuestion")) {
            // Rows pasted whose keys the table holds: they are appended all the same, as copies.
            QPointer<QMessageBox> box(qobject_cast<QMessageBox *>(o));
            QMetaObject::invokeMethod(
                o,
                [box] {
                    if (!box)
                        return;
                    for (QAbstractButton *button : box->buttons()) {
                        if (box->buttonRole(button) == QMessageBox::AcceptRole
                            && button->text().contains(QLatin1String("Append"))) {
                            button->click();
                            return;
                        }
                    }
                    box->reject();
                },
                Qt::QueuedConnection);
        } else if (o->objectName() == QLatin1String("replaceQuestion")) {
            // An export over the file of the run before: it is replaced, as the user asked.
            QPointer<QMessageBox> box(qobject_cast<QMessageBox *>(o));
            QMetaObject::invokeMethod(
                o,
                [box] {
                    if (box)
                        box->button(QMessageBox::Yes)->click();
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

// A key pressed and released on a widget, as the keyboard delivers it to the focused one.
void pressKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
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

// ---- fresh processes ----

// What a child process does, started as chip-bench --child MODE [FILE ROWS]. Timed children
// print "shown" once the window is painted; Exit children then wait for a line on the standard
// input and leave as the editor does.
int childMain(const QString &mode, const QString &path, int rows)
{
    auto shownLine = [] {
        std::printf("shown\n");
        std::fflush(stdout);
    };
    auto waitForGo = [](const std::function<void()> &go) {
        auto *notifier = new QSocketNotifier(0, QSocketNotifier::Read, qApp);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier, go] {
            notifier->setEnabled(false);
            go();
        });
    };
    if (mode == QLatin1String("start") || mode == QLatin1String("exit")) {
        const bool exit = mode == QLatin1String("exit");
        return runEditor(path.isEmpty() ? QStringList() : QStringList { path }, [&](MainWindow &w) {
            settle();
            check(rows < 0 || w.chipModel()->rowCount() == rows,
                  QStringLiteral("start-up did not open %1 rows").arg(rows));
            shownLine();
            if (!exit) {
                QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
                return;
            }
            QPointer<MainWindow> window(&w);
            waitForGo([window] {
                if (window)
                    action(*window, "actionExit")->trigger();
            });
        });
    }
    if (mode == QLatin1String("baseline") || mode == QLatin1String("baseline-exit")) {
        // The bare model from the same file: read, decoded, filled, shown.
        auto *view = new QTableView;
        view->resize(1000, 700);
        view->show();
        QStandardItemModel *model = fillBaseline(decodeDatabase(readBytes(path)), view);
        settle();
        check(model->rowCount() == rows, QStringLiteral("the bare model has the wrong row count"));
        shownLine();
        if (mode == QLatin1String("baseline")) {
            std::fflush(stdout);
            std::_Exit(0);
        }
        waitForGo([] { QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection); });
        const int code = QApplication::exec();
        delete view;
        delete model;
        return code;
    }
    if (mode == QLatin1String("mem-open")) {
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
    if (mode == QLatin1String("mem-baseline")) {
        QTableView view;
        view.resize(1000, 700);
        view.show();
        settle();
        const Memory before = memoryNow();
        QStandardItemModel *model = nullptr;
        {
            // The same texts as Open shows, decoded from the same file; the file bytes and the
            // decoded records are released once the model holds the texts, as in Open.
            const QVector<chip_data> decoded = decodeDatabase(readBytes(path));
            model = fillBaseline(decoded, &view);
        }
        settle();
        const Memory after = memoryNow();
        check(model->rowCount() == rows, QStringLiteral("memory run: baseline has the wrong row count"));
        std::printf("%lld %lld %lld %lld\n", before.rss, before.hwm, after.rss, after.hwm);
        return 0;
    }
    fail(QStringLiteral("unknown child mode %1").arg(mode));
}

QProcess *startChild(const QString &mode, const QString &path, int rows)
{
    auto *p = new QProcess;
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             { QStringLiteral("--child"), mode, path, QString::number(rows) });
    return p;
}

void waitForShown(QProcess *p, const QString &mode)
{
    while (!p->canReadLine())
        check(p->waitForReadyRead(60000), QStringLiteral("child %1 showed nothing").arg(mode));
    check(p->readLine().trimmed() == "shown", QStringLiteral("child %1 printed something else").arg(mode));
}

// From the start of a fresh process until its window is painted.
double startUpMs(const QString &mode, const QString &path, int rows)
{
    QElapsedTimer t;
    t.start();
    QProcess *p = startChild(mode, path, rows);
    waitForShown(p, mode);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    check(p->waitForFinished(60000) && p->exitCode() == 0, QStringLiteral("child %1 failed").arg(mode));
    delete p;
    return ms;
}

// From the Exit key press in a fresh process that shows the table until the process has ended.
double exitMs(const QString &mode, const QString &path, int rows)
{
    QProcess *p = startChild(mode, path, rows);
    waitForShown(p, mode);
    QElapsedTimer t;
    t.start();
    p->write("go\n");
    check(p->waitForFinished(60000) && p->exitCode() == 0, QStringLiteral("child %1 failed").arg(mode));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    delete p;
    return ms;
}

// A program as a whole process, its output thrown away; its exit code must be the expected one
// (any from 0 to 127 for -1).
double processMs(const QString &program, const QStringList &args, int expectedExit)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    const QString what = QFileInfo(program).fileName() + QLatin1Char(' ') + args.join(QLatin1Char(' '));
    check(p.waitForFinished(120000), QStringLiteral("%1 did not end").arg(what));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const bool exitOk = expectedExit < 0 ? p.exitCode() < 128 : p.exitCode() == expectedExit;
    check(p.exitStatus() == QProcess::NormalExit && exitOk,
          QStringLiteral("%1 exited %2").arg(what).arg(p.exitCode()));
    return ms;
}

// A chipdb command as a whole process; its exit code must be the expected one.
double chipdbMs(const QStringList &args, int expectedExit)
{
    return processMs(QStringLiteral(CHIPDB_PATH), args, expectedExit);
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
            { QStringLiteral("--child"), QStringLiteral("mem-") + mode, path, QString::number(rows) });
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

// A command is what a user does and is held to the targets; a floor is a part of one or a
// baseline, shown for comparison only.
enum class Kind { Command, Floor };

struct Result {
    int rows;
    QString command;
    double ms;
    Kind kind;
    QString note;
};

QVector<Result> results;

// Appended to the name of every command timed while the groups run a second time, in a window
// that opened another file first.
QString afterSecondOpen;

void record(int rows, const QString &name, const QVector<double> &times, Kind kind = Kind::Command,
            const QString &note = QString())
{
    const QString command = name + afterSecondOpen;
    results.append({ rows, command, median(times), kind, note });
    std::fprintf(stderr, "  %-54s %10.2f ms\n", qPrintable(command), median(times));
}

double resultMs(int rows, const QString &command)
{
    for (const Result &r : results)
        if (r.rows == rows && r.command == command)
            return r.ms;
    return -1;
}

const QString cmdBaseline = QStringLiteral("Baseline: bare model fill + view");
const QString cmdBaselineFresh = QStringLiteral("Baseline: bare model, fresh process");
const QString cmdBaselineExit = QStringLiteral("Baseline: end of a bare model's process");
const QString cmdStartEmpty = QStringLiteral("Start-up, empty window");
const QString cmdStartFile = QStringLiteral("Start-up with the file (Open, fresh)");
const QString cmdExit = QStringLiteral("Exit");
const QString cmdDialog = QStringLiteral("Open dialog alone (cancelled)");
const QString cmdOpen = QStringLiteral("Open");
const QString cmdOpenTall = QStringLiteral("Open of texts with line breaks");
const QString cmdCheck = QStringLiteral("Check: whole-table dataChanged");
const QString cmdCheckBare = QStringLiteral("Check: checkProblems per row");
const QString cmdSave = QStringLiteral("Save");
const QString cmdDisk = QStringLiteral("Disk alone: safe write of the file");
const QString cmdSaveDialog = QStringLiteral("Save dialog alone (cancelled)");
const QString cmdExportAll = QStringLiteral("Export to CSV (all)");
const QString cmdExportSel = QStringLiteral("Export selected (all selected)");
const QString cmdImport = QStringLiteral("Import from CSV into empty table");
const QString cmdDelete = QStringLiteral("Delete lines (every row)");
const QString cmdAdd = QStringLiteral("Add line (every 20th row)");
const QString cmdAddAll = QStringLiteral("Add line (all rows)");
const QString cmdAddHalf = QStringLiteral("Add line (contiguous half)");
const QString cmdMove = QStringLiteral("Move down (1,000-row block)");
const QString cmdCopy = QStringLiteral("Copy (all rows)");
const QString cmdPaste = QStringLiteral("Paste (all rows)");
const QString cmdFindNext = QStringLiteral("Find next (only match in last row)");
const QString cmdNextProblem = QStringLiteral("Next problem (only one, last row)");
const QString cmdFilter = QStringLiteral("Filter: rows with a text (3 rows match)");
const QString cmdFilterOff = QStringLiteral("Filter closed: every row again");
const QString cmdNewChip = QStringLiteral("New chip: open the form (shown, closed)");
const QString cmdNewChipType = QStringLiteral("New chip: a Type picked, its codes taken");
const QString cmdTyping = QStringLiteral("Typing one cell");
const QString cmdSelectAll = QStringLiteral("Select all");
const QString cmdPageDown = QStringLiteral("Scrolling one page (Page Down)");
const QString cmdDiffCore = QStringLiteral("Diff: compare + report lines (core)");
const QString cmdMergeCore = QStringLiteral("Merge: compare + merged rows (core)");
const QString cmdCompare = QStringLiteral("Compare with (3% of rows differ)");
const QString cmdCompareEdit = QStringLiteral("Edit of a cell while Compare with shows");
const QString cmdCompareRefresh = QStringLiteral("Refresh of the comparison");
const QString cmdMerge = QStringLiteral("Merge from (3% differ, all taken)");

QString undoOf(const QString &command)
{
    return QStringLiteral("Undo of ") + command;
}

QString redoOf(const QString &command)
{
    return QStringLiteral("Redo of ") + command;
}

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

// One table size: the generated rows, their files, and the window they are opened in.
struct Bench {
    int n = 0;
    int runs = 0;
    QDir dir;
    QVector<chip_data> chips;
    QString dat;
    QString otherDat; // another list of as many rows, which a window opens before dat
    DialogAnswers *answers = nullptr;
    MainWindow *w = nullptr;
    ChipTableModel *model = nullptr;
    QTableView *view = nullptr;

    QString file(const QString &pattern) const { return dir.filePath(pattern.arg(n)); }
    void trigger(const char *name) const
    {
        action(*w, name)->trigger();
        settle();
    }
    void undo() const
    {
        action(*w, "actionUndo")->trigger();
        settle();
    }
    void redo() const
    {
        action(*w, "actionRedo")->trigger();
        settle();
    }
    bool tableIsOriginal() const
    {
        return model->rowCount() == n && model->rowData(0) == chips.first()
            && model->rowData(n - 1) == chips.last();
    }
};

// Times a command `runs` times: prepare (untimed), the command until painted, done (untimed checks);
// with undoRedo, also its Undo and Redo, each until painted, and an untimed Undo after each run.
void measure(Bench &b, const QString &name, const std::function<void()> &prepare,
             const std::function<void()> &command, const std::function<void()> &done, bool undoRedo)
{
    QVector<double> t;
    QVector<double> undoTimes;
    QVector<double> redoTimes;
    for (int i = 0; i < b.runs; ++i) {
        if (prepare)
            prepare();
        t << elapsedMs([&] {
            command();
            settle();
        });
        if (done)
            done();
        if (!undoRedo)
            continue;
        undoTimes << elapsedMs([&] { b.undo(); });
        check(b.tableIsOriginal(), QStringLiteral("Undo of %1 did not give the table back").arg(name));
        redoTimes << elapsedMs([&] { b.redo(); });
        if (done)
            done();
        b.undo();
        check(b.tableIsOriginal(), QStringLiteral("Undo of %1 did not give the table back").arg(name));
    }
    record(b.n, name, t);
    if (undoRedo) {
        record(b.n, undoOf(name), undoTimes);
        record(b.n, redoOf(name), redoTimes);
    }
}

// A new, shown window that has opened only the list, as at program start.
void openInNewWindow(Bench &b, const QStringList &files)
{
    b.w->undoStack()->setClean();
    delete b.w;
    settle();
    b.w = new MainWindow;
    b.w->resize(1000, 700);
    b.w->show();
    settle();
    for (const QString &file : files) {
        b.answers->acceptFile(file);
        b.trigger("actionOpen");
    }
    b.model = b.w->chipModel();
    b.view = tableOf(*b.w);
    check(b.tableIsOriginal(), QStringLiteral("the new window did not open the list"));
}

// A group of commands run as a user's first commands after one Open in a new window, then again
// in a new window that showed another list of as many rows before it opened this one, the
// figures of which are rows of their own.
std::function<void(Bench &)> inNewWindows(void (*group)(Bench &))
{
    return [group](Bench &b) {
        openInNewWindow(b, { b.dat });
        group(b);
        openInNewWindow(b, { b.otherDat, b.dat });
        afterSecondOpen = QStringLiteral(", 2nd Open");
        group(b);
        afterSecondOpen.clear();
    };
}

void benchBaseline(Bench &b)
{
    // Texts ready in memory, a shown view waiting for the model.
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i) {
        QTableView view;
        view.resize(1000, 700);
        view.show();
        settle();
        QStandardItemModel *model = nullptr;
        t << elapsedMs([&] {
            model = fillBaseline(b.chips, &view);
            settle();
        });
        view.setModel(nullptr);
        delete model;
    }
    record(b.n, cmdBaseline, t, Kind::Floor);
}

// Start-up, Open and Exit in fresh processes, against the bare model in fresh processes.
void benchFreshProcesses(Bench &b)
{
    QVector<double> empty, withFile, base, exit, baseExit;
    for (int i = 0; i < b.runs; ++i) {
        empty << startUpMs(QStringLiteral("start"), QString(), -1);
        withFile << startUpMs(QStringLiteral("start"), b.dat, b.n);
        base << startUpMs(QStringLiteral("baseline"), b.dat, b.n);
        exit << exitMs(QStringLiteral("exit"), b.dat, b.n);
        baseExit << exitMs(QStringLiteral("baseline-exit"), b.dat, b.n);
    }
    record(b.n, cmdStartEmpty, empty);
    record(b.n, cmdStartFile, withFile);
    record(b.n, cmdBaselineFresh, base, Kind::Floor);
    record(b.n, cmdExit, exit);
    record(b.n, cmdBaselineExit, baseExit, Kind::Floor);
}

void benchOpen(Bench &b)
{
    // A fresh, shown window each run, as at program start.
    QVector<double> t;
    QVector<double> dialogTimes;
    for (int i = 0; i < b.runs; ++i) {
        delete b.w;
        b.w = new MainWindow;
        b.w->resize(1000, 700);
        b.w->show();
        settle();
        b.answers->cancelFile();
        dialogTimes << elapsedMs([&] { b.trigger("actionOpen"); });
        b.answers->acceptFile(b.dat);
        t << elapsedMs([&] { b.trigger("actionOpen"); });
        check(b.w->chipModel()->rowCount() == b.n,
              QStringLiteral("Open loaded %1 rows, not %2").arg(b.w->chipModel()->rowCount()).arg(b.n));
    }
    record(b.n, cmdDialog, dialogTimes, Kind::Floor);
    record(b.n, cmdOpen, t);
    b.model = b.w->chipModel();
    b.view = tableOf(*b.w);
    check(b.model->problemCount() == 0,
          QStringLiteral("the generated rows have %1 problems").arg(b.model->problemCount()));
}

// Records whose texts hold a CR LF: each row is as tall as its lines.
void benchOpenTall(Bench &b)
{
    QVector<chip_data> tall = b.chips;
    for (chip_data &c : tall)
        c.chipName.insert(2, QStringLiteral("\r\n"));
    const QString path = b.file(QStringLiteral("tall-%1.Dat"));
    check(writeBytes(path, encodeDatabase(tall)), QStringLiteral("cannot write the tall database"));
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i) {
        b.answers->acceptFile(path);
        t << elapsedMs([&] { b.trigger("actionOpen"); });
        check(b.model->rowCount() == b.n && b.model->rowData(b.n - 1) == tall.last(),
              QStringLiteral("Open of the tall rows loaded %1 rows").arg(b.model->rowCount()));
    }
    record(b.n, cmdOpenTall, t);
    b.answers->acceptFile(b.dat);
    b.trigger("actionOpen");
    check(b.tableIsOriginal(), QStringLiteral("the database did not open again"));
}

void benchChecks(Bench &b)
{
    // The full check: the model has no public recheck, but a change of every row makes it check
    // every row (and the window recolour every Type cell).
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i) {
        t << elapsedMs([&] {
            emit b.model->dataChanged(b.model->index(0, 0), b.model->index(b.n - 1, ColumnCount - 1));
            settle();
        });
    }
    record(b.n, cmdCheck, t, Kind::Floor);
    t.clear();
    int problems = 0;
    for (int i = 0; i < b.runs; ++i) {
        t << elapsedMs([&] {
            for (int r = 0; r < b.n; ++r)
                problems += checkProblems(b.model->rowData(r)).size();
        });
    }
    check(problems == 0 && b.model->problemCount() == 0, QStringLiteral("the check found problems"));
    record(b.n, cmdCheckBare, t, Kind::Floor);
}

void benchSaveAndExport(Bench &b)
{
    const QString saved = b.file(QStringLiteral("saved-%1.Dat"));
    const QString csvAll = b.file(QStringLiteral("all-%1.csv"));
    const QString csvSel = b.file(QStringLiteral("selected-%1.csv"));
    measure(
        b, cmdSave, [&] { b.answers->acceptFile(saved); }, [&] { action(*b.w, "actionSave")->trigger(); },
        nullptr, false);
    check(readBytes(saved) == readBytes(b.dat), QStringLiteral("Save did not write the opened bytes"));

    // The floor under Save and the exports: the same bytes written the same safe way (a temporary
    // file, flushed to the disk, renamed over the target), with no table work and no dialog.
    QVector<double> t;
    const QByteArray savedBytes = readBytes(saved);
    for (int i = 0; i < b.runs; ++i) {
        t << elapsedMs([&] {
            QSaveFile f(b.dir.filePath(QStringLiteral("floor.Dat")));
            check(f.open(QIODevice::WriteOnly) && f.write(savedBytes) == savedBytes.size() && f.commit(),
                  QStringLiteral("cannot write the floor file"));
        });
    }
    record(b.n, cmdDisk, t, Kind::Floor);

    // The other floor: the save dialog as Save shows it, cancelled, with no table work around it.
    t.clear();
    for (int i = 0; i < b.runs; ++i) {
        b.answers->cancelFile();
        t << elapsedMs([&] {
            QFileDialog::getSaveFileName(b.w, QStringLiteral("Открыть файл"), QDir::currentPath(),
                                         QStringLiteral("Data Images (*.Dat);;All files (*.*)"));
            settle();
        });
    }
    record(b.n, cmdSaveDialog, t, Kind::Floor);

    measure(
        b, cmdExportAll, [&] { b.answers->acceptFile(csvAll); },
        [&] { action(*b.w, "actionExport_to_CSV_2")->trigger(); }, nullptr, false);
    b.view->selectAll();
    settle();
    measure(
        b, cmdExportSel, [&] { b.answers->acceptFile(csvSel); },
        [&] { action(*b.w, "actionExport_to_CSV")->trigger(); }, nullptr, false);
    const QByteArray csvBytes = readBytes(csvAll);
    check(!csvBytes.isEmpty() && readBytes(csvSel) == csvBytes,
          QStringLiteral("the two exports of every row differ"));
}

void benchRowCommands(Bench &b)
{
    const int n = b.n;
    // Delete every row, then undo and redo it.
    measure(
        b, cmdDelete, [&] { b.view->selectAll(); }, [&] { action(*b.w, "actionDelete_string")->trigger(); },
        [&] {
            check(b.model->rowCount() == 0, QStringLiteral("Delete left %1 rows").arg(b.model->rowCount()));
        },
        true);

    // Add line with every 20th row selected, with every row, and with one block of half the rows.
    QVector<QPair<int, int>> every20;
    for (int r = 0; r < n; r += 20)
        every20.append(qMakePair(r, r));
    auto addLine = [&] { action(*b.w, "actionAdd_string")->trigger(); };
    measure(
        b, cmdAdd, [&] { selectRows(b.view, every20); }, addLine,
        [&] {
            check(b.model->rowCount() == n + every20.size() && b.model->rowData(1) == b.chips.at(0),
                  QStringLiteral("Add line did not copy row 0 below it"));
        },
        true);
    measure(
        b, cmdAddAll,
        [&] {
            b.view->selectAll();
            settle();
        },
        addLine,
        [&] {
            check(b.model->rowCount() == 2 * n && b.model->rowData(2 * n - 1) == b.chips.last(),
                  QStringLiteral("Add line of all rows gave %1 rows").arg(b.model->rowCount()));
        },
        true);
    const int half = n / 2;
    const int top = n / 4;
    measure(
        b, cmdAddHalf, [&] { selectRows(b.view, { qMakePair(top, top + half - 1) }); }, addLine,
        [&] {
            check(b.model->rowCount() == n + half && b.model->rowData(top + 1) == b.chips.at(top),
                  QStringLiteral("Add line of half the rows gave %1 rows").arg(b.model->rowCount()));
        },
        true);

    // Move down a block of 1,000 rows from the middle.
    const int first = n / 2 - 500;
    const int last = first + 999;
    measure(
        b, cmdMove, [&] { selectRows(b.view, { qMakePair(first, last) }); },
        [&] { action(*b.w, "actionMove_down")->trigger(); },
        [&] {
            check(b.model->rowData(first) == b.chips.at(last + 1)
                      && b.model->rowData(last + 1) == b.chips.at(last),
                  QStringLiteral("Move down did not move the block"));
        },
        true);
}

void benchClipboard(Bench &b)
{
    const int n = b.n;
    b.view->selectAll();
    settle();
    measure(
        b, cmdCopy, nullptr, [&] { action(*b.w, "actionCopy")->trigger(); }, nullptr, false);
    check(QGuiApplication::clipboard()->text().count(QLatin1Char('\n')) == n,
          QStringLiteral("Copy did not copy every row"));
    // Pasted below the middle row.
    const int at = n / 2;
    measure(
        b, cmdPaste,
        [&] {
            b.view->selectionModel()->setCurrentIndex(b.model->index(at, 0), QItemSelectionModel::NoUpdate);
            settle();
        },
        [&] { action(*b.w, "actionPaste")->trigger(); },
        [&] {
            check(b.model->rowCount() == 2 * n && b.model->rowData(at + 1) == b.chips.first()
                      && b.model->rowData(at + n) == b.chips.last(),
                  QStringLiteral("Paste gave %1 rows").arg(b.model->rowCount()));
        },
        true);
    QGuiApplication::clipboard()->clear();
}

void benchKeys(Bench &b)
{
    const int n = b.n;
    QWidget *viewport = b.view;
    auto currentAt = [&](int row, int column) {
        b.view->selectionModel()->setCurrentIndex(b.model->index(row, column),
                                                  QItemSelectionModel::ClearAndSelect);
        b.view->scrollTo(b.model->index(row, column));
        settle();
    };
    measure(
        b, cmdSelectAll, [&] { currentAt(n / 2, 0); },
        [&] { pressKey(viewport, Qt::Key_A, Qt::ControlModifier); },
        [&] {
            check(b.view->selectionModel()->isSelected(b.model->index(n - 1, ColumnCount - 1)),
                  QStringLiteral("Select all did not select the last cell"));
        },
        false);
    measure(
        b, cmdPageDown, [&] { currentAt(n / 2, 0); }, [&] { pressKey(viewport, Qt::Key_PageDown); },
        [&] {
            check(b.view->currentIndex().row() > n / 2,
                  QStringLiteral("Page Down did not move the current cell"));
        },
        false);

    // Typing a Delay into a cell: its editor opens on the key, Return stores the text as one step,
    // which checks and recolours the row, and the table is painted again.
    const int row = n / 2;
    const QString before = b.model->text(row, ColDelay);
    measure(
        b, cmdTyping, [&] { currentAt(row, ColDelay); },
        [&] {
            pressKey(viewport, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
            QWidget *editor = b.view->indexWidget(b.view->currentIndex());
            check(editor, QStringLiteral("typing opened no editor"));
            pressKey(editor, Qt::Key_Return);
        },
        [&] {
            check(b.model->text(row, ColDelay) == QLatin1String("7"),
                  QStringLiteral("typing stored nothing"));
            b.undo();
            check(b.model->text(row, ColDelay) == before, QStringLiteral("Undo of typing did not restore"));
        },
        false);

    // The last row alone matches, and alone has a problem; the search starts at the first cell.
    const QString lastName = b.model->text(n - 1, ColName);
    const QString lastJedec = b.model->text(n - 1, ColJedec);
    b.model->setTextDirect(n - 1, ColName, QStringLiteral("ONLY-HERE"));
    b.model->setTextDirect(n - 1, ColJedec, QStringLiteral("EF40"));
    check(b.model->problemCount() == 1, QStringLiteral("the last row does not have the one problem"));
    auto *findBar = b.w->findChild<FindBar *>(QStringLiteral("findBar"));
    check(findBar, QStringLiteral("no find bar"));
    action(*b.w, "actionFind")->trigger();
    findBar->setText(QStringLiteral("only-here"));
    settle();
    measure(
        b, cmdFindNext, [&] { currentAt(0, 0); }, [&] { action(*b.w, "actionFind_next")->trigger(); },
        [&] {
            check(b.view->currentIndex().row() == n - 1,
                  QStringLiteral("Find next did not find the last row"));
        },
        false);
    findBar->close();
    measure(
        b, cmdNextProblem, [&] { currentAt(0, 0); }, [&] { action(*b.w, "actionNext_problem")->trigger(); },
        [&] {
            check(b.view->currentIndex() == b.model->index(n - 1, ColJedec),
                  QStringLiteral("Next problem did not go to the last row"));
        },
        false);
    b.model->setTextDirect(n - 1, ColName, lastName);
    b.model->setTextDirect(n - 1, ColJedec, lastJedec);
    check(b.model->problemCount() == 0 && b.tableIsOriginal(),
          QStringLiteral("the last row was not restored"));
}

// The filter bar over the whole table, and the New chip form: opening it, and picking a Type, which
// reads every row for the codes, the makers and the rows already there.
void benchNewChip(Bench &b)
{
    const int n = b.n;
    // Three rows alone hold the text: the first, the middle and the last.
    const QVector<int> marked { 0, n / 2, n - 1 };
    QVector<QString> names;
    for (int r : marked) {
        names << b.model->text(r, ColName);
        b.model->setTextDirect(r, ColName, QStringLiteral("FILTER-ME-%1").arg(r));
    }
    auto *bar = b.w->findChild<FilterBar *>(QStringLiteral("filterBar"));
    check(bar, QStringLiteral("no filter bar"));
    const auto shown = [&] {
        int count = 0;
        for (int r = 0; r < n; ++r)
            count += b.view->isRowHidden(r) ? 0 : 1;
        return count;
    };
    measure(
        b, cmdFilter, [&] { b.trigger("actionFilter_rows"); },
        [&] { bar->setText(QStringLiteral("filter-me")); },
        [&] {
            check(shown() == 3 && !b.view->isRowHidden(n - 1),
                  QStringLiteral("the filter did not show the 3 rows"));
            bar->close();
            settle();
        },
        false);
    measure(
        b, cmdFilterOff,
        [&] {
            b.trigger("actionFilter_rows");
            bar->setText(QStringLiteral("filter-me"));
            settle();
        },
        [&] { bar->close(); }, [&] { check(shown() == n, QStringLiteral("closing the filter hid rows")); },
        false);
    for (int i = 0; i < marked.size(); ++i)
        b.model->setTextDirect(marked.at(i), ColName, names.at(i));

    measure(
        b, cmdNewChip, nullptr, [&] { b.trigger("actionNew_chip"); },
        [&] {
            check(b.model->rowCount() == n && !QApplication::activeModalWidget(),
                  QStringLiteral("the New chip form did not close, or added a row"));
        },
        false);
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i) {
        NewChipDialog form(b.model, b.w);
        form.show();
        settle();
        t << elapsedMs([&] {
            form.setFieldText(ColType, QStringLiteral("24_EEPROM"));
            settle();
        });
        check(form.modelRow() >= 0, QStringLiteral("the form took no codes"));
    }
    record(b.n, cmdNewChipType, t);
    check(b.tableIsOriginal(), QStringLiteral("the table changed"));
}

// Comparing with and merging from another copy of the list: the core alone, then the window's
// commands through their file dialog and the merge question.
void benchCompareAndMerge(Bench &b)
{
    int added = 0;
    int changed = 0;
    const QVector<chip_data> &chips = b.chips;
    const QVector<chip_data> other = otherCopy(chips, &added, &changed);
    const QString otherDat = b.file(QStringLiteral("other-%1.Dat"));
    check(writeBytes(otherDat, encodeDatabase(other)), QStringLiteral("cannot write the other database"));
    QVector<double> t;
    int lines = 0;
    // The core's parts need no window: timed once, with the window's first commands.
    for (int i = 0; i < b.runs && afterSecondOpen.isEmpty(); ++i) {
        t << elapsedMs([&] {
            const ChipDiff::Comparison c = ChipDiff::compare(chips, other);
            lines = 0;
            for (const ChipDiff::Entry &e : c.entries)
                lines += ChipDiff::entryLines(e, chips, other).size();
            check(c.added == added && c.changed == changed, QStringLiteral("the comparison is wrong"));
        });
    }
    if (!t.isEmpty())
        record(b.n, cmdDiffCore, t, Kind::Command, QStringLiteral("%1 lines").arg(lines));
    t.clear();
    for (int i = 0; i < b.runs && afterSecondOpen.isEmpty(); ++i) {
        t << elapsedMs([&] {
            const ChipDiff::Comparison c = ChipDiff::compare(chips, other);
            check(ChipDiff::mergedRows(chips, ChipDiff::mergeResult(chips, other, c, true)).size()
                      == b.n + added,
                  QStringLiteral("the merge is wrong"));
        });
    }
    if (!t.isEmpty())
        record(b.n, cmdMergeCore, t);
    measure(
        b, cmdCompare, [&] { b.answers->acceptFile(otherDat); },
        [&] { action(*b.w, "actionCompare_with")->trigger(); },
        [&] {
            auto *dock = b.w->findChild<QWidget *>(QStringLiteral("compareDock"));
            check(dock && dock->isVisible(), QStringLiteral("Compare with showed no comparison"));
            dock->hide();
            settle();
        },
        false);
    // With the comparison shown, an edit of one cell: the list is made anew in the turn after it
    // (or, for a long table, only marked out of date); then Refresh, which makes it anew.
    b.answers->acceptFile(otherDat);
    b.trigger("actionCompare_with");
    auto *dock = b.w->findChild<QWidget *>(QStringLiteral("compareDock"));
    check(dock && dock->isVisible(), QStringLiteral("Compare with showed no comparison"));
    int edits = 0;
    measure(
        b, cmdCompareEdit, nullptr,
        [&] { b.model->setData(b.model->index(1, ChipFormat::ColDelay), QString::number(1000 + ++edits)); },
        [&] { b.undo(); }, false);
    auto *refresh = b.w->findChild<QPushButton *>(QStringLiteral("compareRefreshButton"));
    check(refresh != nullptr, QStringLiteral("the dock has no Refresh button"));
    measure(
        b, cmdCompareRefresh, nullptr, [&] { refresh->click(); }, nullptr, false);
    dock->hide();
    settle();
    measure(
        b, cmdMerge, [&] { b.answers->acceptFile(otherDat); },
        [&] { action(*b.w, "actionMerge_from")->trigger(); },
        [&] {
            check(b.model->rowCount() == b.n + added && b.model->rowData(0) == other.at(0),
                  QStringLiteral("Merge from gave %1 rows").arg(b.model->rowCount()));
        },
        true);
}

// Import the export into an empty table, opened afresh before each run, then its Undo and Redo.
void benchImport(Bench &b)
{
    const QString empty = b.dir.filePath(QStringLiteral("empty.Dat"));
    const QString csvAll = b.file(QStringLiteral("all-%1.csv"));
    check(writeBytes(empty, TestData::terminator()), QStringLiteral("cannot write the empty database"));
    QVector<double> t, undoTimes, redoTimes;
    for (int i = 0; i < b.runs; ++i) {
        check(b.w->openDatabase(empty) && b.model->rowCount() == 0,
              QStringLiteral("cannot open the empty database"));
        settle();
        b.answers->acceptFile(csvAll);
        t << elapsedMs([&] { b.trigger("actionImport_from_CSV"); });
        check(b.tableIsOriginal(), QStringLiteral("Import gave %1 rows").arg(b.model->rowCount()));
        undoTimes << elapsedMs([&] { b.undo(); });
        check(b.model->rowCount() == 0,
              QStringLiteral("Undo of Import left %1 rows").arg(b.model->rowCount()));
        redoTimes << elapsedMs([&] { b.redo(); });
        check(b.tableIsOriginal(), QStringLiteral("Redo of Import gave %1 rows").arg(b.model->rowCount()));
    }
    for (int r = 0; r < b.n; ++r)
        check(b.model->rowData(r) == b.chips.at(r), QStringLiteral("imported row %1 differs").arg(r));
    record(b.n, cmdImport, t);
    record(b.n, undoOf(cmdImport), undoTimes);
    record(b.n, redoOf(cmdImport), redoTimes);
}

const QString cmdGitDiff = QStringLiteral("Baseline: git diff --no-index of the CSV files");
const QString cmdPythonSlice = QStringLiteral("Baseline: Python loop slicing the .Dat records");
const QString cmdGitMerge = QStringLiteral("Baseline: git merge-file of the three CSV files");

// git, for the yardsticks; empty where there is none.
QString gitProgram()
{
    static const QString git = QStandardPaths::findExecutable(QStringLiteral("git"));
    return git;
}

// chipdb's commands as whole processes, on .Dat and on CSV files.
void benchChipdb(Bench &b)
{
    int added = 0;
    int changed = 0;
    const QVector<chip_data> other = otherCopy(b.chips, &added, &changed);
    const QString otherDat = b.file(QStringLiteral("other-%1.Dat"));
    const QString csv = b.file(QStringLiteral("chipdb-%1.csv"));
    const QString otherCsv = b.file(QStringLiteral("other-%1.csv"));
    const QString outDat = b.file(QStringLiteral("out-%1.Dat"));
    const QString outCsv = b.file(QStringLiteral("out-%1.csv"));
    check(writeBytes(otherDat, encodeDatabase(other)) && writeBytes(csv, TestData::csvBytes(b.chips))
              && writeBytes(otherCsv, TestData::csvBytes(other)),
          QStringLiteral("cannot write chipdb's files"));
    struct Case {
        QString name;
        QStringList args;
        int exit;
    };
    const QVector<Case> cases = {
        { QStringLiteral("chipdb to-csv"), { QStringLiteral("to-csv"), b.dat, outCsv }, 0 },
        { QStringLiteral("chipdb to-dat"), { QStringLiteral("to-dat"), csv, outDat }, 0 },
        { QStringLiteral("chipdb check .Dat"), { QStringLiteral("check"), b.dat }, 0 },
        { QStringLiteral("chipdb check CSV"), { QStringLiteral("check"), csv }, 0 },
        { QStringLiteral("chipdb diff .Dat"), { QStringLiteral("diff"), b.dat, otherDat }, 1 },
        { QStringLiteral("chipdb diff CSV"), { QStringLiteral("diff"), csv, otherCsv }, 1 },
        { QStringLiteral("chipdb merge .Dat"), { QStringLiteral("merge"), b.dat, otherDat, outDat }, 0 },
        { QStringLiteral("chipdb merge CSV"), { QStringLiteral("merge"), csv, otherCsv, outCsv }, 0 },
    };
    for (const Case &c : cases) {
        QVector<double> t;
        for (int i = 0; i < b.runs; ++i)
            t << chipdbMs(c.args, c.exit);
        record(b.n, c.name, t);
    }

    // Yardsticks on the same files: git's diff compares lines, not chips, and the Python loop only
    // cuts the database into its records; they show what reading and comparing files of this size
    // costs a plain tool.
    QVector<double> t;
    for (int i = 0; i < b.runs && !gitProgram().isEmpty(); ++i)
        t << processMs(gitProgram(), { QStringLiteral("diff"), QStringLiteral("--no-index"), csv, otherCsv },
                       1);
    if (!t.isEmpty())
        record(b.n, cmdGitDiff, t, Kind::Floor);
    t.clear();
    const QString python
        = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    const QString slicing
        = QStringLiteral("import sys\n"
                         "data = open(sys.argv[1], 'rb').read()\n"
                         "size = int(sys.argv[2])\n"
                         "records = [data[i:i + size] for i in range(0, len(data) - size + 1, size)]\n"
                         "print(len(records))\n");
    for (int i = 0; i < b.runs && !python.isEmpty(); ++i)
        t << processMs(python, { QStringLiteral("-c"), slicing, b.dat, QString::number(RecordSize) }, 0);
    if (!t.isEmpty())
        record(b.n, cmdPythonSlice, t, Kind::Floor);
}

// Three-way merge of three copies of the list: each side changes a cell of 1% of the rows, deletes
// 1% and adds 1% (other rows for each side), and both change the Delay of every 1000th row
// differently. Timed in the core alone, and as git runs it: chipdb merge3 reading the three
// databases and writing the merged one.
const QString cmdMerge3Core = QStringLiteral("merge3: three-way merge (core)");
const QString cmdMerge3Tool = QStringLiteral("chipdb merge3 of three .Dat files");
const QString cmdMerge3Csv = QStringLiteral("chipdb merge3 of three CSV files");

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

void benchMerge3(Bench &b)
{
    const QVector<chip_data> &base = b.chips;
    const QVector<chip_data> ours = sideCopy(base, 0, ColJedec, QStringLiteral("1"));
    const QVector<chip_data> theirs = sideCopy(base, 50, ColBlockSize, QStringLiteral("2"));
    const int conflicts = (b.n + 989) / 1000;
    const int expectedRows = b.n; // each side adds as many rows as it deletes
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i) {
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
    record(b.n, cmdMerge3Core, t, Kind::Command, QStringLiteral("%1 conflicts").arg(conflicts));

    QStringList files;
    for (const auto &side : { std::make_pair("base", &base), std::make_pair("ours", &ours),
                              std::make_pair("theirs", &theirs) }) {
        files << b.dir.filePath(QStringLiteral("merge3-%1-%2.Dat").arg(QLatin1String(side.first)).arg(b.n));
        check(writeBytes(files.last(), encodeDatabase(*side.second)),
              QStringLiteral("cannot write the merge3 inputs"));
    }
    const QString out = b.file(QStringLiteral("merge3-out-%1.Dat"));
    t.clear();
    for (int i = 0; i < b.runs; ++i) {
        t << chipdbMs(QStringList { QStringLiteral("merge3") } + files + QStringList { out }, 1);
        check(readBytes(out).size() == RecordSize * (expectedRows + 1),
              QStringLiteral("chipdb merge3 wrote a wrong file"));
    }
    record(b.n, cmdMerge3Tool, t, Kind::Command, QStringLiteral("a process, reading 3 and writing 1 file"));

    // The same merge of CSV files, and git's merge of the same files as lines.
    QStringList csvFiles;
    for (const auto &side : { std::make_pair("base", &base), std::make_pair("ours", &ours),
                              std::make_pair("theirs", &theirs) }) {
        csvFiles << b.dir.filePath(
            QStringLiteral("merge3-%1-%2.csv").arg(QLatin1String(side.first)).arg(b.n));
        check(writeBytes(csvFiles.last(), TestData::csvBytes(*side.second)),
              QStringLiteral("cannot write the merge3 inputs"));
    }
    const QString outCsv = b.file(QStringLiteral("merge3-out-%1.csv"));
    t.clear();
    for (int i = 0; i < b.runs; ++i) {
        t << chipdbMs(QStringList { QStringLiteral("merge3") } + csvFiles + QStringList { outCsv }, 1);
        check(!readBytes(outCsv).isEmpty(), QStringLiteral("chipdb merge3 wrote no CSV file"));
    }
    record(b.n, cmdMerge3Csv, t, Kind::Command, QStringLiteral("a process, reading 3 and writing 1 file"));
    t.clear();
    for (int i = 0; i < b.runs && !gitProgram().isEmpty(); ++i)
        t << processMs(gitProgram(),
                       { QStringLiteral("merge-file"), QStringLiteral("-p"), csvFiles.at(1), csvFiles.at(0),
                         csvFiles.at(2) },
                       -1);
    if (!t.isEmpty())
        record(b.n, cmdGitMerge, t, Kind::Floor);
}

const QString cmdRecoverySnapshot = QStringLiteral("Recovery copy: snapshot (GUI thread)");
const QString cmdRecoveryWrite = QStringLiteral("Recovery copy: encode + write (thread)");
const QString cmdRecoveryPause = QStringLiteral("Typing: longest pause, copies kept");
const QString cmdRecoveryPausePlain = QStringLiteral("Typing: longest pause, no copies");

// The recovery copy: what typing waits for (the snapshot of the table's texts on the GUI thread),
// what the writer thread does (encoding and the safe write), and the longest gap between two turns
// of the event loop in the opened window while an edit is made every 50 ms for 3 s and copies are
// written as they come.
void benchRecovery(Bench &b)
{
    ChipTableModel *model = b.w->chipModel();
    QVector<double> t;
    for (int i = 0; i < b.runs; ++i)
        t << elapsedMs([&] {
            check(RecoveryKeeper::snapshotRows(model).size() == b.n, QStringLiteral("recovery snapshot"));
        });
    record(b.n, cmdRecoverySnapshot, t);

    RecoveryCopy copy;
    copy.fileName = b.dat;
    copy.changed = QDateTime::currentDateTime();
    copy.rows = RecoveryKeeper::snapshotRows(model);
    const QString path = b.file(QStringLiteral("recovery-%1.copy"));
    QByteArray bytes;
    t.clear();
    for (int i = 0; i < b.runs; ++i)
        t << elapsedMs([&] {
            bytes = copy.encode();
            check(FileIo::writeWhole(path, bytes).isEmpty(),
                  QStringLiteral("the recovery copy was not written"));
        });
    record(b.n, cmdRecoveryWrite, t, Kind::Command,
           QStringLiteral("%1 MB").arg(bytes.size() / 1e6, 0, 'f', 1));

    // An edit every 50 ms for 3 s; the longest gap between two turns of the event loop.
    auto typing = [&](int firstRow, int *edits) {
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        *edits = 0;
        while (clock.elapsed() < 3000) {
            if (clock.elapsed() >= *edits * 50) {
                model->setData(model->index((firstRow + *edits) % b.n, ColName),
                               QStringLiteral("TYPED%1").arg(*edits));
                ++*edits;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            const qint64 now = clock.nsecsElapsed();
            longest = qMax(longest, now - last);
            last = now;
        }
        return longest / 1e6;
    };
    const int stepsBefore = b.w->undoStack()->index();
    // The first edit marks the table modified (title, tool bar): both runs start after it.
    model->setData(model->index(0, ColName), QStringLiteral("TYPED"));
    settle();
    int edits = 0;
    int written = 0;
    const QMetaObject::Connection counting = QObject::connect(
        b.w->document()->recovery(), &RecoveryKeeper::copyWritten, [&](const QString &reason) {
            check(reason.isEmpty(), QStringLiteral("recovery copy: ") + reason);
            ++written;
        });
    // Rows not typed into before, in both runs alike: the first edit of a row costs more.
    const double withCopies = typing(100, &edits);
    QObject::disconnect(counting);
    // The same typing with the keeper deaf to the table's changes: what typing costs without copies.
    QObject::disconnect(b.w->undoStack(), nullptr, b.w->document()->recovery(), nullptr);
    int plainEdits = 0;
    const double withoutCopies = typing(1100, &plainEdits);
    record(b.n, cmdRecoveryPausePlain, { withoutCopies }, Kind::Command,
           QStringLiteral("%1 edits, no copies").arg(plainEdits));
    // The typed cells go back to what they were, with the history of the groups after this one.
    while (b.w->undoStack()->index() > stepsBefore)
        b.w->undoStack()->undo();
    b.w->undoStack()->setClean();
    record(b.n, cmdRecoveryPause, { withCopies }, Kind::Command,
           QStringLiteral("%1 edits, %2 copies written").arg(edits).arg(written));
}

void benchSize(int n, int runs, const QDir &dir, const QStringList &only)
{
    std::fprintf(stderr, "%d rows\n", n);
    DialogAnswers answers;
    Bench b;
    b.n = n;
    b.runs = runs;
    b.dir = dir;
    b.chips = TestData::generatedChips(n);
    b.dat = b.file(QStringLiteral("chips-%1.Dat"));
    b.answers = &answers;
    check(writeBytes(b.dat, encodeDatabase(b.chips)), QStringLiteral("cannot write the database"));
    int added = 0;
    int changed = 0;
    b.otherDat = b.file(QStringLiteral("first-%1.Dat"));
    check(writeBytes(b.otherDat, encodeDatabase(otherCopy(b.chips, &added, &changed))),
          QStringLiteral("cannot write the list opened first"));

    // Open makes the window that the groups after it use, and so always runs.
    const QVector<QPair<QString, std::function<void(Bench &)>>> groups = {
        { QStringLiteral("baseline"), benchBaseline },
        { QStringLiteral("fresh"), benchFreshProcesses },
        { QStringLiteral("open"), benchOpen },
        { QStringLiteral("tall"), benchOpenTall },
        { QStringLiteral("checks"), benchChecks },
        { QStringLiteral("save"), benchSaveAndExport },
        { QStringLiteral("rows"), inNewWindows(benchRowCommands) },
        { QStringLiteral("clipboard"), inNewWindows(benchClipboard) },
        { QStringLiteral("keys"), benchKeys },
        { QStringLiteral("newchip"), benchNewChip },
        { QStringLiteral("compare"), inNewWindows(benchCompareAndMerge) },
        { QStringLiteral("import"), benchImport },
        { QStringLiteral("chipdb"), benchChipdb },
        { QStringLiteral("merge3"), benchMerge3 },
        { QStringLiteral("recovery"), benchRecovery },
    };
    for (const auto &group : groups) {
        if (only.isEmpty() || only.contains(group.first) || group.first == QLatin1String("open"))
            group.second(b);
    }

    check(answers.allAnswered() && answers.unexpected.isEmpty(),
          QStringLiteral("dialogs went wrong: %1").arg(answers.unexpected.join(QLatin1String("; "))));
    b.w->undoStack()->setClean();
    delete b.w;
    settle();
}

// The machine's load averages over 1, 5 and 15 minutes: other work on it slows every figure.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("unknown");
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() >= 3 ? QString::fromLatin1(parts.at(0) + ' ' + parts.at(1) + ' ' + parts.at(2))
                             : QStringLiteral("unknown");
}

QString machine()
{
    QString cpu;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (line.startsWith("model name")) {
                cpu = QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
                break;
            }
        }
    }
    return QStringLiteral("%1, %2 cores; %3; Qt %4")
        .arg(cpu)
        .arg(QThread::idealThreadCount())
        .arg(QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()));
}

// The offscreen platform says on every dialog that it cannot pass size hints on: noise here.
void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietMessages);
    // The windows it drives remember places and recent files: in a folder of its own, never in the
    // user's settings.
    QTemporaryDir settings;
    // The windows keep recovery copies of their tables there too.
    qputenv("XDG_DATA_HOME", QFile::encodeName(settings.path()));
    for (QSettings::Format format : { QSettings::NativeFormat, QSettings::IniFormat })
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 4 && args.first() == QLatin1String("--child"))
        return childMain(args.at(1), args.at(2), args.at(3).toInt());

    int runs = 5;
    QStringList only; // groups to run; all when empty
    QVector<int> sizes;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args.at(++i).toInt());
        else if (args.at(i) == QLatin1String("--only") && i + 1 < args.size())
            only = args.at(++i).split(QLatin1Char(','));
        else if (args.at(i).toInt() > 0)
            sizes.append(args.at(i).toInt());
        else
            fail(QStringLiteral("usage: chip-bench [--runs N] [--only GROUP,...] [ROWS...]"));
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

    const QString loadBefore = loadAverage();
    QMap<int, MemoryFigure> openMemory;
    QMap<int, MemoryFigure> baseMemory;
    for (int n : sizes) {
        benchSize(n, runs, dir, only);
        if (!only.isEmpty() && !only.contains(QLatin1String("memory")))
            continue;
        const QString dat = dir.filePath(QStringLiteral("chips-%1.Dat").arg(n));
        openMemory[n] = measureMemory(QStringLiteral("open"), dat, n);
        baseMemory[n] = measureMemory(QStringLiteral("baseline"), dat, n);
    }

    std::printf("Run of %s on %s.\n", qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODate)),
                qPrintable(machine()));
    std::printf("Load averages (1, 5, 15 minutes) at the start: %s; at the end: %s.\n",
                qPrintable(loadBefore), qPrintable(loadAverage()));
    std::printf("Median of %d runs; offscreen platform; window 1000x700. Rows marked - are floors and\n"
                "baselines, not commands: the targets do not apply to them.\n\n",
                runs);
    std::printf("%8s  %-54s %11s %9s  %s\n", "rows", "command", "median ms", "us/row", "note");
    int lastRows = -1;
    for (const Result &r : results) {
        if (lastRows != -1 && r.rows != lastRows)
            std::printf("\n");
        lastRows = r.rows;
        QString note = r.note;
        if (r.command == cmdOpen && resultMs(r.rows, cmdBaseline) > 0) {
            note = QStringLiteral("%1x baseline").arg(r.ms / resultMs(r.rows, cmdBaseline), 0, 'f', 2);
        } else if (r.command == cmdStartFile && resultMs(r.rows, cmdBaselineFresh) > 0) {
            note = QStringLiteral("%1x fresh baseline")
                       .arg(r.ms / resultMs(r.rows, cmdBaselineFresh), 0, 'f', 2);
        } else if (r.command == QLatin1String("chipdb diff CSV") && resultMs(r.rows, cmdGitDiff) > 0) {
            note = QStringLiteral("%1x git diff").arg(r.ms / resultMs(r.rows, cmdGitDiff), 0, 'f', 2);
        } else if (r.command == cmdMerge3Csv && resultMs(r.rows, cmdGitMerge) > 0) {
            note = QStringLiteral("%1x git merge-file").arg(r.ms / resultMs(r.rows, cmdGitMerge), 0, 'f', 2);
        } else if ((r.command == cmdSave || r.command == cmdExportAll || r.command == cmdExportSel)
                   && resultMs(r.rows, cmdOpen) > 0) {
            note = QStringLiteral("%1 of Open").arg(r.ms / resultMs(r.rows, cmdOpen), 0, 'f', 3);
        }
        std::printf("%8d %s%-54s %11.2f %9.3f  %s\n", r.rows, r.kind == Kind::Floor ? "-" : " ",
                    qPrintable(r.command), r.ms, r.ms * 1000.0 / r.rows, qPrintable(note));
    }

    std::printf("\nMemory of an opened table (fresh process each; bytes per row)\n");
    std::printf("%8s  %16s %16s %16s %16s %8s\n", "rows", "Open retained", "Open peak", "base retained",
                "base peak", "ratio");
    for (int n : openMemory.keys()) {
        const MemoryFigure o = openMemory.value(n);
        const MemoryFigure b = baseMemory.value(n);
        std::printf("%8d  %16.0f %16.0f %16.0f %16.0f %8.2f\n", n, o.retainedPerRow, o.peakPerRow,
                    b.retainedPerRow, b.peakPerRow, o.retainedPerRow / b.retainedPerRow);
    }

    // The targets, checked where the sizes they speak of were run. A benchmark, not a test: a
    // missed target is reported, and the program still succeeds.
    std::printf("\nTargets\n");
    int met = 0;
    int missed = 0;
    auto target = [&](bool ok, const QString &text) {
        std::printf("  %-6s %s\n", ok ? "met" : "missed", qPrintable(text));
        ++(ok ? met : missed);
    };
    auto commandsAt = [](int rows) {
        QStringList commands;
        for (const Result &r : results)
            if (r.rows == rows && r.kind == Kind::Command)
                commands << r.command;
        return commands;
    };
    for (const QString &c : commandsAt(20000)) {
        const double ms = resultMs(20000, c);
        target(ms < 100, QStringLiteral("%1 at 20,000 rows under 100 ms: %2 ms").arg(c).arg(ms, 0, 'f', 1));
    }
    for (const QString &c : commandsAt(200000)) {
        const double ms = resultMs(200000, c);
        target(ms < 1000, QStringLiteral("%1 at 200,000 rows under 1 s: %2 ms").arg(c).arg(ms, 0, 'f', 1));
    }
    if (sizes.contains(20000)) {
        for (const QString &c : commandsAt(200000)) {
            const double small = resultMs(20000, c);
            if (small <= 0)
                continue;
            const double ratio = resultMs(200000, c) / small;
            target(ratio <= 11.0,
                   QStringLiteral("%1: 200k at most 11x the 20k figure: %2x").arg(c).arg(ratio, 0, 'f', 1));
        }
    }
    const double fresh = resultMs(200000, cmdStartFile);
    const double freshBase = resultMs(200000, cmdBaselineFresh);
    if (fresh > 0 && freshBase > 0) {
        target(fresh / freshBase <= 0.5,
               QStringLiteral("Open of 200,000 rows in a fresh process at most 0.5x the bare model's: %1x")
                   .arg(fresh / freshBase, 0, 'f', 2));
    }
    if (openMemory.contains(200000)) {
        const double mem = openMemory.value(200000).retainedPerRow / baseMemory.value(200000).retainedPerRow;
        target(
            mem <= 1.1,
            QStringLiteral("memory per row of an opened 200,000-row table at most 1.1x the bare model's: %1x")
                .arg(mem, 0, 'f', 2));
    }
    // chipdb's CSV diff and merge3 against git's line tools on the same files, at every size run.
    for (int n : sizes) {
        const struct {
            QString command;
            QString yardstick;
            const char *tool;
        } pairs[] = { { QStringLiteral("chipdb diff CSV"), cmdGitDiff, "git diff --no-index" },
                      { cmdMerge3Csv, cmdGitMerge, "git merge-file" } };
        for (const auto &pair : pairs) {
            const double ms = resultMs(n, pair.command);
            const double git = resultMs(n, pair.yardstick);
            if (ms > 0 && git > 0)
                target(ms <= 3 * git,
                       QStringLiteral("%1 at %L2 rows at most 3x %3: %4x")
                           .arg(pair.command)
                           .arg(n)
                           .arg(QLatin1String(pair.tool))
                           .arg(ms / git, 0, 'f', 1));
        }
    }
    const double exit = resultMs(200000, cmdExit);
    if (exit > 0)
        target(exit < 100, QStringLiteral("Exit with 200,000 rows under 100 ms: %1 ms").arg(exit, 0, 'f', 1));
    std::printf("\n%d target(s) met, %d missed\n", met, missed);
    return 0;
}
