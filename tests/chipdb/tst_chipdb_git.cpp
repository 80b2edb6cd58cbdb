// SPDX-License-Identifier: GPL-3.0-or-later
// chipdb merge3 run as a separate process, and chipdb as git's diff and merge driver in a real git
// repository: the lines merge3 prints, its exit statuses, the file it writes or leaves alone, and
// what git merge and git diff make of a .Dat with the drivers set up.
#include "chip_format.h"
#include "csv_format.h"
#include "process_helper.h"
#include "test_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace ChipFormat;
using namespace ProcessHelper;

using TestData::csvBytes;
using TestData::csvLine;

namespace {

// Splitting text that ends in a line end leaves an empty last piece: "a\nb\n" gives "a", "b" and
// "". Just one such piece is dropped, so a blank line printed at the end still shows up in a
// comparison. Empty output gives an empty list.
QStringList linesOf(const QByteArray &out)
{
    QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A shell word for git's driver command lines.
QString shellQuoted(const QString &text)
{
    // Nothing is special to the shell inside single quotes except the quote itself. Each one
    // closes the word, adds an escaped quote and opens the word again, so it's becomes 'it'\''s'.
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// A git repository in a folder of its own, with a home folder and global configuration of its own,
// so that neither the user's settings nor the machine's reach it and nothing outside it changes.
class Repo {
public:
    Repo()
    {
        // Starting from the system's environment keeps PATH and whatever else git needs to run;
        // the lines below then replace only what would let outside settings in.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("HOME"), m_home.path());
        m_env.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), m_home.filePath(QStringLiteral("gitconfig")));
        m_env.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        // The tests look for git's own English messages, such as "CONFLICT (content)", which
        // another locale could translate.
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        // A merge that makes a commit must not open an editor for its message, since nobody is
        // there to close it.
        m_env.insert(QStringLiteral("GIT_MERGE_AUTOEDIT"), QStringLiteral("no"));
        // If the tests are started from inside a git hook, these variables can be set and would
        // point git at that other repository instead of the temporary folder.
        m_env.remove(QStringLiteral("GIT_DIR"));
        m_env.remove(QStringLiteral("GIT_WORK_TREE"));
    }

    // To be checked before init(): both folders are made by the constructor's members, and a
    // constructor cannot report that one failed.
    bool valid() const { return m_home.isValid() && m_work.isValid(); }
    // Puts the built chipdb on git's PATH, for the hooks that call it by name.
    void findChipdb()
    {
        // The folder of the built chipdb goes in front, so it is found before a chipdb installed
        // elsewhere on the PATH. The change reaches only the git runs started after this call, so
        // it has to come before the commit whose hook needs it.
        m_env.insert(QStringLiteral("PATH"),
                     QFileInfo(chipdbPath()).absolutePath() + QLatin1Char(':')
                         + m_env.value(QStringLiteral("PATH")));
    }
    QString path(const QString &name) const { return m_work.filePath(name); }

    // The status is left to the caller, so this is the way to run a command that is expected to
    // fail or whose output is needed.
    Run git(const QStringList &args) const
    {
        return ProcessHelper::runProgramIn(m_work.path(), QStringLiteral("git"), args, QString(), m_env);
    }

    // Runs git and fails the test when it does not succeed.
    bool ok(const QStringList &args) const
    {
        // A failure shows only as the returned false, so callers wrap the call in QVERIFY. The
        // warning puts git's own words in the test log, which a bare false would lose.
        const Run r = git(args);
        if (r.finished && r.status == 0)
            return true;
        qWarning("git %s: %s%s", qPrintable(args.join(' ')), r.out.constData(), r.err.constData());
        return false;
    }

    // A repository on branch main with the two drivers set up as the README says, and the
    // attributes file that names them.
    bool init() const
    {
        const QString chipdb = shellQuoted(chipdbPath());
        // The chain stops at the first step that fails. "git init" comes first because the config
        // calls write into the new repository, and commits need the name and the address. For the
        // merge driver git replaces %O, %A and %B with files holding the ancestor, ours and
        // theirs, and reads the result from %A, which is why %A is given again as OUT. The
        // attributes file is not committed here; the first commit() takes it along.
        return ok({ "init", "-q", "-b", "main" }) && ok({ "config", "user.name", "Chip Tester" })
            && ok({ "config", "user.email", "tester@example.org" })
            && ok({ "config", "diff.chipdb.textconv", chipdb + " to-csv" })
            && ok({ "config", "merge.chipdb.name", "chip list three-way merge" })
            && ok({ "config", "merge.chipdb.driver", chipdb + " merge3 %O %A %B %A" })
            && write(".gitattributes", "*.Dat diff=chipdb merge=chipdb\n");
    }

    bool write(const QString &name, const QByteArray &bytes) const
    {
        // Opening for writing empties an existing file, so the bytes replace the old content.
        // Folders are not created: the one in the name must already exist.
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    bool commit(const QString &message) const
    {
        // Everything in the work folder is staged, new files included. It returns false when
        // nothing has changed, since git then refuses to commit, and also when a hook refuses.
        return ok({ "add", "-A" }) && ok({ "commit", "-q", "-m", message });
    }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QProcessEnvironment m_env;
};

QVector<chip_data> chips(int n)
{
    return TestData::generatedChips(n);
}

} // namespace

class TestChipdbGit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void merge3PrintsTheSummaryAndEachConflict_data();
    void merge3PrintsTheSummaryAndEachConflict();
    void merge3WritesOutOfTheKindItsNameOrOursSays_data();
    void merge3WritesOutOfTheKindItsNameOrOursSays();
    void merge3RefusesARowThatSaveRefusesAndLeavesOut();
    void merge3TakesAnEmptyFileAsAListOfNoRows();
    void merge3ExitsWithTwoOnTrouble_data();
    void merge3ExitsWithTwoOnTrouble();
    void gitMergeOfDifferentChipsNeedsNoHuman();
    void gitMergeOfOneCellChangedTwiceIsAConflict();
    void gitMergeOfAChipDeletedAndChangedIsAConflict_data();
    void gitMergeOfAChipDeletedAndChangedIsAConflict();
    void gitDiffShowsTheChangedCsvLine();
    void gitMergeOfCsvTextInADatabaseKeepsTheChange();
    void thePreCommitHookOfTheDocsRefusesAListCheckRejects();

private:
    // One folder serves all the tests that call chipdb directly and is not emptied between them.
    // The prefixes p-, k-, r-, e- and t- keep the files of one test apart from another's.
    QTemporaryDir m_dir;
};

void TestChipdbGit::initTestCase()
{
    // When a check in initTestCase() fails, Qt Test runs none of the test functions, so a machine
    // without git gives one clear message and not a failure in each test.
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty(), "git is not installed");
}

void TestChipdbGit::merge3PrintsTheSummaryAndEachConflict_data()
{
    // --prefer chooses which side's text stands in OUT at a conflict, but it does not settle the
    // conflict: the status is 1 in all three rows.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("delay"); // of row 3 in OUT
    QTest::addColumn<int>("status");

    QTest::newRow("conflicts hold ours' text") << QStringList() << "10" << 1;
    QTest::newRow("ours preferred by name") << QStringList { "--prefer", "ours" } << "10" << 1;
    QTest::newRow("conflicts hold theirs' text when theirs is preferred")
        << QStringList { "--prefer", "theirs" } << "20" << 1;
}

void TestChipdbGit::merge3PrintsTheSummaryAndEachConflict()
{
    QFETCH(QStringList, options);
    QFETCH(QString, delay);
    QFETCH(int, status);
    const QVector<chip_data> base = chips(6);
    QVector<chip_data> ours = base;
    QVector<chip_data> theirs = base;
    // Row 3 has its Delay changed on both sides to different texts, which is the one conflict. The
    // Size of row 0 is changed in theirs alone and must be taken without a word.
    ours[3].delay = QStringLiteral("10");
    theirs[3].delay = QStringLiteral("20");
    theirs[0].chipSize = QStringLiteral("2 M");
    // Both lists still have six rows at this point, so the numbers are those of BASE: ours loses
    // row 4 and theirs loses row 5.
    ours.remove(4);
    theirs.remove(5);
    const QString b = TestData::writeFile(m_dir, QStringLiteral("p-base.Dat"), encodeDatabase(base));
    const QString o = TestData::writeFile(m_dir, QStringLiteral("p-ours.Dat"), encodeDatabase(ours));
    // THEIRS is a CSV file among databases, so the merge also has to work across the two kinds.
    const QString t = TestData::writeFile(m_dir, QStringLiteral("p-theirs.csv"), csvBytes(theirs));
    const QString out = m_dir.filePath(QStringLiteral("p-out.Dat"));
    const Run r = chipdb(QStringList { "merge3", b, o, t, out } + options);
    QVERIFY(r.finished);
    // The deletion of row 4 is the 1 from ours; the Size of row 0 and the deletion of row 5 are
    // the 2 from theirs. The conflicting cell is counted for neither side.
    QCOMPARE(linesOf(r.out),
             QStringList({ "1 taken from ours, 2 from theirs, 1 conflict",
                           QStringLiteral("! ROW 3: Delay: base \"%1\", ours \"10\", theirs \"20\"")
                               .arg(base.at(3).delay) }));
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(r.status, status);
    // The expected list is built by hand from BASE. Rows 4 and 5 go last and together, each
    // deleted by one side; they come after row 3, so its number holds in OUT as well.
    QVector<chip_data> expected = base;
    expected[0].chipSize = QStringLiteral("2 M");
    expected[3].delay = delay;
    expected.remove(4, 2);
    QCOMPARE(TestData::readFile(out), encodeDatabase(expected));
}

void TestChipdbGit::merge3WritesOutOfTheKindItsNameOrOursSays_data()
{
    // In the first two rows the name of OUT and the kind of OURS disagree, which shows that the
    // name wins. In the last two the name decides nothing, and OUT follows OURS.
    QTest::addColumn<bool>("oursIsCsv");
    QTest::addColumn<QString>("outName");
    QTest::addColumn<bool>("csvOut");

    QTest::newRow("a .csv name gives CSV") << false << "k-out.csv" << true;
    QTest::newRow("a .Dat name gives a database") << true << "k-out.Dat" << false;
    QTest::newRow("a name without either is of ours' kind: CSV") << true << "k-out.merge" << true;
    QTest::newRow("a name without either is of ours' kind: database") << false << "k-out" << false;
}

void TestChipdbGit::merge3WritesOutOfTheKindItsNameOrOursSays()
{
    QFETCH(bool, oursIsCsv);
    QFETCH(QString, outName);
    QFETCH(bool, csvOut);
    const QVector<chip_data> base = chips(4);
    QVector<chip_data> ours = base;
    ours[1].chipVCC = QStringLiteral("5.0 V");
    QVector<chip_data> theirs = base;
    // The new chip is a copy of row 2 under a name of its own, inserted right after it, so the
    // merge must see an added row and not a change to row 2.
    chip_data added = base.at(2);
    added.chipName = QStringLiteral("THEIRS-NEW");
    theirs.insert(3, added);
    const QString b = TestData::writeFile(m_dir, QStringLiteral("k-base.csv"), csvBytes(base));
    // OURS and THEIRS have names without an ending, like the temporary files git hands to a
    // driver, so their kind can be told only from their content.
    const QString o = TestData::writeFile(m_dir, QStringLiteral("k-ours"),
                                          oursIsCsv ? csvBytes(ours) : encodeDatabase(ours));
    const QString t = TestData::writeFile(m_dir, QStringLiteral("k-theirs"), encodeDatabase(theirs));
    const QString out = m_dir.filePath(outName);
    const Run r = chipdb({ "merge3", b, o, t, out });
    QVERIFY(r.finished);
    QCOMPARE(linesOf(r.out), QStringList { "1 taken from ours, 1 from theirs, 0 conflicts" });
    QCOMPARE(r.status, 0);
    QVector<chip_data> expected = ours;
    // The added row is expected at the place it has in theirs, between rows 2 and 3. It comes
    // after the changed row 1, so ours' change stays where it was.
    expected.insert(3, added);
    QCOMPARE(TestData::readFile(out), csvOut ? csvBytes(expected) : encodeDatabase(expected));
}

void TestChipdbGit::merge3RefusesARowThatSaveRefusesAndLeavesOut()
{
    const QVector<chip_data> base = chips(3);
    QVector<chip_data> theirs = base;
    // The comma is what makes this row one that would not read back from a database. THEIRS is a
    // CSV file below because that kind can hold the text.
    theirs[1].chipManuf = QStringLiteral("Win,bond");
    const QByteArray oursBytes = encodeDatabase(base);
    const QString b = TestData::writeFile(m_dir, QStringLiteral("r-base.Dat"), encodeDatabase(base));
    const QString o = TestData::writeFile(m_dir, QStringLiteral("r-ours.Dat"), oursBytes);
    const QString t = TestData::writeFile(m_dir, QStringLiteral("r-theirs.csv"), csvBytes(theirs));
    // OURS is also OUT, so a refusal that came after the file was opened for writing would show as
    // changed bytes in the last check.
    const Run r = chipdb({ "merge3", b, o, t, o });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(err.contains(t + QStringLiteral(":3: Manufacture \"Win,bond\":")), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("not written: 1 row would not read back")), qPrintable(err));
    QCOMPARE(TestData::readFile(o), oursBytes);
}

// git hands the driver an empty BASE when both branches added the file.
void TestChipdbGit::merge3TakesAnEmptyFileAsAListOfNoRows()
{
    const QVector<chip_data> ours = chips(3);
    QVector<chip_data> theirs = ours;
    // With no BASE, the two lists agree on rows 0 and 1 and differ in one cell of row 2.
    theirs[2].delay = QStringLiteral("99");
    const QString b = TestData::writeFile(m_dir, QStringLiteral("e-base"), QByteArray());
    const QString o = TestData::writeFile(m_dir, QStringLiteral("e-ours"), encodeDatabase(ours));
    const QString t = TestData::writeFile(m_dir, QStringLiteral("e-theirs"), encodeDatabase(theirs));
    const Run r = chipdb({ "merge3", b, o, t, o });
    QVERIFY(r.finished);
    // All three rows are new against an empty BASE. Those present on both sides are counted once,
    // for ours, which gives 3 and 0. Row 2 also gives the conflict, with "-" for the base text
    // since there is no base row to take one from.
    QCOMPARE(
        linesOf(r.out),
        QStringList(
            { "3 taken from ours, 0 from theirs, 1 conflict",
              QStringLiteral("! ROW 2: Delay: base -, ours \"%1\", theirs \"99\"").arg(ours.at(2).delay) }));
    QCOMPARE(r.status, 1);
    QCOMPARE(TestData::readFile(o), encodeDatabase(ours));
}

void TestChipdbGit::merge3ExitsWithTwoOnTrouble_data()
{
    // Each row gives the command as bare file names, which the test turns into paths, and a piece
    // of text that the error must contain.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("a missing file") << QStringList { "merge3", "good.Dat", "missing.Dat", "good.Dat",
                                                     "t-out.Dat" }
                                    << "missing.Dat";
    QTest::newRow("a CSV line that cannot be read")
        << QStringList { "merge3", "good.Dat", "good.Dat", "bad.csv", "t-out.Dat" } << "line 3";
    QTest::newRow("three files") << QStringList { "merge3", "good.Dat", "good.Dat", "t-out.Dat" }
                                 << "merge3 takes four files";
    // "other" is a side that merge accepts, but merge3 has to refuse it.
    QTest::newRow("a side that is neither")
        << QStringList { "merge3", "good.Dat", "good.Dat", "good.Dat", "t-out.Dat", "--prefer", "other" }
        << "--prefer takes \"ours\" or \"theirs\"";
}

void TestChipdbGit::merge3ExitsWithTwoOnTrouble()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Both files are written before each data row, so the row's own trouble is the only thing
    // wrong with its command.
    TestData::writeFile(m_dir, QStringLiteral("good.Dat"), encodeDatabase(chips(3)));
    TestData::writeFile(m_dir, QStringLiteral("bad.csv"), csvBytes(chips(1)) + "SPI_FLASH;short\n");
    // Starting at 1 leaves the command name alone. Options and the word after --prefer are left
    // alone too: in "--prefer other" neither becomes a path, while "good.Dat" becomes one in the
    // test's folder. missing.Dat gets a path as well, but no file is ever written there.
    for (int i = 1; i < args.size(); ++i) {
        if (!args.at(i).startsWith(QLatin1String("-")) && args.at(i - 1) != QLatin1String("--prefer"))
            args[i] = m_dir.filePath(args.at(i));
    }
    const Run r = chipdb(args);
    QVERIFY(r.finished);
    QCOMPARE(r.status, 2);
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(message), r.err.constData());
    // On trouble nothing goes to standard output, so a script reading it does not get half a
    // report, and no OUT is left behind.
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("t-out.Dat"))));
}

// The branches change different chips and add one each: git runs the driver, the merge succeeds,
// and the merged file is the expected database byte for byte.
void TestChipdbGit::gitMergeOfDifferentChipsNeedsNoHuman()
{
    Repo repo;
    QVERIFY(repo.valid());
    QVERIFY(repo.init());
    const QVector<chip_data> base = chips(10);
    // This first commit also takes in .gitattributes, so both branches share it and git knows the
    // driver when it merges.
    QVERIFY(repo.write("chips.Dat", encodeDatabase(base)));
    QVERIFY(repo.commit("base list"));

    QVERIFY(repo.ok({ "checkout", "-q", "-b", "theirs" }));
    QVector<chip_data> theirs = base;
    // The Delay is set before the insertion at 3, so 7 is the row's number in BASE; in theirs'
    // file the row ends up at 8.
    theirs[7].delay = QStringLiteral("250");
    chip_data theirsNew = base.at(2);
    theirsNew.chipName = QStringLiteral("THEIRS-NEW");
    theirs.insert(3, theirsNew);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(theirs)));
    QVERIFY(repo.commit("theirs: a delay and a new chip"));

    // Switching back puts the base list in the work folder again. Ours is built from the same base
    // in memory, so it contains nothing of theirs.
    QVERIFY(repo.ok({ "checkout", "-q", "main" }));
    QVector<chip_data> ours = base;
    ours[1].chipJedecID = QStringLiteral("0xEF4099");
    chip_data oursNew = base.at(5);
    oursNew.chipName = QStringLiteral("OURS-NEW");
    ours.insert(6, oursNew);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(ours)));
    QVERIFY(repo.commit("ours: an ID and a new chip"));

    const Run r = repo.git({ "merge", "--no-edit", "theirs" });
    QVERIFY(r.finished);
    QVERIFY2(r.status == 0, r.out + r.err);
    // Each side brings one changed cell and one new chip, hence 2 and 2.
    QVERIFY2(r.out.contains("2 taken from ours, 2 from theirs, 0 conflicts"), r.out.constData());
    // Ours has its new chip at 6, so BASE's row 7 stands at 8 here. The Delay has to be set before
    // theirs' chip goes in at 3, because that insertion moves the row on to 9.
    QVector<chip_data> expected = ours;
    expected[8].delay = QStringLiteral("250");
    expected.insert(3, theirsNew);
    QCOMPARE(TestData::readFile(repo.path("chips.Dat")), encodeDatabase(expected));
    // An empty status means that the merge was committed and that neither a conflict nor a stray
    // file is left in the work folder.
    const Run status = repo.git({ "status", "--porcelain" });
    QCOMPARE(status.out, QByteArray());
}

// Both branches change one chip's Delay: git reports the file as conflicted, the file is a valid
// database holding ours' value, and the output names the row, the column and the three texts.
void TestChipdbGit::gitMergeOfOneCellChangedTwiceIsAConflict()
{
    Repo repo;
    QVERIFY(repo.valid());
    QVERIFY(repo.init());
    const QVector<chip_data> base = chips(5);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(base)));
    QVERIFY(repo.commit("base list"));
    QVERIFY(repo.ok({ "checkout", "-q", "-b", "theirs" }));
    QVector<chip_data> theirs = base;
    // Theirs and ours both change the Delay of row 2, so neither text can be taken without a
    // decision.
    theirs[2].delay = QStringLiteral("20");
    QVERIFY(repo.write("chips.Dat", encodeDatabase(theirs)));
    QVERIFY(repo.commit("theirs: delay 20"));
    QVERIFY(repo.ok({ "checkout", "-q", "main" }));
    QVector<chip_data> ours = base;
    ours[2].delay = QStringLiteral("10");
    QVERIFY(repo.write("chips.Dat", encodeDatabase(ours)));
    QVERIFY(repo.commit("ours: delay 10"));

    const Run r = repo.git({ "merge", "--no-edit", "theirs" });
    QVERIFY(r.finished);
    // 1 is git merge's status for a merge that stopped with conflicts, which tells it apart from a
    // command that could not run at all.
    QCOMPARE(r.status, 1);
    // The two streams are joined, so the test does not depend on which of them carries git's
    // message and which the driver's.
    const QString out = QString::fromUtf8(r.out + r.err);
    QVERIFY2(out.contains(QStringLiteral("CONFLICT (content): Merge conflict in chips.Dat")),
             qPrintable(out));
    QVERIFY2(
        out.contains(
            QStringLiteral("! ROW 2: Delay: base \"%1\", ours \"10\", theirs \"20\"").arg(base.at(2).delay)),
        qPrintable(out));
    const QByteArray merged = TestData::readFile(repo.path("chips.Dat"));
    // Equal to ours' bytes means that git put no conflict markers in the file, which would have
    // ruined it as a database.
    QCOMPARE(merged, encodeDatabase(ours));
    QVERIFY(findDamage(merged).isEmpty());
    const Run status = repo.git({ "status", "--porcelain" });
    // UU marks a file changed on both sides and not yet merged: it needs "git add" before the
    // merge can be committed.
    QCOMPARE(status.out, QByteArray("UU chips.Dat\n"));
}

// One side deletes a chip that the other changes, either way round: git stops with a conflict, the
// line names the changed row, and the file holds ours (the chip when ours changed it, none when
// ours deleted it).
void TestChipdbGit::gitMergeOfAChipDeletedAndChangedIsAConflict_data()
{
    // The row number in the message is the one in ours. Where ours has deleted the chip there is
    // no number to give, and "-" stands in its place.
    QTest::addColumn<bool>("oursDeletes");
    QTest::addColumn<QString>("line");

    QTest::newRow("changed in ours, deleted in theirs")
        << false << QStringLiteral("! ROW 3: changed in ours, deleted in theirs: ");
    QTest::newRow("deleted in ours, changed in theirs")
        << true << QStringLiteral("! ROW -: deleted in ours, changed in theirs: ");
}

void TestChipdbGit::gitMergeOfAChipDeletedAndChangedIsAConflict()
{
    QFETCH(bool, oursDeletes);
    QFETCH(QString, line);
    Repo repo;
    QVERIFY(repo.valid());
    QVERIFY(repo.init());
    const QVector<chip_data> base = chips(5);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(base)));
    QVERIFY(repo.commit("base list"));
    QVector<chip_data> deleted = base;
    deleted.remove(3);
    QVector<chip_data> changed = base;
    changed[3].chipSize = QStringLiteral("8 M");
    // These are references to the two lists above, chosen by the data row; the same pair of edits
    // is thus tested with the sides swapped.
    const QVector<chip_data> &ours = oursDeletes ? deleted : changed;
    const QVector<chip_data> &theirs = oursDeletes ? changed : deleted;
    QVERIFY(repo.ok({ "checkout", "-q", "-b", "theirs" }));
    QVERIFY(repo.write("chips.Dat", encodeDatabase(theirs)));
    QVERIFY(repo.commit("theirs: chip 3"));
    QVERIFY(repo.ok({ "checkout", "-q", "main" }));
    QVERIFY(repo.write("chips.Dat", encodeDatabase(ours)));
    QVERIFY(repo.commit("ours: chip 3"));

    const Run r = repo.git({ "merge", "--no-edit", "theirs" });
    QVERIFY(r.finished);
    QCOMPARE(r.status, 1);
    const QString out = QString::fromUtf8(r.out + r.err);
    QVERIFY2(out.contains(QStringLiteral("CONFLICT (content): Merge conflict in chips.Dat")),
             qPrintable(out));
    // Whichever side made the change, the line ends with the changed row in full, so the user can
    // see what the deletion would discard.
    QVERIFY2(out.contains(line + csvLine(changed.at(3))), qPrintable(out));
    // The file equals ours in both cases: with the chip as ours changed it, or without the chip
    // when ours deleted it.
    QCOMPARE(TestData::readFile(repo.path("chips.Dat")), encodeDatabase(ours));
    const Run status = repo.git({ "status", "--porcelain" });
    QCOMPARE(status.out, QByteArray("UU chips.Dat\n"));
}

// git diff of a changed .Dat shows rows: the changed chip's CSV line, old and new.
void TestChipdbGit::gitDiffShowsTheChangedCsvLine()
{
    Repo repo;
    QVERIFY(repo.valid());
    QVERIFY(repo.init());
    const QVector<chip_data> base = chips(6);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(base)));
    QVERIFY(repo.commit("base list"));
    QVector<chip_data> changed = base;
    // Two cells of one row are changed, which must still come out as a single pair of lines.
    changed[4].chipVCC = QStringLiteral("1.8 V");
    changed[4].delay = QStringLiteral("300");
    QVERIFY(repo.write("chips.Dat", encodeDatabase(changed)));

    // git runs the to-csv driver over the committed and the present file and compares the texts it
    // prints; that is why a binary file gives readable lines here.
    const Run r = repo.git({ "diff", "--no-color", "chips.Dat" });
    QVERIFY(r.finished);
    // git diff ends with 0 even when there are differences, unless it is asked for an exit code,
    // so this checks only that the command and its driver ran.
    QCOMPARE(r.status, 0);
    const QStringList lines = linesOf(r.out);
    QStringList changes;
    // The "---" and "+++" lines name the two files and are not rows, so they are left out of the
    // collected changes.
    for (const QString &line : lines) {
        if ((line.startsWith('-') && !line.startsWith(QLatin1String("---")))
            || (line.startsWith('+') && !line.startsWith(QLatin1String("+++"))))
            changes << line;
    }
    QCOMPARE(
        changes,
        QStringList({ QLatin1Char('-') + csvLine(base.at(4)), QLatin1Char('+') + csvLine(changed.at(4)) }));
    // The unchanged neighbour appears as a context line, which begins with a space, so the rows
    // around the change are readable CSV too.
    QVERIFY2(lines.contains(QLatin1Char(' ') + csvLine(base.at(3))), r.out.constData());
}

// A branch committed CSV text into chips.Dat, typed in a spreadsheet: its VCC "1.8V" is a change a
// database would hold as 3.3 V. git does not merge it cleanly: the driver writes nothing, git leaves
// ours' valid database and names the conflict, and the message says what would become of the cell
// and how to mend it.
void TestChipdbGit::gitMergeOfCsvTextInADatabaseKeepsTheChange()
{
    Repo repo;
    QVERIFY(repo.valid());
    QVERIFY(repo.init());
    const QVector<chip_data> base = chips(6);
    QVERIFY(repo.write("chips.Dat", encodeDatabase(base)));
    QVERIFY(repo.commit("base list"));

    QVERIFY(repo.ok({ "checkout", "-q", "-b", "lab" }));
    QVector<chip_data> lab = base;
    lab[2].chipVCC = QStringLiteral("1.8V");
    // The name stays chips.Dat while the content is CSV text, so git still picks the chipdb driver
    // and the driver has to recognise the kind by content.
    QVERIFY(repo.write("chips.Dat", csvBytes(lab)));
    QVERIFY(repo.commit("lab: the list as the spreadsheet saved it"));

    QVERIFY(repo.ok({ "checkout", "-q", "main" }));
    QVector<chip_data> ours = base;
    // Ours changes another row, so the two edits do not collide: the merge stops because of the
    // VCC text alone.
    ours[4].delay = QStringLiteral("9");
    QVERIFY(repo.write("chips.Dat", encodeDatabase(ours)));
    QVERIFY(repo.commit("ours: a delay"));

    const Run r = repo.git({ "merge", "--no-edit", "lab" });
    QVERIFY(r.finished);
    QVERIFY2(r.status != 0, r.out + r.err);
    const QByteArray said = r.out + r.err;
    QVERIFY2(said.contains("VCC \"1.8V\" would be written as 3.3 V; --normalise stores it as 1.8 V"),
             said.constData());
    QVERIFY2(said.contains("CONFLICT"), said.constData());
    // The bytes are ours' own, with the Delay of 9, so the refusal cost the current branch
    // nothing.
    QCOMPARE(TestData::readFile(repo.path("chips.Dat")), encodeDatabase(ours));
    const Run status = repo.git({ "status", "--porcelain" });
    QCOMPARE(status.out, QByteArray("UU chips.Dat\n"));
}

// The hook as docs/chipdb.md gives it: a clean list is committed, one that chipdb check rejects is
// not, and the refusal names each problem at its line and the fix.
void TestChipdbGit::thePreCommitHookOfTheDocsRefusesAListCheckRejects()
{
    // The script is taken from the documentation itself, so the text a user would copy is what
    // runs here. A hook that stops working, or a marker that is moved, fails the test.
    QFile docs(QStringLiteral(SAMPLES_DIR "/../docs/chipdb.md"));
    QVERIFY(docs.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(docs.readAll());
    const int marker = text.indexOf(QStringLiteral("<!-- pre-commit hook -->\n```sh\n"));
    QVERIFY2(marker >= 0, "docs/chipdb.md has no pre-commit hook");
    // The inner search finds the opening fence after the marker, the outer one the end of that
    // line, and the 1 steps past it to the first line of the script. The script then runs up to
    // the next fence, so it cannot contain three backquotes itself.
    const int start = text.indexOf(QLatin1Char('\n'), text.indexOf(QStringLiteral("```sh"), marker)) + 1;
    const QString hook = text.mid(start, text.indexOf(QStringLiteral("```"), start) - start);

    Repo repo;
    QVERIFY(repo.valid());
    repo.findChipdb();
    QVERIFY(repo.init());
    // This has to follow init(), since the .git folder does not exist before it.
    QVERIFY(repo.write(".git/hooks/pre-commit", hook.toUtf8()));
    // git passes over a hook that is not executable, and the bad list would then be committed.
    QVERIFY(QFile::setPermissions(repo.path(".git/hooks/pre-commit"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVector<chip_data> rows = chips(4);
    // write() makes no folders, so "lists" has to be there first.
    QVERIFY(QDir(repo.path(QString())).mkdir(QStringLiteral("lists")));
    QVERIFY(repo.write("lists/chips.csv", csvBytes(rows)));
    // The hook runs for this commit as well, so its success shows that a clean list gets through.
    QVERIFY(repo.commit("a clean list"));

    rows[1].chipJedecID = QStringLiteral("ef4016");
    QVERIFY(repo.write("lists/chips.csv", csvBytes(rows)));
    // Staging and committing are done separately here, because commit() would return only false
    // and the test needs the hook's words.
    QVERIFY(repo.ok({ "add", "-A" }));
    const Run refused = repo.git({ "commit", "-q", "-m", "a colleague's list" });
    QVERIFY(refused.finished);
    QVERIFY(refused.status != 0);
    QVERIFY2(
        refused.err.contains("lists/chips.csv:3: JEDEC ID \"ef4016\": 0x followed by six hexadecimal digits "
                             "(its file form is 0xEF4016)"),
        refused.err.constData());
    QVERIFY2(refused.err.contains("chipdb to-dat --normalise"), refused.err.constData());
    // The log still has the first commit alone, so the refusal really stopped the second.
    const Run log = repo.git({ "log", "--format=%s" });
    QCOMPARE(log.out, QByteArray("a clean list\n"));

    // The list in its file form goes in.
    rows[1].chipJedecID = QStringLiteral("0xEF4016");
    // The refused list is still staged at this point. commit() adds everything again, so the
    // mended file replaces it in the index before the hook runs.
    QVERIFY(repo.write("lists/chips.csv", csvBytes(rows)));
    QVERIFY(repo.commit("the list mended"));
}

QTEST_GUILESS_MAIN(TestChipdbGit)
#include "tst_chipdb_git.moc"
