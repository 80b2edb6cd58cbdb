// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery of unsaved work with the real editor program, started as a user starts it on an X
// server of its own and typed into with real keys: edits survive SIGKILL and come back with
// Recover; Discard removes the copy; an editor that ends cleanly leaves no copy behind; a "copy"
// that is a link to a FIFO or to a device holds up no start.
#include "chip_format.h"
#include "program_driver.h"
#include "recovery_copy.h"
#include "test_data.h"

#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>

using TestData::generatedChips;
using TestData::writeFile;

namespace {

// Every file of the recovery folders under the program's data folder.
QStringList recoveryFiles(const ProgramDriver &run)
{
    QStringList found;
    QDirIterator it(run.home() + QStringLiteral("/data"), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/recovery/")))
            found << path;
    }
    found.sort();
    return found;
}

QVector<RecoveryCopy> copiesIn(const ProgramDriver &run)
{
    QVector<RecoveryCopy> copies;
    for (const QString &path : recoveryFiles(run)) {
        if (!path.endsWith(QLatin1String(".copy")))
            continue;
        RecoveryCopy c;
        QString reason;
        if (RecoveryCopy::decode(TestData::readFile(path), &c, &reason))
            copies.append(c);
    }
    return copies;
}

// Waits until the program keeps a copy whose rows pass the check (a guard, not a measurement).
bool waitForCopy(const ProgramDriver &run, const std::function<bool(const RecoveryCopy &)> &fits,
                 int ms = WaitGuard::Ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        for (const RecoveryCopy &c : copiesIn(run))
            if (fits(c))
                return true;
        QTest::qWait(100);
    } while (timer.elapsed() < ms);
    return false;
}

bool waitForNoRecoveryFiles(const ProgramDriver &run)
{
    QElapsedTimer timer;
    timer.start();
    while (!recoveryFiles(run).isEmpty()) {
        if (timer.elapsed() > WaitGuard::Ms)
            return false;
        QTest::qWait(100);
    }
    return true;
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString file;

    // Writes a new name into row 0 and row 1's IC Name cells, with the keys a user presses.
    void typeTwoEdits(ProgramDriver &run, const QString &window)
    {
        run.keys(window,
                 { QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Right"),
                   QStringLiteral("F2"), QStringLiteral("ctrl+a") });
        run.type(window, QStringLiteral("KEPT-ONE"));
        run.keys(window,
                 { QStringLiteral("Return"), QStringLiteral("Down"), QStringLiteral("F2"),
                   QStringLiteral("ctrl+a") });
        run.type(window, QStringLiteral("KEPT-TWO"));
        run.keys(window, { QStringLiteral("Return") });
    }

    // The copy holds every cell of the table: the file's rows with the two names typed.
    static bool hasBothEdits(const RecoveryCopy &c)
    {
        QVector<chip_data> rows = generatedChips(5);
        rows[0].chipName = QStringLiteral("KEPT-ONE");
        rows[1].chipName = QStringLiteral("KEPT-TWO");
        QVector<QStringList> expected;
        for (const chip_data &row : qAsConst(rows))
            expected.append(row.toColumns());
        return c.rows == expected;
    }

    // Starts the editor on the file, types the edits, waits for their copy and kills the editor.
    void editAndKill(ProgramDriver &run)
    {
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { file }, dir.path()));
        const QString window = run.waitForWindow(QStringLiteral("^work\\.Dat — Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        typeTwoEdits(run, window);
        QVERIFY2(run.waitForTitle(window, QStringLiteral("^work\\.Dat\\*")),
                 qPrintable(run.windowName(window)));
        QVERIFY2(waitForCopy(run, hasBothEdits), qPrintable(recoveryFiles(run).join(QLatin1Char(' '))));
        run.kill();
        QCOMPARE(run.process().exitStatus(), QProcess::CrashExit);
        QVERIFY(waitForCopy(run, hasBothEdits, 0));
    }

private slots:
    void init()
    {
        const QString missing = ProgramDriver::missingTools();
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        file = writeFile(dir, QStringLiteral("work.Dat"), ChipFormat::encodeDatabase(generatedChips(5)));
    }

    void editsComeBackAfterAKillWithRecover()
    {
        ProgramDriver run;
        editAndKill(run);
        if (QTest::currentTestFailed())
            return;
        const QStringList left = recoveryFiles(run);

        // The next start asks; Recover is the default answer.
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        const QString question = run.waitForWindow(QStringLiteral("^Recover unsaved changes"));
        QVERIFY2(!question.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(question, { QStringLiteral("Return") });
        // The table is the file's, unsaved and marked modified.
        const QString window = run.waitForWindow(QStringLiteral("^work\\.Dat\\* — Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        // The copy it came from goes once the recovered table's own copy is written.
        QElapsedTimer timer;
        timer.start();
        auto leftGone = [&] {
            const QStringList now = recoveryFiles(run);
            for (const QString &path : left)
                if (now.contains(path))
                    return false;
            return true;
        };
        while (!leftGone() && timer.elapsed() < WaitGuard::Ms)
            QTest::qWait(100);
        QVERIFY2(leftGone(), qPrintable(recoveryFiles(run).join(QLatin1Char(' '))));
        // That copy holds every edit.
        QVERIFY(waitForCopy(run, hasBothEdits));
        const QVector<RecoveryCopy> copies = copiesIn(run);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().fileName, file);
        // The file itself is as it was: nothing was saved.
        QCOMPARE(TestData::readFile(file), ChipFormat::encodeDatabase(generatedChips(5)));
        run.kill();
    }

    void discardRemovesTheCopy()
    {
        ProgramDriver run;
        editAndKill(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        const QString question = run.waitForWindow(QStringLiteral("^Recover unsaved changes"));
        QVERIFY2(!question.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(question, { QStringLiteral("alt+d") });
        QVERIFY(waitForNoRecoveryFiles(run));
        const QString window = run.waitForWindow(QStringLiteral("^Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(window, { QStringLiteral("ctrl+q") });
        QCOMPARE(run.waitForExit(), 0);
        // Nothing is offered at the next start.
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        QVERIFY(!run.waitForWindow(QStringLiteral("^Chip Editor$")).isEmpty());
        QVERIFY(run.waitForWindow(QStringLiteral("^Recover unsaved changes"), 1000).isEmpty());
        run.stop();
    }

    void laterKeepsTheCopyForTheNextStart()
    {
        ProgramDriver run;
        editAndKill(run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        QString question = run.waitForWindow(QStringLiteral("^Recover unsaved changes"));
        QVERIFY(!question.isEmpty());
        run.keys(question, { QStringLiteral("Escape") });
        const QString window = run.waitForWindow(QStringLiteral("^Chip Editor$"));
        QVERIFY(!window.isEmpty());
        run.keys(window, { QStringLiteral("ctrl+q") });
        QCOMPARE(run.waitForExit(), 0);
        QVERIFY(waitForCopy(run, hasBothEdits, 0));
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        question = run.waitForWindow(QStringLiteral("^Recover unsaved changes"));
        QVERIFY(!question.isEmpty());
        run.kill();
    }

    void aCopyThatIsNoFileHoldsUpNoStart_data()
    {
        QTest::addColumn<QString>("target"); // what the copy links to; "fifo": a FIFO beside it
        QTest::newRow("a link to a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a link to /dev/zero") << QStringLiteral("/dev/zero");
    }

    // A copy is read only when it is a regular file: the open of a FIFO would wait for a writer for
    // ever, and /dev/zero never ends. Either is passed over: the window comes, asks nothing, and
    // quits; the link and what it points to stay as they were.
    void aCopyThatIsNoFileHoldsUpNoStart()
    {
        QFETCH(QString, target);
        ProgramDriver run;
        const QString folder = run.recoveryFolder();
        QVERIFY(QDir().mkpath(folder));
        if (target == QLatin1String("fifo")) {
            target = run.home() + QStringLiteral("/pipe");
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0600) == 0);
        }
        const QString copy = folder + QStringLiteral("/1-00000000deadbeef.copy");
        QVERIFY(QFile::link(target, copy));
#if !defined(__SANITIZE_ADDRESS__)
        // Reading /dev/zero as far as a byte array goes (2 GiB) ends such a start. A start with an
        // empty table takes about 400 MiB of address space; the sanitizer's shadow alone is more.
        run.limitAddressSpace(1024LL * 1024 * 1024);
#endif
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), {}, dir.path()));
        const QString window = run.waitForWindow(QStringLiteral("^Chip Editor$"));
        QVERIFY2(!window.isEmpty(), qPrintable(run.windowNames().join(QLatin1String(" | "))));
        run.keys(window, { QStringLiteral("ctrl+q") });
        QCOMPARE(run.waitForExit(), 0);
        QVERIFY(QFileInfo(copy).isSymLink());
        QCOMPARE(QFileInfo(copy).symLinkTarget(), target);
        QVERIFY(QFileInfo::exists(target));
    }

    // An editor that ends cleanly (here: its edits undone, then Quit) leaves neither copy nor lock.
    void aCleanExitLeavesNoCopy()
    {
        ProgramDriver run;
        QVERIFY(run.start(QStringLiteral(CHIP_EDITOR_PROGRAM), { file }, dir.path()));
        const QString window = run.waitForWindow(QStringLiteral("^work\\.Dat — Chip Editor$"));
        QVERIFY(!window.isEmpty());
        typeTwoEdits(run, window);
        QVERIFY(waitForCopy(run, hasBothEdits));
        run.keys(window, { QStringLiteral("ctrl+z"), QStringLiteral("ctrl+z") });
        QVERIFY2(run.waitForTitle(window, QStringLiteral("^work\\.Dat — ")),
                 qPrintable(run.windowName(window)));
        run.keys(window, { QStringLiteral("ctrl+q") });
        QCOMPARE(run.waitForExit(), 0);
        QCOMPARE(recoveryFiles(run), QStringList());
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_gui_recovery.moc"
