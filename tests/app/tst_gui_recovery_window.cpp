// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery copy in the window: the start-up question names the file and the time of the last
// change and answers as asked, the end of the desktop session keeps the copy without a question,
// a copy that cannot be written is said once in the status bar, and so is a folder that others may
// look into.
#include "dialog_helper.h"
#include "document/recovery.h"
#include "recovery_copy.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "wait_guard.h"
#include "window/chip_editor.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace TestData;
using namespace ViewHelper;

namespace {

// A copy left by an editor that ended without cleaning up: a child process claims, writes, exits.
bool leaveACopy(const RecoveryCopy &copy)
{
    const RecoveryFolder folder(RecoveryKeeper::folderPath());
    const QByteArray bytes = copy.encode();
    const pid_t pid = ::fork();
    if (pid == 0) {
        QString reason;
        const RecoveryFolder::Owned owner = folder.claim(&reason);
        ::_exit(!owner.id.isEmpty() && folder.write(owner, bytes).isEmpty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList copies()
{
    return QDir(RecoveryKeeper::folderPath()).entryList({ QStringLiteral("*.copy") }, QDir::Files);
}

} // namespace

class TestRecoveryWindow : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        TestSettings::clear();
        // A test that made the folder a file and failed leaves it so.
        QFile::remove(RecoveryKeeper::folderPath());
        QDir(RecoveryKeeper::folderPath()).removeRecursively();
    }

    void theQuestionNamesTheFileAndTheTime_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Recover") << QStringLiteral("Recover");
        QTest::newRow("Discard") << QStringLiteral("Discard");
        QTest::newRow("Later") << QStringLiteral("Later");
    }
    void theQuestionNamesTheFileAndTheTime()
    {
        QFETCH(QString, answer);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("chips.Dat"), ChipFormat::encodeDatabase(generatedChips(3)));
        RecoveryCopy copy;
        copy.fileName = file;
        copy.opened = FileIo::Stamp::read(file);
        copy.changed = QDateTime(QDate(2026, 12, 24), QTime(17, 45, 30));
        for (const chip_data &c : generatedChips(3))
            copy.rows.append(c.toColumns());
        copy.rows[1][2] = QStringLiteral("EDITED");
        QVERIFY(leaveACopy(copy));

        MainWindow w;
        w.show();
        Dialogs d;
        d.pressText(answer);
        w.offerRecovery();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        const SeenDialog &q = d.seen.first();
        QCOMPARE(q.title, QStringLiteral("Recover unsaved changes"));
        QVERIFY2(q.text.contains(QDir::toNativeSeparators(file)), qPrintable(q.text));
        const QString when = QLocale().toString(copy.changed, QLocale::LongFormat);
        QVERIFY2(q.informative.contains(when), qPrintable(q.informative));
        QStringList buttons = q.buttons;
        buttons.sort();
        QCOMPARE(buttons, (QStringList { "Discard", "Later", "Recover" }));

        if (answer == QLatin1String("Recover")) {
            QCOMPARE(w.document()->fileName(), file);
            QVERIFY(w.isModified());
            QCOMPARE(w.chipModel()->text(1, 2), QStringLiteral("EDITED"));
            // The window's own copy replaces the one it came from.
            QCOMPARE(copies().size(), 1);
            QCOMPARE(QFileInfo(w.document()->recovery()->copyPath()).fileName(), copies().first());
        } else {
            QVERIFY(!w.isModified());
            QCOMPARE(copies().size(), answer == QLatin1String("Later") ? 1 : 0);
        }
        w.document()->startEmpty();
    }

    // A copy of more rows than the readers take is not made a table that no Save could write: Recover
    // says so, and the copy stays where it is.
    void aCopyOverTheReadersLimitIsKeptNotRecovered()
    {
        RecoveryCopy copy;
        copy.changed = QDateTime(QDate(2026, 12, 24), QTime(17, 45, 30));
        // Rows of no texts: what counts is how many there are.
        copy.rows = QVector<QStringList>(int(ChipFormat::MaxRows) + 100000);
        QVERIFY(leaveACopy(copy));
        copy.rows.clear();

        MainWindow w;
        w.show();
        Dialogs d;
        d.pressText(QStringLiteral("Recover"));
        d.press(QMessageBox::Ok);
        w.offerRecovery();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        QCOMPARE(d.messageTexts().last(),
                 QStringLiteral("The copy was not recovered: its 1,300,000 rows are more than the editor and "
                                "chipdb read."));
        QVERIFY(!w.isModified());
        QCOMPARE(w.chipModel()->rowCount(), 0);
        QCOMPARE(copies().size(), 1);
    }

    void theEndOfTheSessionKeepsTheCopyWithoutAQuestion()
    {
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("chips.Dat"), ChipFormat::encodeDatabase(generatedChips(4)));
        QString kept;
        {
            MainWindow w;
            Dialogs d;
            QVERIFY(open(w, d, file));
            w.chipModel()->setData(w.chipModel()->index(2, 2), QStringLiteral("AT LOGOUT"));
            // What QGuiApplication::commitDataRequest calls: no dialog may open.
            w.document()->recovery()->keepForSession();
            QCOMPARE(d.unexpected, 0);
            kept = w.document()->recovery()->copyPath();
            QVERIFY(QFile::exists(kept));
        }
        // The window is gone without a clean end: the copy stays for the next start.
        RecoveryCopy back;
        QString reason;
        QVERIFY2(RecoveryCopy::decode(readFile(kept), &back, &reason), qPrintable(reason));
        QCOMPARE(back.fileName, file);
        QCOMPARE(back.rows.at(2).at(2), QStringLiteral("AT LOGOUT"));
        QCOMPARE(RecoveryFolder(RecoveryKeeper::folderPath()).takeLeftCopies().size(), 1);
    }

    // The recovery folder is a file: no copy can be written, and the status bar says so once, not
    // at every copy that fails the same way; once a copy was written again, the next failure is
    // said again.
    void aCopyThatCannotBeWrittenIsSaidOnce()
    {
        const QString folder = RecoveryKeeper::folderPath();
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        const auto folderIsAFile = [&folder] {
            QDir(folder).removeRecursively();
            QFile f(folder);
            return f.open(QIODevice::WriteOnly) && f.write("not a folder") > 0;
        };
        QVERIFY(folderIsAFile());
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("chips.Dat"), ChipFormat::encodeDatabase(generatedChips(4)));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, file));
        QSignalSpy written(w.document()->recovery(), &RecoveryKeeper::copyWritten);
        const QString said = QStringLiteral("Unsaved changes cannot be kept for recovery: ");
        const auto edit
            = [&w](const QString &text) { w.chipModel()->setData(w.chipModel()->index(1, 2), text); };

        edit(QStringLiteral("FIRST"));
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, WaitGuard::Ms);
        const QString reason = written.last().at(0).toString();
        QVERIFY(!reason.isEmpty());
        QCOMPARE(status(w), said + reason);

        // The same failure again says nothing.
        w.statusBar()->clearMessage();
        edit(QStringLiteral("SECOND"));
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 2, WaitGuard::Ms);
        QVERIFY(!written.last().at(0).toString().isEmpty());
        QCOMPARE(status(w), QString());

        // A copy is written; then the folder goes wrong again, and that is said again.
        QVERIFY(QFile::remove(folder));
        edit(QStringLiteral("THIRD"));
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 3, WaitGuard::Ms);
        QCOMPARE(written.last().at(0).toString(), QString());
        QVERIFY(QFile::exists(w.document()->recovery()->copyPath()));
        QVERIFY(folderIsAFile());
        edit(QStringLiteral("FOURTH"));
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 4, WaitGuard::Ms);
        QVERIFY(!written.last().at(0).toString().isEmpty());
        QVERIFY2(status(w).startsWith(said), qPrintable(status(w)));
        QVERIFY(QFile::remove(folder));
        w.document()->recovery()->endCleanly();
    }

    // A recovery folder of another user (a shared one, mode 1777) is left as it is, and the
    // status bar says that others may see its files; the copy is written all the same, readable
    // by its owner alone.
    void aFolderThatOthersMayLookIntoIsSaid()
    {
        if (::geteuid() != 0)
            QSKIP("giving the folder to another user needs root");
        const QString folder = RecoveryKeeper::folderPath();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray name = QFile::encodeName(folder);
        QVERIFY(::chown(name.constData(), 65534, 65534) == 0 && ::chmod(name.constData(), 01777) == 0);
        QTemporaryDir tmp;
        const QString file
            = writeFile(tmp, QStringLiteral("chips.Dat"), ChipFormat::encodeDatabase(generatedChips(4)));
        MainWindow w;
        Dialogs d;
        QVERIFY(open(w, d, file));
        QSignalSpy written(w.document()->recovery(), &RecoveryKeeper::copyWritten);
        w.chipModel()->setData(w.chipModel()->index(1, 2), QStringLiteral("SHARED"));
        QTRY_COMPARE_WITH_TIMEOUT(written.count(), 1, WaitGuard::Ms);
        QCOMPARE(written.last().at(0).toString(), QString());
        QCOMPARE(status(w),
                 QStringLiteral("The recovery folder \"%1\" belongs to another user: other users may "
                                "see its files, though not what the copies hold.")
                     .arg(folder));
        struct stat st;
        QVERIFY(::stat(name.constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(01777));
        QVERIFY(::stat(QFile::encodeName(w.document()->recovery()->copyPath()).constData(), &st) == 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        w.document()->recovery()->endCleanly();
    }
};

QTEST_MAIN(TestRecoveryWindow)
#include "tst_gui_recovery_window.moc"
