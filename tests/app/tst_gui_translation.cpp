// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language follows the locale: Russian menus, messages and Qt's own buttons on a
// Russian desktop, the texts as written on a C or English one.
#include "dialog_helper.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"
#include "window/translations.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

namespace {

// Every menu title, action text and action tool tip of a window, by object name.
QMap<QString, QString> windowTexts(const MainWindow &w)
{
    // Keyed by object name rather than by text, so the same entry can be looked up in two
    // languages. QMap keeps its keys sorted, so comparing two of these maps does not depend on the
    // order in which findChildren() returns the objects.
    QMap<QString, QString> texts;
    // findChildren() searches recursively, so submenus are included as well. Unnamed menus are
    // left out because they would all land on the one empty key and overwrite each other.
    for (const QMenu *menu : w.findChildren<QMenu *>())
        if (!menu->objectName().isEmpty())
            texts.insert(menu->objectName(), menu->title());
    for (const QAction *a : w.findChildren<QAction *>()) {
        if (a->objectName().isEmpty() || a->isSeparator())
            continue;
        texts.insert(a->objectName(), a->text());
        // The suffix gives the tool tip a key of its own beside the text: "actionOpen" and
        // "actionOpen tip". An action without a tool tip of its own returns one that Qt derives
        // from its text.
        texts.insert(a->objectName() + QStringLiteral(" tip"), a->toolTip());
    }
    return texts;
}

// The mnemonic letter of a menu text, or a null character.
QChar mnemonic(const QString &text)
{
    // The bound i + 1 keeps the look at the next character inside the string, so an empty text or
    // a lone trailing ampersand yields the null character. "&File" gives 'f'.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        // Lower case makes "&Save" and "&sort" count as the same letter, as they do on the
        // keyboard.
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toLower();
        // A doubled ampersand is a literal one, so both halves are skipped. In "Save && &Exit" the
        // pair at 5 and 6 is passed over and the ampersand at 8 gives 'e'.
        ++i;
    }
    return QChar();
}

} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase() once before them and
// cleanup() after each test function and each data row. The translations belong to the whole
// application, so each test sets its language first and only then creates its window, and no test
// relies on a window being retranslated while it is open.
class TestTranslation : public QObject {
    Q_OBJECT

private:
    // Filled once in initTestCase() and only read afterwards, as the baseline for both languages.
    QMap<QString, QString> written; // the texts with no translation installed
    // Shared by the tests that need a database on disk. Each writes its own two.Dat before using
    // it, and the directory is removed with the test object.
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // This has to happen before any test installs a translation, or the baseline would hold
        // translated texts.
        MainWindow w;
        written = windowTexts(w);
        // Guards against a nearly empty baseline, with which the later comparisons would prove
        // little. A failure here stops the test functions from running.
        QVERIFY(written.size() > 40);
    }
    // Runs after a failed test too, so a Russian translation cannot leak into the next one.
    void cleanup() { installTranslations(QLocale::c()); }

    void cAndEnglishLocalesShowTheTextsAsWritten_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("English, United Kingdom") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
    void cAndEnglishLocalesShowTheTextsAsWritten()
    {
        QFETCH(QLocale, locale);
        // Russian goes in first so that the next call has something to remove. Starting from a
        // clean state, the test would pass even if the old translation stayed installed.
        installTranslations(QLocale(QLocale::Russian, QLocale::Russia));
        // The result tells whether a translation is now in use, so false is the expected answer
        // for these locales.
        QVERIFY(!installTranslations(locale));
        MainWindow w;
        QCOMPARE(windowTexts(w), written);
        // The baseline comes from the same program, so equality alone would not notice a wrong
        // text in both maps. These literals pin a menu, an action and a tool tip.
        QCOMPARE(written.value(QStringLiteral("menuFile")), QStringLiteral("&File"));
        QCOMPARE(written.value(QStringLiteral("actionOpen")), QStringLiteral("&Open"));
        QCOMPARE(written.value(QStringLiteral("actionDelete_string tip")),
                 QStringLiteral("Delete selected lines"));
        // The button box is a temporary that lives until the end of the whole comparison, so the
        // button pointer is still valid when text() is called.
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
                 QStringLiteral("Cancel"));
    }

    void russianLocaleShowsRussianMenus()
    {
        QVERIFY(installTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
        MainWindow w;
        const QMap<QString, QString> shown = windowTexts(w);
        QCOMPARE(shown.value(QStringLiteral("menuFile")), QStringLiteral("&Файл"));
        QCOMPARE(shown.value(QStringLiteral("menuEdit")), QStringLiteral("&Правка"));
        QCOMPARE(shown.value(QStringLiteral("menuHelp")), QStringLiteral("&Справка"));
        QCOMPARE(shown.value(QStringLiteral("actionOpen")), QStringLiteral("&Открыть"));
        QCOMPARE(shown.value(QStringLiteral("actionDelete_string")), QStringLiteral("&Удалить строки"));
        // The menus and their commands, with their tool tips, are translated: the form's, Undo and
        // Redo, and the Help menu's.
        QCOMPARE(shown.keys(), written.keys());
        QStringList names { QStringLiteral("menuFile"), QStringLiteral("menuEdit"),
                            QStringLiteral("menuHelp"), QStringLiteral("menuRecent_files") };
        // Each action contributes two keys, its text and its tool tip, so these 14 names and the 4
        // menus make 32 checks.
        for (const char *name : { "actionOpen", "actionExit", "actionSave", "actionDelete_string",
                                  "actionAdd_string", "actionMove_up", "actionMove_down",
                                  "actionExport_to_CSV", "actionExport_to_CSV_2", "actionImport_from_CSV",
                                  "actionUndo", "actionRedo", "actionKeyboard_shortcuts", "actionAbout" })
            names << QLatin1String(name) << QLatin1String(name) + QStringLiteral(" tip");
        for (const QString &name : names) {
            // value() returns an empty string for an unknown key, so a misspelt or renamed object
            // would look like an untranslated text. This check reports the real cause.
            QVERIFY2(written.contains(name), qPrintable(name));
            // Only a difference from the written text is required here, so rewording a translation
            // does not break the test.
            QVERIFY2(shown.value(name) != written.value(name),
                     qPrintable(name + QStringLiteral(": ") + shown.value(name)));
        }
        // Qt's own dialogs speak Russian too.
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(),
                 QStringLiteral("Отмена"));
    }

    void everyMenuEntryHasAMnemonicOfItsOwn_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia);
    }
    void everyMenuEntryHasAMnemonicOfItsOwn()
    {
        QFETCH(QLocale, locale);
        installTranslations(locale);
        MainWindow w;
        // The menu bar is checked like a menu, since its entries are the menu titles and share one
        // set of letters: "&Файл", "&Правка" and "&Справка" give three different ones.
        QList<const QWidget *> menus { w.menuBar() };
        for (const QMenu *menu : w.findChildren<QMenu *>())
            menus << menu;
        for (const QWidget *menu : menus) {
            // A new set for each menu, because a letter has to be unique only among the entries
            // shown together.
            QSet<QChar> letters;
            for (const QAction *a : menu->actions()) {
                if (a->isSeparator() || a->text().isEmpty())
                    continue;
                const QChar letter = mnemonic(a->text());
                // The form's own Copy, Paste, Find and Next problem carry none in English.
                if (letter.isNull() && locale == QLocale::c())
                    continue;
                // Reached without a letter only in Russian, where every entry must have one.
                QVERIFY2(!letter.isNull(), qPrintable(a->text()));
                QVERIFY2(!letters.contains(letter),
                         qPrintable(menu->objectName() + QStringLiteral(": ") + a->text()));
                letters.insert(letter);
            }
        }
    }

    // Through the window: the header, the status bar, and the Open dialog, whose caption stays.
    void russianLocaleShowsRussianTableTextsAndKeepsTheDialogCaption()
    {
        QVERIFY(installTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
        const QString path
            = writeFile(dir, QStringLiteral("two.Dat"), ChipFormat::encodeDatabase(generatedChips(2)));
        MainWindow w;
        w.show();
        Dialogs d;
        d.acceptFile(path);
        // The answer is queued above because trigger() runs the connected slots directly, and a
        // modal dialog would keep control from returning to the test.
        action(w, QStringLiteral("actionOpen"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.first().title, QStringLiteral("Открыть файл"));
        QCOMPARE(d.seen.first().filters, QStringList({ "Образы данных (*.Dat)", "Все файлы (*.*)" }));
        QAbstractItemModel *m = model(w);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Тип"));
        QCOMPARE(m->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Размер\nблока"));
        QVERIFY2(m->headerData(3, Qt::Horizontal, Qt::ToolTipRole)
                     .toString()
                     .startsWith(QStringLiteral("Идентификатор JEDEC")),
                 qPrintable(m->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString()));
        // "0x12" has two digits after the prefix where the message asks for six, so the cell in
        // the second of the two rows gets a problem text to check.
        w.chipModel()->setTextDirect(1, ChipFormat::ColJedec, QStringLiteral("0x12"));
        QCOMPARE(w.chipModel()->cellProblemText(1, ChipFormat::ColJedec),
                 QStringLiteral("JEDEC ID: 0x и шесть шестнадцатеричных цифр"));
    }

    // Each file dialog is titled with its own action in the window's language, and offers the files
    // it works with under their own name.
    void everyFileDialogIsTitledWithItsOwnAction_data()
    {
        // The values of each row must follow the order and types of these columns. Qt Test turns
        // the plain literals into QString for the QString columns.
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("filter");
        const QString dat = QStringLiteral("Data Images (*.Dat)");
        const QString csv = QStringLiteral("CSV files (*.csv)");
        const QString either = QStringLiteral("Data Images (*.Dat *.csv)");
        QTest::newRow("Open") << false << "actionOpen"
                              << "Open file" << dat;
        QTest::newRow("Save") << false << "actionSave"
                              << "Save file" << dat;
        QTest::newRow("Export selected lines") << false << "actionExport_to_CSV"
                                               << "Export to CSV" << csv;
        QTest::newRow("Export all") << false << "actionExport_to_CSV_2"
                                    << "Export to CSV" << csv;
        QTest::newRow("Import") << false << "actionImport_from_CSV"
                                << "Import from CSV" << csv;
        QTest::newRow("Compare with") << false << "actionCompare_with"
                                      << "Compare with" << either;
        QTest::newRow("Merge from") << false << "actionMerge_from"
                                    << "Merge from" << either;
        const QString datRu = QStringLiteral("Образы данных (*.Dat)");
        const QString csvRu = QStringLiteral("Файлы CSV (*.csv)");
        const QString eitherRu = QStringLiteral("Образы данных (*.Dat *.csv)");
        QTest::newRow("Russian Open") << true << "actionOpen"
                                      << "Открыть файл" << datRu;
        QTest::newRow("Russian Save") << true << "actionSave"
                                      << "Сохранить файл" << datRu;
        QTest::newRow("Russian Export selected lines") << true << "actionExport_to_CSV"
                                                       << "Экспорт в CSV" << csvRu;
        QTest::newRow("Russian Export all") << true << "actionExport_to_CSV_2"
                                            << "Экспорт в CSV" << csvRu;
        QTest::newRow("Russian Import") << true << "actionImport_from_CSV"
                                        << "Импорт из CSV" << csvRu;
        QTest::newRow("Russian Compare with") << true << "actionCompare_with"
                                              << "Сравнить с" << eitherRu;
        QTest::newRow("Russian Merge from") << true << "actionMerge_from"
                                            << "Объединить с" << eitherRu;
    }
    void everyFileDialogIsTitledWithItsOwnAction()
    {
        QFETCH(bool, russian);
        QFETCH(QString, actionName);
        QFETCH(QString, title);
        QFETCH(QString, filter);
        QCOMPARE(installTranslations(russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c()),
                 russian);
        const QString path
            = writeFile(dir, QStringLiteral("two.Dat"), ChipFormat::encodeDatabase(generatedChips(2)));
        MainWindow w;
        w.show();
        // Opened directly by path, so no file dialog appears before the one under test.
        QVERIFY(w.openDatabase(path));
        // The action that exports selected lines works on the selection, so one row is selected
        // for every case.
        selectRows(view(w), { 1 });
        Dialogs d;
        // Cancelling is enough, since the title and filters are known once the dialog has been
        // shown.
        d.cancelFile();
        action(w, actionName)->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.seen.size(), 1);
        QCOMPARE(d.seen.first().title, title);
        // value(0) yields an empty string instead of asserting when the list is empty, so a dialog
        // without filters fails as an ordinary mismatch. Only the first filter is compared.
        QCOMPARE(d.seen.first().filters.value(0), filter);
    }

    // The dialog that picks the other file of a comparison offers both kinds of file, in Russian.
    void russianLocaleShowsRussianFiltersWhenComparing()
    {
        QVERIFY(installTranslations(QLocale(QLocale::Russian, QLocale::Russia)));
        const QString path
            = writeFile(dir, QStringLiteral("two.Dat"), ChipFormat::encodeDatabase(generatedChips(2)));
        MainWindow w;
        w.show();
        QVERIFY(w.openDatabase(path));
        Dialogs d;
        d.cancelFile();
        action(w, QStringLiteral("actionCompare_with"))->trigger();
        QVERIFY(d.allAnswered());
        // Compares the whole list, so the second entry for all files is covered too.
        QCOMPARE(d.seen.first().filters, QStringList({ "Образы данных (*.Dat *.csv)", "Все файлы (*.*)" }));
    }
};

// Supplies main() with the application object that widgets need. The class is declared in a source
// file, so its moc output has to be included below it.
QTEST_MAIN(TestTranslation)
#include "tst_gui_translation.moc"
