// SPDX-License-Identifier: GPL-3.0-or-later
// The editor without a mouse: every menu item is reached through Alt and its mnemonic, every
// shortcut is its command's alone, and rows and columns are selected, added, filled in and saved
// through key events only.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

// The letter after the one mnemonic marker of a text ("&&" is a plain "&"); empty without one.
QString mnemonic(const QString &text)
{
    QString found;
    int markers = 0;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        ++markers;
        found = text.at(i + 1).toUpper();
    }
    return markers == 1 ? found : QString();
}

Qt::Key keyOf(const QString &letter)
{
    return Qt::Key(letter.at(0).toUpper().unicode());
}

// Types text as a person does: every key goes to the widget that has the focus at that moment (the
// first one to the table starts the cell's editor, the rest go to the editor).
void typeText(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

QList<QAction *> items(QMenu *menu)
{
    QList<QAction *> list;
    for (QAction *a : menu->actions()) {
        if (!a->isSeparator() && a->isVisible())
            list << a;
    }
    return list;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString dbPath;

    static QMenuBar *menuBar(MainWindow &w) { return w.findChild<QMenuBar *>(QStringLiteral("menuBar")); }
    static QList<QMenu *> menus(MainWindow &w)
    {
        QList<QMenu *> list;
        for (QAction *a : menuBar(w)->actions()) {
            if (a->menu())
                list << a->menu();
        }
        return list;
    }

    // A window with a table, every command enabled, shown and active with the table focused.
    bool ready(MainWindow &w)
    {
        if (!w.openDatabase(dbPath))
            return false;
        ChipTableModel *m = w.chipModel();
        m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("one"));
        m->setData(m->index(0, ChipFormat::ColName), QStringLiteral("two"));
        w.undoStack()->undo(); // something to undo and something to redo
        w.undoStack()->setClean(); // and nothing to ask about
        return showActive(w);
    }

    // Presses Ctrl and the key on the table, and gives the file dialog it brings up this name;
    // true when every dialog came as queued.
    static bool pressCtrlWritingTo(QTableView *v, Qt::Key key, Dialogs &d, const QString &out)
    {
        d.acceptFile(out);
        QTest::keyClick(v, key, Qt::ControlModifier);
        return d.allAnswered() && d.unexpected == 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        dbPath = writeFile(dir, QStringLiteral("keys.Dat"), ChipFormat::encodeDatabase(generatedChips(6)));
        QVERIFY(!dbPath.isEmpty());
    }
    void init() { TestSettings::clear(); }

    void everyMenuAndItemHasAMnemonicOfItsOwn()
    {
        MainWindow w;
        QVERIFY(w.openDatabase(dbPath)); // a recent file, so that its entry is listed too
        QStringList titles;
        QList<QMenu *> pending = menus(w);
        QVERIFY(pending.size() >= 2);
        for (QMenu *menu : pending)
            titles << mnemonic(menu->title());
        QCOMPARE(titles.mid(0, 2), QStringList({ "F", "E" }));
        QCOMPARE(titles.removeDuplicates(), 0);
        while (!pending.isEmpty()) {
            QMenu *menu = pending.takeFirst();
            QStringList letters;
            for (QAction *a : items(menu)) {
                const QString letter = mnemonic(a->text());
                QVERIFY2(!letter.isEmpty(), qPrintable(menu->title() + QStringLiteral(": ") + a->text()));
                QVERIFY2(!letters.contains(letter),
                         qPrintable(menu->title() + QStringLiteral(": ") + a->text()
                                    + QStringLiteral(" repeats ") + letter));
                letters << letter;
                if (a->menu())
                    pending << a->menu();
            }
        }
    }

    void noTwoCommandsShareAShortcut()
    {
        MainWindow w;
        QHash<QKeySequence, QString> owners;
        auto claim = [&](const QKeySequence &key, const QString &who) {
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + QStringLiteral(": ") + owners.value(key)
                                + QStringLiteral(" and ") + who));
            owners.insert(key, who);
        };
        for (QAction *a : w.findChildren<QAction *>()) {
            for (const QKeySequence &key : a->shortcuts())
                claim(key, a->objectName());
        }
        for (QShortcut *s : w.findChildren<QShortcut *>())
            claim(s->key(), QStringLiteral("a shortcut of the window"));
        QVERIFY(owners.contains(QKeySequence(QStringLiteral("Ctrl+E"))));
        QVERIFY(owners.contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
        QCOMPARE(owners.value(QKeySequence(QStringLiteral("Shift+Space"))),
                 QStringLiteral("actionSelect_rows"));
        QCOMPARE(owners.value(QKeySequence(QStringLiteral("Ctrl+Space"))),
                 QStringLiteral("actionSelect_column"));
        QCOMPARE(owners.value(QKeySequence(QKeySequence::New)), QStringLiteral("actionNew"));
        QCOMPARE(owners.value(QKeySequence(QStringLiteral("Ctrl+Ins"))),
                 QStringLiteral("actionInsert_empty_row"));
    }

    // Alt and the menu's letter open it, the item's letter runs the item: for every item of every
    // menu, submenus included. The commands themselves are cut off from the window here (their
    // own tests run them), so that only the way to them is tested.
    void everyMenuItemIsReachedByKeys()
    {
        MainWindow w;
        QVERIFY(ready(w));
        QTableView *v = view(w);
        Dialogs d; // fails a dialog that a command cut off from the window would still show
        QStringList reached;
        std::function<void(QMenu *, const QList<Qt::Key> &)> walk
            = [&](QMenu *menu, const QList<Qt::Key> &path) {
                  for (QAction *a : items(menu)) {
                      const Qt::Key key = keyOf(mnemonic(a->text()));
                      if (a->menu()) {
                          walk(a->menu(), path + QList<Qt::Key> { key });
                          continue;
                      }
                      const QString what = menu->title() + QStringLiteral(" > ") + a->text();
                      QVERIFY2(a->isEnabled(), qPrintable(what));
                      QObject::disconnect(a, &QAction::triggered, &w, nullptr);
                      QObject::disconnect(a, &QAction::triggered, w.undoStack(), nullptr);
                      QSignalSpy triggered(a, &QAction::triggered);
                      // The offscreen platform at times hands the activation to a menu that has
                      // just closed; a desktop gives it back to the window, as xcb does.
                      if (QApplication::activeWindow() != &w) {
                          QApplication::setActiveWindow(&w);
                          v->setFocus();
                      }
                      QTest::keyClick(v, path.first(), Qt::AltModifier);
                      QMenu *open = qobject_cast<QMenu *>(menuBar(w)->actions().at(0)->menu());
                      for (int i = 1; i <= path.size(); ++i) {
                          QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activePopupWidget(), qPrintable(what),
                                                    WaitGuard::Ms);
                          open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                          QVERIFY2(open, qPrintable(what));
                          QTest::keyClick(open, i < path.size() ? path.at(i) : key);
                      }
                      QTRY_COMPARE_WITH_TIMEOUT(triggered.count(), 1, WaitGuard::Ms);
                      QTRY_VERIFY2_WITH_TIMEOUT(!QApplication::activePopupWidget(), qPrintable(what),
                                                WaitGuard::Ms);
                      reached << a->objectName();
                  }
              };
        for (QMenu *menu : w.findChildren<QMenu *>())
            QObject::disconnect(menu, &QMenu::triggered, &w, nullptr);
        for (QMenu *menu : menus(w))
            walk(menu, { keyOf(mnemonic(menu->title())) });
        for (const char *name :
             { "actionNew", "actionOpen", "actionRecent_file_1", "actionClear_recent_files", "actionExit",
               "actionInsert_empty_row", "actionExport_to_CSV", "actionSelect_rows", "actionSelect_column",
               "actionUndo", "actionRedo", "actionNext_problem" })
            QVERIFY2(reached.contains(QLatin1String(name)), name);
        QVERIFY(reached.size() >= 22);
    }

    // Every shortcut of every command, pressed on the table.
    void everyShortcutRunsItsCommand()
    {
        MainWindow w;
        QVERIFY(ready(w));
        QTableView *v = view(w);
        Dialogs d; // fails a dialog that a command cut off from the window would still show
        int pressed = 0;
        for (QAction *a : w.findChildren<QAction *>()) {
            if (a->shortcuts().isEmpty())
                continue;
            QObject::disconnect(a, &QAction::triggered, &w, nullptr);
            QObject::disconnect(a, &QAction::triggered, w.undoStack(), nullptr);
            QSignalSpy triggered(a, &QAction::triggered);
            for (const QKeySequence &key : a->shortcuts()) {
                QTest::keySequence(v, key);
                ++pressed;
            }
            QVERIFY2(triggered.count() == a->shortcuts().size(), qPrintable(a->objectName()));
        }
        QVERIFY(pressed >= 18);
    }

    void shiftSpaceSelectsRowsAndCtrlSpaceColumns_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QVector<int>>("rows");
        QTest::addColumn<QVector<int>>("columns");
        QTest::newRow("Shift+Space") << int(Qt::ShiftModifier) << QVector<int> { 1, 2, 4 } << QVector<int> {};
        QTest::newRow("Ctrl+Space") << int(Qt::ControlModifier) << QVector<int> {}
                                    << QVector<int> { 2, 3, 4, 7 };
    }
    void shiftSpaceSelectsRowsAndCtrlSpaceColumns()
    {
        QFETCH(int, modifier);
        QFETCH(QVector<int>, rows);
        QFETCH(QVector<int>, columns);
        MainWindow w;
        QVERIFY(ready(w));
        QTableView *v = view(w);
        ChipTableModel *m = w.chipModel();
        const int steps = w.undoStack()->count();
        const QString text = m->text(4, 7);
        // A block of cells, then one more cell with Ctrl as a person picks them.
        v->selectionModel()->select(QItemSelection(m->index(1, 2), m->index(2, 4)),
                                    QItemSelectionModel::ClearAndSelect);
        v->selectionModel()->setCurrentIndex(m->index(4, 7), QItemSelectionModel::Select);

        QTest::keyClick(v, Qt::Key_Space, Qt::KeyboardModifiers(modifier));
        QCOMPARE(w.wholeSelectedRows(), rows);
        QVector<int> selectedColumns;
        for (const QModelIndex &i : v->selectionModel()->selectedColumns())
            selectedColumns << i.column();
        std::sort(selectedColumns.begin(), selectedColumns.end());
        QCOMPARE(selectedColumns, columns);
        // The cell keeps its text and the cursor its place.
        QCOMPARE(m->text(4, 7), text);
        QCOMPARE(v->currentIndex(), m->index(4, 7));
        QCOMPARE(w.undoStack()->count(), steps);
        QVERIFY(!v->indexWidget(m->index(4, 7)));
    }

    void ctrlYRedoes()
    {
        MainWindow w;
        QVERIFY(ready(w));
        QTableView *v = view(w);
        ChipTableModel *m = w.chipModel();
        QCOMPARE(m->text(0, ChipFormat::ColName), QStringLiteral("one"));
        QTest::keyClick(v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m->text(0, ChipFormat::ColName), QStringLiteral("two"));
        QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m->text(0, ChipFormat::ColName), QStringLiteral("one"));
    }

    void ctrlEExportsTheSelectedRows()
    {
        MainWindow w;
        QVERIFY(ready(w));
        QTableView *v = view(w);
        v->selectionModel()->setCurrentIndex(w.chipModel()->index(2, 3), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(v, Qt::Key_Space, Qt::ShiftModifier);
        QCOMPARE(w.wholeSelectedRows(), QVector<int> { 2 });
        Dialogs d;
        const QString out = dir.filePath(QStringLiteral("picked"));
        QVERIFY(pressCtrlWritingTo(v, Qt::Key_E, d, out));
        QCOMPARE(d.seen.first().filters.first(), QStringLiteral("CSV files (*.csv)"));
        const QByteArray written = readFile(out + QStringLiteral(".csv"));
        QCOMPARE(written.count('\n'), 2);
        QVERIFY(written.contains(w.chipModel()->text(2, ChipFormat::ColName).toUtf8()));
    }

    // New, a row, its names typed in, Save: all from the keyboard, starting before any Open.
    void aChipListIsStartedWithTheKeyboardAlone()
    {
        MainWindow w;
        QVERIFY(showActive(w));
        QTableView *v = view(w);
        QTest::keyClick(v, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(v->model());
        QTest::keyClick(v, Qt::Key_Insert, Qt::ControlModifier);
        ChipTableModel *m = w.chipModel();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(v->currentIndex(), m->index(0, ChipFormat::ColName));
        typeText(QStringLiteral("W25Q80"));
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != v);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m->text(0, ChipFormat::ColName), QStringLiteral("W25Q80"), WaitGuard::Ms);
        QTest::keyClick(v, Qt::Key_Left);
        typeText(QStringLiteral("Winbond"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m->text(0, ChipFormat::ColManuf), QStringLiteral("Winbond"), WaitGuard::Ms);

        Dialogs d;
        const QString out = dir.filePath(QStringLiteral("typed"));
        QVERIFY(pressCtrlWritingTo(v, Qt::Key_S, d, out));
        const QVector<chip_data> saved = ChipFormat::decodeDatabase(readFile(out + QStringLiteral(".Dat")));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.first().chipManuf, QStringLiteral("Winbond"));
        QCOMPARE(saved.first().chipName, QStringLiteral("W25Q80"));
        QCOMPARE(saved.first().chipVCC, QStringLiteral("3.3 V"));
        QCOMPARE(w.windowTitle(), QStringLiteral("typed.Dat[*]"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_gui_keyboard.moc"
