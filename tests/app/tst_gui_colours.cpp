// SPDX-License-Identifier: GPL-3.0-or-later
// Type colours after edits and the drop-down column editors, driven through the real window, its
// table view and the editors the view opens.
#include "dialog_helper.h"
#include "table/delegates.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;
using ChipFormat::ColBlockSize;
using ChipFormat::ColEepromPages;
using ChipFormat::ColType;
using ChipFormat::ColVcc;

namespace {

// Expected colours are written out here rather than read from the program, so a changed palette
// shows up as a failing test. White is what a Type cell must get when its text is not exactly one
// of the five listed types.
const QColor kWhite(255, 255, 255);
const QColor kSpiFlash(204, 255, 255);
const QColor k24Eeprom(255, 255, 204);
const QColor k93Eeprom(255, 204, 204);
const QColor k95Eeprom(204, 255, 204);
const QColor k25Eeprom(255, 204, 255);

// The order matters: data rows name an item by its index here, so a pick of 2 means "93_EEPROM"
// and 4 means "95_EEPROM". The lists are also compared whole with what the drop-downs show.
const QStringList kTypeItems = { "SPI_FLASH", "25_EEPROM", "93_EEPROM", "24_EEPROM", "95_EEPROM" };
const QStringList kBlockItems = { "8", "16", "32", "64", "128", "256" };
const QStringList kPagesItems = { "0x00", "0x01", "0x02", "0x04" };
const QStringList kVccItems = { "5.0 V", "3.3 V", "1.8 V" };

// QObject::receivers is protected; a pointer to it taken through a subclass reaches any object.
struct ReceiverCount : QObject {
    // The pointer is named through this subclass to pass the access check, but its type is that of
    // a QObject member, so it can be applied to any object. The signal has to be given as the text
    // that SIGNAL() makes.
    static int of(const QObject *o, const char *signal) { return (o->*(&ReceiverCount::receivers))(signal); }
};

// A plain model that notes every write it is given, even one that changes nothing.
class RecordingModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Noted before the base class runs, because QStandardItemModel drops a write that equals
        // the value already there and no signal would then tell of it.
        writes.append({ index, value, role });
        return QStandardItemModel::setData(index, value, role);
    }
    // The index is a plain one, not persistent, so a note stays valid only as long as the model's
    // rows and columns do not move.
    struct Write {
        QModelIndex index;
        QVariant value;
        int role;
    };
    QVector<Write> writes;
};

// Counts the dataChanged signals that may concern the background. The third argument holds the
// roles; by Qt's convention an empty list means that anything may have changed, so it counts too.
// For example {} and {BackgroundRole} count, {DisplayRole, EditRole} does not.
int backgroundChanges(const QSignalSpy &spy)
{
    int n = 0;
    for (const QList<QVariant> &args : spy) {
        const QVector<int> roles = args.at(2).value<QVector<int>>();
        if (roles.isEmpty() || roles.contains(Qt::BackgroundRole))
            ++n;
    }
    return n;
}

} // namespace

// Most tests open the same six-row file in a window of their own, change a cell through its
// editor, through the model or with the model's signals blocked, and then read the Type colour
// from the model's background role. The window recolours in answer to dataChanged, within the same
// call, so colours are checked without a wait, while editors close through the event loop and are
// waited for. The delegates' commit rule is tested apart, on a plain recording model, and the last
// test checks that opening again adds no second delegate or connection.
class TestColours : public QObject {
    Q_OBJECT

private:
    // Deletes the folder and the file in it when the test object goes, so the path below holds for
    // the whole run.
    QTemporaryDir dir;
    QString sixPath;

    // A cell without a brush gives a default QBrush, whose colour is black. A check for white
    // therefore passes only if the cell was really given a white brush.
    static QColor background(MainWindow &w, int row, int column = ColType)
    {
        return model(w)->index(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    static QString text(MainWindow &w, int row, int column)
    {
        return model(w)->index(row, column).data().toString();
    }
    // Changes a cell's text without telling anyone: the Type colour is left as it was.
    static void setQuietly(MainWindow &w, int row, int column, const QString &t)
    {
        // The block lasts until the end of this function and holds back all the model's signals,
        // so the window's recolouring does not run. Tests use this to make a cell's text and
        // colour disagree, which shows later whether a row was recoloured.
        const QSignalBlocker block(model(w));
        model(w)->item(row, column)->setText(t);
    }

private slots:
    void initTestCase()
    {
        // Lets QSignalSpy store the roles argument of dataChanged; backgroundChanges reads it back
        // as a QVector<int>.
        qRegisterMetaType<QVector<int>>();
        QVERIFY(dir.isValid());
        // Six rows whose types run SPI_FLASH, 25_EEPROM, 93_EEPROM, 24_EEPROM, 95_EEPROM, SPI_FLASH.
        sixPath = writeFile(dir, QStringLiteral("six.Dat"), ChipFormat::encodeDatabase(generatedChips(6)));
        QVERIFY(!sixPath.isEmpty());
    }

    // ---- colouring through the Type editor ----------------------------------------------

    void pickingATypeColoursTheCellAtOnce_data()
    {
        // The first pick must have another colour than the row starts with, and the second another
        // than the first. Row 1 opens as 25_EEPROM, goes to item 0, SPI_FLASH, and from there to
        // item 2, 93_EEPROM, so the second pick starts from a cell that was already recoloured.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("first");
        QTest::addColumn<QColor>("firstColour");
        QTest::addColumn<int>("second");
        QTest::addColumn<QColor>("secondColour");
        QTest::newRow("25_EEPROM to SPI_FLASH to 93_EEPROM") << 1 << 0 << kSpiFlash << 2 << k93Eeprom;
        QTest::newRow("SPI_FLASH to 25_EEPROM to 24_EEPROM") << 0 << 1 << k25Eeprom << 3 << k24Eeprom;
        QTest::newRow("SPI_FLASH to 93_EEPROM to 95_EEPROM") << 5 << 2 << k93Eeprom << 4 << k95Eeprom;
        QTest::newRow("95_EEPROM to 24_EEPROM to SPI_FLASH") << 4 << 3 << k24Eeprom << 0 << kSpiFlash;
        QTest::newRow("93_EEPROM to 95_EEPROM to 25_EEPROM") << 2 << 4 << k95Eeprom << 1 << k25Eeprom;
    }
    void pickingATypeColoursTheCellAtOnce()
    {
        QFETCH(int, row);
        QFETCH(int, first);
        QFETCH(QColor, firstColour);
        QFETCH(int, second);
        QFETCH(QColor, secondColour);
        ActiveTable t;
        QVERIFY(t.open(sixPath));

        const QList<QPair<int, QColor>> picks = { { first, firstColour }, { second, secondColour } };
        for (const auto &pick : picks) {
            // QPointer turns null when the view deletes the editor, which is how the end of the
            // edit is seen below. The cast gives null if the cell opened anything other than a
            // combo box.
            QPointer<QComboBox> combo = qobject_cast<QComboBox *>(startEditing(t.w, row, ColType));
            QVERIFY(combo);
            // Without this a pick that recolours nothing could pass because the colour was right
            // from the start.
            QVERIFY(background(t.w, row) != pick.second);
            combo->setCurrentIndex(pick.first);
            QTest::keyClick(combo, Qt::Key_Return);
            // The commit need not be done when keyClick returns, so this turns the event loop
            // until the text arrives.
            QTRY_COMPARE_WITH_TIMEOUT(text(t.w, row, ColType), kTypeItems.at(pick.first), WaitGuard::Ms);
            // The colour comes with the text, not some turns later.
            const QBrush brush = model(t.w)->index(row, ColType).data(Qt::BackgroundRole).value<QBrush>();
            // The style is checked as well as the colour, because a brush of style NoBrush can
            // hold the right colour and still paint nothing.
            QCOMPARE(brush.style(), Qt::SolidPattern);
            QCOMPARE(brush.color(), pick.second);
            QCOMPARE(brush.color().alpha(), 255);
            // The old editor must be gone before the next pass opens one on the same cell.
            QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
        }
        // Only the Type cell carries a colour.
        for (int c = 1; c < ChipFormat::ColumnCount; ++c)
            QVERIFY2(!model(t.w)->index(row, c).data(Qt::BackgroundRole).isValid(),
                     qPrintable(QString::number(c)));
    }

    void typeTextsGiveTheirColourOrWhite_data()
    {
        // Types match by exact text: another letter case, a blank at either end or a hyphen gives
        // white. Each row number is one whose starting colour differs from the expected one, so
        // SPI_FLASH is tried on row 1, since row 0 has that colour from the file.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("SPI_FLASH") << 1 << "SPI_FLASH" << kSpiFlash;
        QTest::newRow("24_EEPROM") << 0 << "24_EEPROM" << k24Eeprom;
        QTest::newRow("93_EEPROM") << 0 << "93_EEPROM" << k93Eeprom;
        QTest::newRow("95_EEPROM") << 0 << "95_EEPROM" << k95Eeprom;
        QTest::newRow("25_EEPROM") << 0 << "25_EEPROM" << k25Eeprom;
        QTest::newRow("lower case") << 0 << "spi_flash" << kWhite;
        QTest::newRow("mixed case") << 1 << "25_Eeprom" << kWhite;
        QTest::newRow("leading blank") << 0 << " SPI_FLASH" << kWhite;
        QTest::newRow("trailing blank") << 2 << "93_EEPROM " << kWhite;
        QTest::newRow("hyphen") << 0 << "SPI-FLASH" << kWhite;
        QTest::newRow("empty") << 3 << "" << kWhite;
        QTest::newRow("unknown") << 4 << "XX_UNKNOWN" << kWhite;
    }
    void typeTextsGiveTheirColourOrWhite()
    {
        QFETCH(int, row);
        QFETCH(QString, type);
        QFETCH(QColor, colour);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, sixPath));
        QVERIFY(background(w, row) != colour);
        // Written straight to the model, with no editor. The colour is read next without turning
        // the event loop, so it must be set before setData returns.
        QVERIFY(model(w)->setData(model(w)->index(row, ColType), type));
        QCOMPARE(text(w, row, ColType), type);
        const QBrush brush = model(w)->index(row, ColType).data(Qt::BackgroundRole).value<QBrush>();
        QCOMPARE(brush.style(), Qt::SolidPattern);
        QCOMPARE(brush.color(), colour);
        QCOMPARE(brush.color().alpha(), 255);
    }

    // A change colours the rows it names by their own Type texts, whichever row is current.
    void aChangedRowIsColouredNotTheCurrentOne_data()
    {
        // A current row of -1 stands for no current cell, and an empty staleType for none. In
        // "other cell, stale type" row 3 is coloured as 24_EEPROM but quietly says 93_EEPROM;
        // writing "Catalyst" into its column 1 must then colour it as 93_EEPROM, from its own Type
        // text.
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("currentColumn");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("staleType");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("type of another row") << 0 << 0 << 3 << 0 << ""
                                             << "95_EEPROM" << k95Eeprom;
        QTest::newRow("current cell in VCC") << 0 << 12 << 2 << 0 << ""
                                             << "SPI_FLASH" << kSpiFlash;
        QTest::newRow("other cell, stale type") << 0 << 3 << 3 << 1 << "93_EEPROM"
                                                << "Catalyst" << k93Eeprom;
        QTest::newRow("to an unknown type") << 0 << 0 << 4 << 0 << ""
                                            << "eeprom" << kWhite;
        QTest::newRow("no current cell") << -1 << 0 << 4 << 0 << ""
                                         << "25_EEPROM" << k25Eeprom;
        QTest::newRow("no current cell, other cell") << -1 << 0 << 1 << 12 << "24_EEPROM"
                                                     << "3.3 V" << k24Eeprom;
    }
    void aChangedRowIsColouredNotTheCurrentOne()
    {
        QFETCH(int, currentRow);
        QFETCH(int, currentColumn);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, staleType);
        QFETCH(QString, newText);
        QFETCH(QColor, colour);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, sixPath));
        QTableView *v = view(w);
        QStandardItemModel *m = model(w);

        // Row 0 is SPI_FLASH-coloured but now says 25_EEPROM: recolouring it would show.
        setQuietly(w, 0, ColType, QStringLiteral("25_EEPROM"));
        // Used with changes outside the Type column; in the Type column the new text would
        // overwrite it.
        if (!staleType.isEmpty())
            setQuietly(w, row, ColType, staleType);
        // With the current index cleared, code that took the row from the view would get -1 and
        // colour nothing.
        if (currentRow < 0)
            v->selectionModel()->clearCurrentIndex();
        else
            v->setCurrentIndex(m->index(currentRow, currentColumn));
        const QModelIndex current = v->currentIndex();
        // Both the colour and the text must differ beforehand, or the checks after the change
        // would prove nothing.
        QVERIFY(background(w, row) != colour);
        QVERIFY(text(w, row, column) != newText);

        m->item(row, column)->setText(newText);
        QCOMPARE(text(w, row, column), newText);
        QCOMPARE(background(w, row), colour);
        // Row 0 keeps the colour that no longer fits its text, which proves it was passed over
        // even in the data rows where it is the current one.
        QCOMPARE(background(w, 0), kSpiFlash);
        QCOMPARE(v->currentIndex(), current);
    }

    void everyRowOfAChangedRangeIsColoured()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, sixPath));
        QStandardItemModel *m = model(w);
        // The current cell is put outside the range announced below, so colouring by the current
        // row would be seen as a change in row 5.
        view(w)->setCurrentIndex(m->index(5, 0));
        // Each quiet text disagrees with its row's colour: row 1 was 25_EEPROM, row 2 93_EEPROM,
        // row 3 24_EEPROM, row 4 95_EEPROM and row 5 SPI_FLASH. Any row that gets recoloured
        // therefore shows it.
        setQuietly(w, 1, ColType, QStringLiteral("SPI_FLASH"));
        setQuietly(w, 2, ColType, QStringLiteral("24_EEPROM"));
        setQuietly(w, 3, ColType, QStringLiteral("Spi_flash"));
        setQuietly(w, 4, ColType, QStringLiteral("93_EEPROM"));
        setQuietly(w, 5, ColType, QStringLiteral("95_EEPROM"));

        // Sent by hand for rows 1 to 3 and columns 4 to 8. The Type column lies outside these
        // columns, so the rows of the range must count and not its columns.
        emit m->dataChanged(m->index(1, 4), m->index(3, 8));
        QCOMPARE(background(w, 1), kSpiFlash);
        QCOMPARE(background(w, 2), k24Eeprom);
        QCOMPARE(background(w, 3), kWhite);
        // Outside the range, the current row among them, nothing changes.
        QCOMPARE(background(w, 0), kSpiFlash);
        // The text says 93_EEPROM by now; the old colour shows that the range's last row, 3, was
        // the end.
        QCOMPARE(background(w, 4), k95Eeprom);
        QCOMPARE(background(w, 5), kSpiFlash);
    }

    // The recolouring ends its own re-entry: one change, one background change at most.
    void oneChangeRecoloursOnce_data()
    {
        // The last number is how many background changes may follow. It is 0 for "other cell",
        // because the row's Type colour is right already and must not be written again.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("recolourings");
        QTest::newRow("new type") << 0 << 0 << "93_EEPROM" << 1;
        QTest::newRow("unknown type") << 1 << 0 << "25_eeprom" << 1;
        QTest::newRow("other cell") << 2 << 1 << "Atmel" << 0;
        QTest::newRow("other row") << 4 << 0 << "24_EEPROM" << 1;
    }
    void oneChangeRecoloursOnce()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, newText);
        QFETCH(int, recolourings);
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, sixPath));
        QStandardItemModel *m = model(w);
        view(w)->setCurrentIndex(m->index(0, 0));
        // Created after the file is open, so the signals of loading are not counted.
        QSignalSpy spy(m, &QAbstractItemModel::dataChanged);
        m->item(row, column)->setText(newText);
        // The text change is one signal and the new colour, if there is one, a second. More would
        // mean that the recolouring answered its own signal again.
        QVERIFY2(spy.count() <= 2, qPrintable(QString::number(spy.count())));
        QCOMPARE(backgroundChanges(spy), recolourings);
        // What remains is the text change alone. For "new type" that is 2 - 1 = 1, for "other
        // cell" 1 - 0 = 1. This relies on the text change naming its roles, as an empty list would
        // count as a background change.
        QCOMPARE(spy.count() - backgroundChanges(spy), 1);
    }

    // A Type cell may have no item at all, so the recolouring has to cope with a null item: it
    // must not crash on it, make a new one or stop there.
    void aRowWithoutTypeItemIsLeftAlone()
    {
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, sixPath));
        QStandardItemModel *m = model(w);
        // takeItem hands the item over to the caller, who must delete it.
        delete m->takeItem(2, ColType); // reports a change of the cell itself
        QVERIFY(!m->item(2, ColType));
        view(w)->setCurrentIndex(m->index(2, 1));
        // Row 3 comes after the gap in the range below and starts with the wrong colour for its
        // text, so it shows whether the loop went on past row 2.
        setQuietly(w, 3, ColType, QStringLiteral("SPI_FLASH"));

        QVERIFY(m->setData(m->index(2, 1), QStringLiteral("Atmel")));
        m->item(2, 4)->setText(QStringLiteral("1 K"));
        // Covers the whole table, so the row with the gap lies between rows that do have a Type
        // item.
        emit m->dataChanged(m->index(0, 0), m->index(5, 12));
        // QStandardItemModel::setData creates a missing item, so a colour written that way would
        // have filled the gap.
        QVERIFY(!m->item(2, ColType));
        QCOMPARE(text(w, 2, 1), QStringLiteral("Atmel"));
        // The rows after it in the same range are still coloured.
        QCOMPARE(background(w, 3), kSpiFlash);
    }

    // ---- the column editors -------------------------------------------------------------

    void editorOpensShowingTheCellText_data()
    {
        // The last value is the place of the cell's text in the list, or -1 when it is not there
        // letter for letter: "0x02" is item 2, while "0X01" gives -1 because of its capital X.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("current");
        QTest::newRow("type SPI_FLASH") << int(ColType) << "SPI_FLASH" << kTypeItems << 0;
        QTest::newRow("type 95_EEPROM") << int(ColType) << "95_EEPROM" << kTypeItems << 4;
        QTest::newRow("type lower case") << int(ColType) << "93_eeprom" << kTypeItems << -1;
        QTest::newRow("type padded") << int(ColType) << "SPI_FLASH " << kTypeItems << -1;
        QTest::newRow("block 8") << int(ColBlockSize) << "8" << kBlockItems << 0;
        QTest::newRow("block 256") << int(ColBlockSize) << "256" << kBlockItems << 5;
        QTest::newRow("block 512") << int(ColBlockSize) << "512" << kBlockItems << -1;
        QTest::newRow("block 4096") << int(ColBlockSize) << "4096" << kBlockItems << -1;
        QTest::newRow("pages 0x02") << int(ColEepromPages) << "0x02" << kPagesItems << 2;
        QTest::newRow("pages 0x04") << int(ColEepromPages) << "0x04" << kPagesItems << 3;
        QTest::newRow("pages 0x03") << int(ColEepromPages) << "0x03" << kPagesItems << -1;
        QTest::newRow("pages upper-case x") << int(ColEepromPages) << "0X01" << kPagesItems << -1;
        QTest::newRow("vcc 3.3 V") << int(ColVcc) << "3.3 V" << kVccItems << 1;
        QTest::newRow("vcc 1.8 V") << int(ColVcc) << "1.8 V" << kVccItems << 2;
        QTest::newRow("vcc 5.0V") << int(ColVcc) << "5.0V" << kVccItems << -1;
        QTest::newRow("vcc lower-case v") << int(ColVcc) << "5.0 v" << kVccItems << -1;
    }
    void editorOpensShowingTheCellText()
    {
        QFETCH(int, column);
        QFETCH(QString, cellText);
        QFETCH(QStringList, items);
        QFETCH(int, current);
        ActiveTable t;
        QVERIFY(t.open(sixPath));
        const int row = 3;
        // Done before the undo steps are counted, so that a step made by this preparation is not
        // taken for one made by the editor.
        QVERIFY(t.m->setData(t.m->index(row, column), cellText));
        const int steps = t.w.undoStack()->count();

        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(startEditing(t.w, row, column));
        QVERIFY(combo);
        // An unlisted text has no item, so only an editable box can show it, with the index at -1.
        QVERIFY(combo->isEditable());
        // Qt's own completer for editable boxes ignores letter case and could turn a typed
        // "93_eeprom" into the listed item.
        QVERIFY(!combo->completer());
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) {
            shown << combo->itemText(i);
            QVERIFY(!combo->itemData(i, Qt::UserRole).isValid());
        }
        QCOMPARE(shown, items);
        QCOMPARE(combo->currentIndex(), current);
        QCOMPARE(combo->currentText(), cellText);
        // The editor has to cover exactly its cell.
        QCOMPARE(combo->geometry(), view(t.w)->visualRect(t.m->index(row, column)));

        // Committing without a pick leaves the cell as it was, with no step to undo.
        QSignalSpy spy(t.m, &QAbstractItemModel::dataChanged);
        QTest::keyClick(combo, Qt::Key_Return);
        // The signals and undo steps are counted after the editor has gone, so a commit that comes
        // late is still caught.
        QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
        QCOMPARE(text(t.w, row, column), cellText);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(t.w.undoStack()->count(), steps);
    }

    void pickingAnItemWritesIt_data()
    {
        // An item is either set by its index or reached with the Down key from where the editor
        // opened. From "SPI_FLASH", item 0, four presses end at item 4, "95_EEPROM".
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<int>("pick"); // item set by index, or -1
        QTest::addColumn<int>("downKeys"); // then this many presses of Down
        QTest::addColumn<QString>("written");
        QTest::newRow("type by index") << int(ColType) << "SPI_FLASH" << 3 << 0 << "24_EEPROM";
        QTest::newRow("type by keys") << int(ColType) << "SPI_FLASH" << -1 << 4 << "95_EEPROM";
        // An unlisted text opens at index -1, so one press of Down lands on item 0.
        QTest::newRow("type from unlisted by key") << int(ColType) << "spi_flash" << -1 << 1 << "SPI_FLASH";
        QTest::newRow("block by index") << int(ColBlockSize) << "512" << 4 << 0 << "128";
        QTest::newRow("block by keys") << int(ColBlockSize) << "8" << -1 << 3 << "64";
        QTest::newRow("pages by index") << int(ColEepromPages) << "0x03" << 3 << 0 << "0x04";
        QTest::newRow("pages by keys") << int(ColEepromPages) << "0x00" << -1 << 2 << "0x02";
        QTest::newRow("vcc by index") << int(ColVcc) << "3.3 V" << 0 << 0 << "5.0 V";
        QTest::newRow("vcc by keys") << int(ColVcc) << "5.0 V" << -1 << 2 << "1.8 V";
        // Starts at item 1 and presses Down five times; the box stops at its last item, 2, and
        // does not wrap round.
        QTest::newRow("vcc past the end") << int(ColVcc) << "3.3 V" << -1 << 5 << "1.8 V";
    }
    void pickingAnItemWritesIt()
    {
        QFETCH(int, column);
        QFETCH(QString, cellText);
        QFETCH(int, pick);
        QFETCH(int, downKeys);
        QFETCH(QString, written);
        ActiveTable t;
        QVERIFY(t.open(sixPath));
        const int row = 2;
        QVERIFY(t.m->setData(t.m->index(row, column), cellText));

        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(startEditing(t.w, row, column));
        QVERIFY(combo);
        if (pick >= 0)
            combo->setCurrentIndex(pick);
        for (int i = 0; i < downKeys; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        // Checked in the editor first, so a wrong pick is told apart from a wrong commit.
        QCOMPARE(combo->currentText(), written);
        // Picking alone writes nothing.
        QCOMPARE(text(t.w, row, column), cellText);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(text(t.w, row, column), written, WaitGuard::Ms);
        QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
    }

    void escapeWritesNothing_data()
    {
        // Each pick must be another text than the cell's, which the test checks, since otherwise a
        // write could go unnoticed. The unlisted and "0x03" rows also show that such a text comes
        // through an edit unchanged.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<int>("pick");
        QTest::newRow("type") << int(ColType) << "93_EEPROM" << 0;
        QTest::newRow("type unlisted") << int(ColType) << "93_eeprom" << 1;
        QTest::newRow("block") << int(ColBlockSize) << "16" << 5;
        QTest::newRow("pages") << int(ColEepromPages) << "0x03" << 0;
        QTest::newRow("vcc") << int(ColVcc) << "1.8 V" << 1;
    }
    void escapeWritesNothing()
    {
        QFETCH(int, column);
        QFETCH(QString, cellText);
        QFETCH(int, pick);
        ActiveTable t;
        QVERIFY(t.open(sixPath));
        const int row = 1;
        QVERIFY(t.m->setData(t.m->index(row, column), cellText));
        const QColor colourBefore = background(t.w, row);
        const int steps = t.w.undoStack()->count();

        QPointer<QComboBox> combo = qobject_cast<QComboBox *>(startEditing(t.w, row, column));
        QVERIFY(combo);
        // Set up once the editor is open, so it hears just what the pick and Escape cause.
        QSignalSpy spy(t.m, &QAbstractItemModel::dataChanged);
        combo->setCurrentIndex(pick);
        QVERIFY(combo->currentText() != cellText);
        QTest::keyClick(combo, Qt::Key_Escape);
        // Waits for the editor to be deleted before looking, so that a write on closing would be
        // seen as well.
        QTRY_VERIFY_WITH_TIMEOUT(combo.isNull(), WaitGuard::Ms);
        QCOMPARE(text(t.w, row, column), cellText);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(t.w.undoStack()->count(), steps);
        QCOMPARE(background(t.w, row), colourBefore);
    }

    void otherColumnsEditAsText_data()
    {
        // Takes every column except the four with a drop-down, so a new column is tested as plain
        // text until it is left out here.
        QTest::addColumn<int>("column");
        for (int c = 0; c < ChipFormat::ColumnCount; ++c)
            if (c != ColType && c != ColBlockSize && c != ColEepromPages && c != ColVcc)
                QTest::newRow(qPrintable(ChipFormat::columnName(c))) << c;
    }
    void otherColumnsEditAsText()
    {
        QFETCH(int, column);
        ActiveTable t;
        QVERIFY(t.open(sixPath));
        const int row = 4;
        QPointer<QWidget> editor = startEditing(t.w, row, column);
        QVERIFY(editor);
        // The view's editors are children of its viewport, so this also finds a combo box that
        // sits inside another widget.
        QVERIFY(!view(t.w)->viewport()->findChild<QComboBox *>());
        auto *line = qobject_cast<QLineEdit *>(editor);
        // On failure the message names the class of the editor that did open.
        QVERIFY2(line, editor->metaObject()->className());
        QCOMPARE(line->text(), text(t.w, row, column));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(editor.isNull(), WaitGuard::Ms);
    }

    // Tested on a plain model, which takes every write it is given: an editor left as it opened
    // writes nothing at all, a typed text is written once, in its field's form.
    void commitWritesOnlyAChangedText_data()
    {
        // A null typed text leaves the editor alone, which is not the same as typing an empty
        // text. An empty written list expects no write. Typed texts are stored in the field's
        // form, so "8" becomes "0x08" and "3v3" becomes "3.3 V", while "264" is kept although it
        // is not in the list.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<QString>("typed"); // nothing typed when null
        QTest::addColumn<QStringList>("written");
        QTest::newRow("type listed") << int(ColType) << "24_EEPROM" << QString() << QStringList();
        QTest::newRow("type unlisted") << int(ColType) << "24_eeprom" << QString() << QStringList();
        QTest::newRow("type empty") << int(ColType) << "" << QString() << QStringList();
        QTest::newRow("type typed") << int(ColType) << ""
                                    << "95_eeprom" << QStringList { "95_EEPROM" };
        QTest::newRow("block listed") << int(ColBlockSize) << "32" << QString() << QStringList();
        QTest::newRow("block typed") << int(ColBlockSize) << "32"
                                     << "264" << QStringList { "264" };
        QTest::newRow("pages unlisted") << int(ColEepromPages) << "0x03" << QString() << QStringList();
        QTest::newRow("pages typed") << int(ColEepromPages) << "0x03"
                                     << "8" << QStringList { "0x08" };
        QTest::newRow("vcc listed") << int(ColVcc) << "5.0 V" << QString() << QStringList();
        QTest::newRow("vcc typed") << int(ColVcc) << "5.0 V"
                                   << "3v3" << QStringList { "3.3 V" };
    }
    void commitWritesOnlyAChangedText()
    {
        QFETCH(int, column);
        QFETCH(QString, cellText);
        QFETCH(QString, typed);
        QFETCH(QStringList, written);
        // Declared first and so destroyed last: the host widget goes first with the editor, then
        // the model, and the delegate goes with this owner after both.
        QObject owner;
        QAbstractItemDelegate *delegate = nullptr;
        // The last branch takes any remaining column as VCC, so a data row for another column
        // needs a branch of its own.
        if (column == ColType)
            delegate = new chTypeDelegate(&owner);
        else if (column == ColBlockSize)
            delegate = new chBlSizeDelegate(&owner);
        else if (column == ColEepromPages)
            delegate = new chPagesDelegate(&owner);
        else
            delegate = new chVCCDelegate(&owner);
        QCOMPARE(delegate->parent(), &owner);
        RecordingModel m(1, ChipFormat::ColumnCount);
        m.setItem(0, column, new QStandardItem(cellText));
        const QModelIndex index = m.index(0, column);
        QWidget host;
        QStyleOptionViewItem option;
        // An uneven place and size that an editor would not have by default, so a match means that
        // updateEditorGeometry set it.
        option.rect = QRect(7, 11, 93, 21);
        QWidget *editor = delegate->createEditor(&host, option, index);
        auto *combo = qobject_cast<QComboBox *>(editor);
        QVERIFY(combo);
        QCOMPARE(editor->parent(), static_cast<QObject *>(&host));
        delegate->updateEditorGeometry(editor, option, index);
        QCOMPARE(editor->geometry(), option.rect);
        delegate->setEditorData(editor, index);
        QCOMPARE(combo->currentText(), cellText);
        // From here on the list holds only what setModelData writes.
        m.writes.clear();
        if (!typed.isNull())
            combo->setEditText(typed);
        // Called directly, with no view or event loop between, so the writes are complete when it
        // returns.
        delegate->setModelData(editor, &m, index);
        QStringList values;
        for (const RecordingModel::Write &write : m.writes) {
            QCOMPARE(write.index, index);
            QCOMPARE(write.role, int(Qt::EditRole));
            values << write.value.toString();
        }
        // The whole list is compared, so the same text written twice fails as well: two times
        // "0x08" is not one.
        QCOMPARE(values, written);
        QCOMPARE(m.item(0, column)->text(), written.isEmpty() ? cellText : written.last());
    }

    // ---- repeated Open --------------------------------------------------------------------

    void repeatedOpenKeepsOneSetOfEditorsAndOneConnection()
    {
        // Opening a file again in the same window must reuse its delegates and its connection. A
        // second connection would recolour twice for one change, so receivers and signals are
        // counted after one Open and again after three.
        ActiveTable t;
        QVERIFY(t.open(sixPath));
        QTableView *v = view(t.w);
        const char *changed = SIGNAL(dataChanged(QModelIndex, QModelIndex));
        // Counted while no spy is alive, because a QSignalSpy is a receiver of the signal too. The
        // spies below sit in blocks of their own for the same reason: each is gone before the next
        // count.
        const int receiversAfterOne = ReceiverCount::of(t.m, changed);
        // Kept to compare addresses later: the same four objects must still be installed, not new
        // ones of the same class.
        QAbstractItemDelegate *const installed[]
            = { v->itemDelegateForColumn(ColType), v->itemDelegateForColumn(ColBlockSize),
                v->itemDelegateForColumn(ColEepromPages), v->itemDelegateForColumn(ColVcc) };
        v->setCurrentIndex(t.m->index(0, 0));
        int runsAfterOne = 0;
        {
            QSignalSpy spyOne(t.m, &QAbstractItemModel::dataChanged);
            t.m->item(0, ColType)->setText(QStringLiteral("93_EEPROM"));
            runsAfterOne = spyOne.count();
            QCOMPARE(backgroundChanges(spyOne), 1);
        }

        // The model pointer taken at the first Open is used again afterwards, so the test relies
        // on Open refilling that model and not replacing it.
        QVERIFY(open(t.w, t.d, sixPath));
        QVERIFY(open(t.w, t.d, sixPath));
        QCOMPARE(t.w.findChildren<chTypeDelegate *>().size(), 1);
        QCOMPARE(t.w.findChildren<chBlSizeDelegate *>().size(), 1);
        QCOMPARE(t.w.findChildren<chPagesDelegate *>().size(), 1);
        QCOMPARE(t.w.findChildren<chVCCDelegate *>().size(), 1);
        // The four delegates share this base class, so a total of 4 rules out a further one of a
        // kind not named above.
        QCOMPARE(t.w.findChildren<chComboDelegate *>().size(), 4);
        QCOMPARE(v->itemDelegateForColumn(ColType), installed[0]);
        QCOMPARE(v->itemDelegateForColumn(ColBlockSize), installed[1]);
        QCOMPARE(v->itemDelegateForColumn(ColEepromPages), installed[2]);
        QCOMPARE(v->itemDelegateForColumn(ColVcc), installed[3]);
        QVERIFY(qobject_cast<chTypeDelegate *>(installed[0]));
        QVERIFY(qobject_cast<chBlSizeDelegate *>(installed[1]));
        QVERIFY(qobject_cast<chPagesDelegate *>(installed[2]));
        QVERIFY(qobject_cast<chVCCDelegate *>(installed[3]));
        QCOMPARE(ReceiverCount::of(t.m, changed), receiversAfterOne);

        v->setCurrentIndex(t.m->index(0, 0));
        // Opening again has read row 0 back from the file as SPI_FLASH, so the same edit as before
        // is a real change once more.
        QCOMPARE(background(t.w, 0), kSpiFlash);
        {
            QSignalSpy spyThree(t.m, &QAbstractItemModel::dataChanged);
            t.m->item(0, ColType)->setText(QStringLiteral("93_EEPROM"));
            // Each extra connection that recoloured could add signals; the same edit has to cause
            // as many as after the first Open.
            QCOMPARE(spyThree.count(), runsAfterOne);
            QCOMPARE(backgroundChanges(spyThree), 1);
            QCOMPARE(background(t.w, 0), k93Eeprom);
        }

        // The window has exactly one connection, and nothing else recolours.
        QVERIFY(QObject::disconnect(t.m, changed, &t.w, nullptr));
        QCOMPARE(ReceiverCount::of(t.m, changed), receiversAfterOne - 1);
        t.m->item(1, ColType)->setText(QStringLiteral("SPI_FLASH"));
        // Row 1 says SPI_FLASH now but keeps the colour of 25_EEPROM, so neither the delegates nor
        // the model colour a cell by themselves.
        QCOMPARE(background(t.w, 1), k25Eeprom);
    }
};

// Makes a main function with the QApplication that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestColours)
#include "tst_gui_colours.moc"
