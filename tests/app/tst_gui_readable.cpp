// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows to read and to find: the Undo and Redo buttons, text that reads well on
// every cell colour, the problem mark, the Help menu's About and shortcut list.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"
#include "window/translations.h"

#include <QAction>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <QtTest>

#include <cmath>

using namespace TestData;
using namespace ViewHelper;

namespace {

// Relative luminance and contrast ratio as the Web Content Accessibility Guidelines define them.
double luminance(const QColor &c)
{
    // Undoes the sRGB curve for one channel in the range 0 to 1: values up to 0.04045 lie on a
    // straight stretch, larger ones on the power curve. A mid value of 0.5 becomes about 0.214.
    auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    // The three weights add up to 1, so white gives 1 and black gives 0.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

// The lighter colour is divided by the darker, so the order of the arguments does not matter. The
// added 0.05 keeps the divisor above zero for black. The result runs from 1 for equal colours to
// 21 for black against white, which is 1.05 / 0.05.
double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a);
    const double y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// QtTest runs a slot once for each row that the slot of the same name ending in _data has filled
// in. Every test builds a MainWindow of its own, so an edit made for one data row does not reach
// the next. The temporary folder and the installed translations outlive a single test.
class TestReadable : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and removes its folder at the end. Each openRows call uses
    // the same file name in it.
    QTemporaryDir dir;

    // A shown window over one row of each chip type and a sixth row whose JEDEC ID is short.
    bool openRows(MainWindow &w)
    {
        const QString path
            = writeFile(dir, QStringLiteral("types.Dat"), ChipFormat::encodeDatabase(generatedChips(6)));
        // Several tests look cells up by their place on the screen and read pixels there, so the
        // window gets a fixed size before it is shown. A cell outside the viewport would have no
        // pixels in the grab.
        w.resize(1200, 400);
        w.show();
        // The file is opened only after the window is exposed. Callers wrap the result in QVERIFY,
        // so a window that never shows or a file that does not open ends the test there.
        if (!QTest::qWaitForWindowExposed(&w) || !w.openDatabase(path))
            return false;
        // Four hexadecimal digits where the field takes six: this makes row 5, column 3 the
        // problem cell that the data tables below count on.
        w.chipModel()->setTextDirect(5, ChipFormat::ColJedec, QStringLiteral("0xEF40"));
        // Polishing applies the style to the view, so the palette that the tests read next is the
        // one used for drawing.
        view(w)->ensurePolished();
        return true;
    }

    // The colours a cell's text is drawn in and on, as the view draws it when not selected.
    static QPair<QColor, QColor> cellColours(QTableView *v, const QModelIndex &index)
    {
        const QVariant fg = index.data(Qt::ForegroundRole);
        const QVariant bg = index.data(Qt::BackgroundRole);
        // An invalid value means the model gives the cell no colour of its own, and the palette's
        // Text or Base stands in. The text colour comes first in the pair, the ground second.
        return { fg.isValid() ? fg.value<QBrush>().color() : v->palette().color(QPalette::Text),
                 bg.isValid() ? bg.value<QBrush>().color() : v->palette().color(QPalette::Base) };
    }

private slots:
    void undoAndRedoButtonsShowTheDesktopIconOrADrawnOne_data()
    {
        // The first column is the action's object name. The second is the icon's name in the
        // desktop theme and also the file name of the drawn picture in the resources.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("themeName");
        QTest::newRow("undo") << "actionUndo"
                              << "edit-undo";
        QTest::newRow("redo") << "actionRedo"
                              << "edit-redo";
    }
    void undoAndRedoButtonsShowTheDesktopIconOrADrawnOne()
    {
        QFETCH(QString, name);
        QFETCH(QString, themeName);
        MainWindow w;
        QAction *a = action(w, name);
        QVERIFY(w.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->actions().contains(a));
        QVERIFY(!a->icon().isNull());
        // Which branch runs depends on the icon theme of the machine. With a theme icon only the
        // name can be compared, because the picture differs from theme to theme.
        if (QIcon::hasThemeIcon(themeName)) {
            QCOMPARE(a->icon().name(), themeName);
            return;
        }
        const QImage drawn(QStringLiteral(":/img/%1.png").arg(themeName));
        // An image that failed to load has the size 0 by 0, so this also catches a missing
        // resource.
        QCOMPARE(drawn.size(), QSize(32, 32));
        // Images in different formats do not compare as equal, so both sides are brought to one
        // format first. With premultiplied alpha, fully transparent pixels are equal whatever
        // colour was stored in them.
        QCOMPARE(
            a->icon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void moveButtonsNoLongerLookLikeUndoAndRedo()
    {
        MainWindow w;
        // Compares what is drawn, not the icon names, so the same picture under two names is still
        // noticed.
        auto picture = [&](const char *name) {
            return action(w, QLatin1String(name))->icon().pixmap(QSize(32, 32)).toImage();
        };
        QVERIFY(picture("actionMove_up") != picture("actionUndo"));
        QVERIFY(picture("actionMove_down") != picture("actionRedo"));
    }

    void textReadsWellOnEveryCellColour_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("problem");
        const QStringList types = ChipFormat::chipTypes();
        // The first five rows hold one chip type each in the order of chipTypes(), which lets the
        // type at r name row r. Each gives two cases, one as loaded and one turned into a problem.
        for (int r = 0; r < 5; ++r) {
            QTest::addRow("%s", qPrintable(types.at(r))) << r << 0 << false;
            QTest::addRow("%s with a problem", qPrintable(types.at(r))) << r << 0 << true;
        }
        QTest::newRow("plain cell") << 0 << 1 << false;
        // Row 5, column 3 is the short JEDEC ID set in openRows, so this case needs no edit in the
        // test.
        QTest::newRow("plain cell with a problem") << 5 << 3 << true;
    }
    void textReadsWellOnEveryCellColour()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, problem);
        MainWindow w;
        QVERIFY(openRows(w));
        ChipTableModel *m = w.chipModel();
        const QModelIndex index = m->index(row, column);
        if (problem && column == 0) {
            // A Type cell that is not a chip type is white once edited; whatever colour a problem
            // cell stands on, its text must read well, so the type colour is kept here.
            const QBrush typeBrush = m->item(row, 0)->background();
            // The lower-case name, such as spi_flash for SPI_FLASH, is not on the list of types,
            // so the cell becomes a problem. The brush had to be saved before this edit.
            m->setTextDirect(row, 0, m->text(row, 0).toLower());
            // Until the end of this block the model sends no signals, so nothing connected to it
            // reacts to the colour being put back. The colours are read from the model below, not
            // from the screen, so no repaint is needed.
            const QSignalBlocker quiet(m);
            m->item(row, 0)->setBackground(typeBrush);
        }
        // Makes sure the cell is in the state its data row promises. Otherwise a case "with a
        // problem" could pass on a good cell.
        QCOMPARE(m->cellHasProblem(row, column), problem);
        const QPair<QColor, QColor> colours = cellColours(view(w), index);
        const double ratio = contrast(colours.first, colours.second);
        // 4.5:1 is the guidelines' minimum for text of normal size.
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(colours.first.name(), colours.second.name())
                                .arg(ratio, 0, 'f', 2)));
        // The table's own green stays wherever it reads well enough.
        const QColor green = view(w)->palette().color(QPalette::Text);
        // Where the green falls below 4.5:1, any colour that passed the check above will do.
        // Problem cells are left out, as their text may differ from the green.
        if (!problem && contrast(green, colours.second) >= 4.5)
            QCOMPARE(colours.first, green);
    }

    // The current cell reads at 4.5:1 or more, selected or not (as Add line leaves the copy's IC
    // Name, or a Ctrl+click): worked out from the colours painted inside the cell, the text's
    // against the ground's, clear of the frame along its edges.
    void theCurrentCellsTextReadsWell_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("selected");
        const QStringList types = ChipFormat::chipTypes();
        for (int r = 0; r < 5; ++r)
            QTest::addRow("Type cell of %s", qPrintable(types.at(r))) << r << 0 << false;
        // The casts keep the streamed value an int: QtTest checks it against the type given to
        // addColumn.
        QTest::newRow("plain cell") << 2 << int(ChipFormat::ColName) << false;
        QTest::newRow("problem cell") << 5 << int(ChipFormat::ColJedec) << false;
        QTest::newRow("plain cell, selected") << 2 << int(ChipFormat::ColName) << true;
    }
    void theCurrentCellsTextReadsWell()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, selected);
        MainWindow w;
        QVERIFY(openRows(w));
        w.activateWindow();
        // A window that is not active does not hold the keyboard focus, and the frame of the
        // current cell depends on that focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView *v = view(w);
        v->setFocus();
        // The current cell shows once the keyboard was used in the window, as after a Tab.
        w.setAttribute(Qt::WA_KeyboardFocusChange);
        const QModelIndex cell = w.chipModel()->index(row, column);
        const QPoint at = v->visualRect(cell).center();
        // The plain click makes the cell current and selects it. The Ctrl+click on the same spot
        // then takes the selection off and leaves the cell current; the two compares below confirm
        // both.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (!selected)
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(v->currentIndex(), cell);
        QCOMPARE(v->selectionModel()->isSelected(cell), selected);
        const QImage shot = v->viewport()->grab().toImage();
        // Leaves out four pixels along each edge, so the colours of the frame do not enter the
        // count.
        const QRect inside = v->visualRect(cell).adjusted(4, 4, -4, -4);
        QHash<QRgb, int> counts;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ++counts[shot.pixel(x, y)];
        // Finds the most frequent colour, taken as the ground because letters cover less of a cell
        // than the space around them. A colour that was not counted has the value 0, so the first
        // real one replaces the starting value. With 900 pixels of one colour and 40 of another,
        // the first wins.
        QRgb ground = 0;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.value() > counts.value(ground))
                ground = it.key();
        // Looks for the colour furthest in contrast from the ground. Pixels at the edges of
        // letters are blends of text and ground, so the strongest contrast stands for the text
        // itself. The ground against itself gives 1 and is never picked; a cell with no text stays
        // at 1 and fails the check.
        double best = 1;
        QColor text;
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
            const double c = contrast(QColor(it.key()), QColor(ground));
            if (c > best) {
                best = c;
                text = QColor(it.key());
            }
        }
        QVERIFY2(best >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(text.name(), QColor(ground).name())
                                .arg(best, 0, 'f', 2)));
        // The cell shows as the current one all the same: by its frame, which stands out at 3:1.
        const QColor edge = shot.pixelColor(v->visualRect(cell).center().x(), v->visualRect(cell).top() + 1);
        QVERIFY2(contrast(edge, QColor(ground)) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(edge.name(), QColor(ground).name())));
    }

    void selectedTextReadsWell()
    {
        MainWindow w;
        QVERIFY(openRows(w));
        const QPalette p = view(w)->palette();
        const double ratio = contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight));
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
        // Pins the selection colour as well, since a ratio alone would let another pair through.
        // On this green, black text reaches about 12.6:1 and white only about 1.7:1.
        QCOMPARE(p.color(QPalette::Highlight), QColor(0x8E, 0xDE, 0x21));
    }

    // The mark is read from the drawn view: a problem cell's top right corner takes the mark's
    // colour, selected or not, and stands out from the cell's own background.
    void problemCellsCarryAMarkThatShowsOnTheSelectionToo_data()
    {
        // Column 3 is the JEDEC ID and column 11 the EEPROM pages. The good cells, selected and
        // not, show that the mark comes from the problem and not from the selection.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("marked");
        QTest::newRow("problem cell") << 5 << 3 << false << true;
        QTest::newRow("problem cell selected") << 5 << 3 << true << true;
        QTest::newRow("problem in a drop-down column") << 5 << 11 << false << true;
        QTest::newRow("problem in a drop-down column selected") << 5 << 11 << true << true;
        QTest::newRow("good cell") << 4 << 3 << false << false;
        QTest::newRow("good cell selected") << 4 << 3 << true << false;
        QTest::newRow("good Type cell") << 2 << 0 << false << false;
    }
    void problemCellsCarryAMarkThatShowsOnTheSelectionToo()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, selected);
        QFETCH(bool, marked);
        MainWindow w;
        QVERIFY(openRows(w));
        ChipTableModel *m = w.chipModel();
        // The EEPROM pages list holds 0x04, not a bare 4, so this value makes the cell a problem.
        // The compare below confirms it.
        if (column == 11)
            m->setTextDirect(row, column, QStringLiteral("4"));
        QCOMPARE(m->cellHasProblem(row, column), marked);
        QTableView *v = view(w);
        // Without a current cell no frame is drawn over the corner pixels sampled below. Clearing
        // the selection leaves only the state that the data row asks for.
        v->setCurrentIndex(QModelIndex());
        v->clearSelection();
        // Selecting through the selection model does not make the cell current, unlike a click.
        if (selected)
            v->selectionModel()->select(m->index(row, column), QItemSelectionModel::Select);
        const QRect cell = v->visualRect(m->index(row, column));
        const QImage shot = v->viewport()->grab().toImage();
        // Both samples lie one pixel inside the cell: the top right, where the mark is, and the
        // bottom left, which shows the plain ground.
        const QColor corner = shot.pixelColor(cell.right() - 1, cell.top() + 1);
        const QColor ground = shot.pixelColor(cell.left() + 1, cell.bottom() - 1);
        // Without a mark, the two opposite corners must have exactly the same colour.
        if (!marked) {
            QCOMPARE(corner, ground);
            return;
        }
        QVERIFY(corner != ground);
        // Non-text marks need 3:1 against what they stand on.
        QVERIFY2(contrast(corner, ground) >= 3.0,
                 qPrintable(QStringLiteral("%1 on %2").arg(corner.name(), ground.name())));
        // Shows that the selection was really painted, so the contrast above was measured against
        // the highlight.
        if (selected)
            QCOMPARE(ground, v->palette().color(QPalette::Highlight));
    }

    void columnHeadersSayWhatTheirFieldHolds_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("says");
        // The line break at the end of the list texts pins the whole list: a value added after the
        // last one would make the case fail.
        QTest::newRow("Type") << 0 << "List: SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM\n";
        QTest::newRow("Manufacture") << 1 << "at most 32 bytes, without a comma";
        QTest::newRow("IC Name") << 2 << "together take at most 47 bytes";
        QTest::newRow("JEDEC ID") << 3 << "six hexadecimal digits";
        QTest::newRow("Size") << 4 << "B (bytes), K (1024 bytes) or M (1048576 bytes)";
        QTest::newRow("Block size") << 5 << "from 0 to 65535.\nList: 8, 16, 32, 64, 128, 256\n";
        QTest::newRow("Type HEX") << 6 << "passed to the programmer as it is";
        QTest::newRow("Algorithm") << 7 << "passed to the programmer as it is";
        QTest::newRow("Delay") << 8 << "from 0 to 65535";
        QTest::newRow("Extend") << 9 << "passed to the programmer as it is";
        QTest::newRow("EEPROM") << 10 << "passed to the programmer as it is";
        QTest::newRow("EEPROM pages") << 11 << "List: 0x00, 0x01, 0x02, 0x04\n";
        QTest::newRow("VCC") << 12 << "List: 5.0 V, 3.3 V, 1.8 V\n";
    }
    // The tip is read where a user sees it, over the header section; its example is a value the
    // field takes without a problem mark.
    void columnHeadersSayWhatTheirFieldHolds()
    {
        QFETCH(int, column);
        QFETCH(QString, says);
        MainWindow w;
        QVERIFY(openRows(w));
        QHeaderView *header = view(w)->horizontalHeader();
        // The middle of the section in the viewport's own coordinates, which take any sideways
        // scrolling into account.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        // Item views answer tool tip events that reach their viewport, so the event is sent there,
        // with the same point in local and in screen coordinates. No mouse movement or hover delay
        // is involved.
        QHelpEvent help(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
        QApplication::sendEvent(header->viewport(), &help);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), WaitGuard::Ms);
        const QString tip = QToolTip::text();
        // The text is taken while the tip shows; hiding it comes after, so that it does not stay
        // up for the next row.
        QToolTip::hideText();
        QVERIFY2(tip.contains(says), qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("Form: ")), qPrintable(tip));
        // indexOf gives -1 when the word is missing, and the check also refuses a tip that starts
        // with its example.
        const int example = tip.indexOf(QStringLiteral("Example: "));
        QVERIFY2(example > 0, qPrintable(tip));
        ChipTableModel *m = w.chipModel();
        // "Example: " is 9 characters long, and everything after it is put into row 0. The example
        // must therefore be the last thing in the tip: a tip ending in "Example: 0x04" gives 0x04.
        m->setTextDirect(0, column, tip.mid(example + 9).trimmed());
        QVERIFY2(!m->cellHasProblem(0, column), qPrintable(tip.mid(example)));
    }

    void aboutNamesTheProgramItsVersionQtAndTheLicence()
    {
        MainWindow w;
        w.show();
        Dialogs d;
        // The answer is set up before the action is triggered, so it is ready by the time the
        // message box opens.
        d.press(QMessageBox::Ok);
        action(w, QStringLiteral("actionAbout"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.first().title, QStringLiteral("About Chip Editor"));
        const QString text = d.seen.first().text;
        // Accepts any version of three numbers, such as 1.2.3, so a new release needs no change
        // here.
        QVERIFY2(QRegularExpression(QStringLiteral("Chip Editor \\d+\\.\\d+\\.\\d+")).match(text).hasMatch(),
                 qPrintable(text));
        // qVersion() is the version of the Qt library in use at run time, which can differ from
        // the one built against.
        QVERIFY2(text.contains(QStringLiteral("Qt ") + QLatin1String(qVersion())), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Licence: GNU General Public License")), qPrintable(text));
    }

    // Every key of the list shows whole, and so does the column's header, in either language.
    void keyboardShortcutsShowTheirKeysWhole_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("English") << false;
        QTest::newRow("Russian") << true;
    }
    void keyboardShortcutsShowTheirKeysWhole()
    {
        QFETCH(bool, russian);
        // The result must be true for Russian and false for the C locale, which leaves the texts
        // in English. This comes before the window is built, so its texts are made in the chosen
        // language.
        QCOMPARE(installTranslations(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c()),
                 russian);
        MainWindow w;
        w.show();
        action(w, QStringLiteral("actionKeyboard_shortcuts"))->trigger();
        // The dialog is looked up as soon as trigger() returns, so this works only while the
        // action opens it without waiting for it to be closed.
        auto *dialog = w.findChild<QDialog *>(QStringLiteral("shortcutsDialog"));
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("shortcutList"));
        QHeaderView *header = list->header();
        // sizeHintForColumn is protected in QTreeView but public in QAbstractItemView, so it is
        // called through a pointer to the base class.
        const QAbstractItemView *items = list;
        // The keys stand in the last column, so its index is one less than the count.
        const int keys = list->columnCount() - 1;
        QCOMPARE(list->headerItem()->text(keys),
                 russian ? QStringLiteral("Сочетание клавиш") : QStringLiteral("Shortcut"));
        // The column is as wide as its widest key and its header need, and ends inside the list.
        QVERIFY2(header->sectionSize(keys) >= items->sizeHintForColumn(keys),
                 qPrintable(QStringLiteral("%1 < %2")
                                .arg(header->sectionSize(keys))
                                .arg(items->sizeHintForColumn(keys))));
        QVERIFY2(
            header->sectionSize(keys) >= header->sectionSizeHint(keys),
            qPrintable(
                QStringLiteral("%1 < %2").arg(header->sectionSize(keys)).arg(header->sectionSizeHint(keys))));
        // Where the column starts plus its width must not pass the viewport's right edge, or the
        // keys would be cut off until the list is scrolled.
        QVERIFY2(header->sectionViewportPosition(keys) + header->sectionSize(keys)
                     <= list->viewport()->width(),
                 qPrintable(QStringLiteral("ends at %1 of %2")
                                .arg(header->sectionViewportPosition(keys) + header->sectionSize(keys))
                                .arg(list->viewport()->width())));
        dialog->close();
        // Translations hold for the whole application, and the next test looks its rows up by
        // their English names, so the language is put back.
        installTranslations(QLocale::c());
    }

    // Checks the list both ways: each action with a shortcut and each fixed key must be in it, and
    // the row count then shows that nothing else is.
    void keyboardShortcutsListEveryActionThatHasOne()
    {
        MainWindow w;
        w.show();
        // Opens the dialog, reads its rows into a map from name to keys, and closes it, so it can
        // be called again after a change. If the dialog or its list is missing the map is empty,
        // and the first compare on it fails.
        auto listed = [&] {
            action(w, QStringLiteral("actionKeyboard_shortcuts"))->trigger();
            auto *dialog = w.findChild<QDialog *>(QStringLiteral("shortcutsDialog"));
            auto *list = dialog ? dialog->findChild<QTreeWidget *>(QStringLiteral("shortcutList")) : nullptr;
            QMap<QString, QString> rows;
            if (!list || !dialog->isVisible())
                return rows;
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *item = list->topLevelItem(i);
                // The keys of the table and the bars are listed by where they work.
                const QString where = item->text(0);
                // Commands are stored under their name alone, the other rows with their place in
                // front. "Close the bar" occurs for both the Find bar and the Replace bar, and
                // without the place the second would overwrite the first.
                const bool command
                    = !where.startsWith(QLatin1String("Table")) && !where.endsWith(QLatin1String(" bar"));
                rows.insert(command ? item->text(1) : where + QStringLiteral(": ") + item->text(1),
                            item->text(2));
            }
            dialog->close();
            return rows;
        };
        QMap<QString, QString> rows = listed();
        // Expected keys are written in the platform's native form, as standard keys such as Open
        // and Undo can differ between systems.
        QCOMPARE(rows.value(QStringLiteral("Open")),
                 QKeySequence(QKeySequence::Open).toString(QKeySequence::NativeText));
        QCOMPARE(rows.value(QStringLiteral("Move down")),
                 QKeySequence(QStringLiteral("Ctrl+Down")).toString(QKeySequence::NativeText));
        QCOMPARE(rows.value(QStringLiteral("Undo")),
                 QKeySequence(QKeySequence::Undo).toString(QKeySequence::NativeText));
        int withShortcut = 0;
        for (const QAction *a : w.findChildren<QAction *>()) {
            // An action that opens a menu is not a command of its own and is not counted.
            if (a->shortcut().isEmpty() || a->menu())
                continue;
            ++withShortcut;
            QString text = a->text();
            // Removes each ampersand that is not followed by another, which drops the mnemonic
            // mark and turns a doubled one into a single: "&Open" becomes "Open" and "A && B"
            // becomes "A & B".
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            QVERIFY2(rows.contains(text), qPrintable(a->objectName()));
        }
        // Every key that does something is listed, the table's and the bars' too.
        const QMap<QString, QString> keys {
            { "Table: Edit the current cell", "F2" },
            { "Table: Store the edited text and edit the next cell", "Tab" },
            { "Table: Store the edited text", "Return" },
            { "Table: Leave the cell as it was", "Esc" },
            { "Table: Open the list of a Type, Block size, EEPROM pages or VCC cell", "Alt+Down" },
            { "Table: Select every cell",
              QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText) },
            { "Find bar: Next match", "Return" },
            { "Find bar: Previous match", "Shift+Return" },
            { "Find bar: Close the bar", "Esc" },
            { "Replace bar: Replace in the current cell and go to the next match", "Return" },
            { "Replace bar: Replace all", "Ctrl+Return" },
            { "Replace bar: Close the bar", "Esc" },
        };
        for (auto it = keys.begin(); it != keys.end(); ++it)
            QCOMPARE(rows.value(it.key()), it.value());
        // With 20 such actions and the 12 fixed keys, the list must hold 32 rows. Two actions with
        // the same text would share one entry in the map and make the count fall short.
        QCOMPARE(rows.size(), withShortcut + keys.size());
        // A shortcut given later shows the next time the list opens.
        QVERIFY(!rows.contains(QStringLiteral("Keyboard shortcuts")));
        // The action that opens the list had no shortcut until now, which is why it was absent
        // above. Giving it one shows that the rows are gathered anew at each opening.
        action(w, QStringLiteral("actionKeyboard_shortcuts"))
            ->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+K")));
        rows = listed();
        QCOMPARE(rows.value(QStringLiteral("Keyboard shortcuts")),
                 QKeySequence(QStringLiteral("Ctrl+Alt+K")).toString(QKeySequence::NativeText));
    }
};

// Supplies main() with the application object that widgets need and runs the slots. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReadable)
#include "tst_gui_readable.moc"
