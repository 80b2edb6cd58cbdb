// SPDX-License-Identifier: GPL-3.0-or-later
// The window's writers behind the one write check: Save, the merge tool's Save, Merge from and
// Recover, each run over the same problem table, doing what the writers' table of
// docs/file-formats.md says: refuse (a warning, nothing written), ask (a question; Cancel writes
// nothing, the other answer writes) or write (no question).
#include "dialog_helper.h"
#include "document/recovery.h"
#include "file_stamp.h"
#include "mergetool/merge_tool.h"
#include "recovery_copy.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"
#include "writers_table.h"

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace ChipFormat;
using namespace ViewHelper;

Q_DECLARE_METATYPE(chip_data)

namespace {

QVector<chip_data> cleanRows()
{
    return { TestData::chip(QStringLiteral("A")), TestData::chip(QStringLiteral("B")) };
}

chip_data withCell(chip_data c, int column, const QString &text)
{
    c.column(column) = text;
    return c;
}

QVector<chip_data> tableOf(MainWindow &w)
{
    QVector<chip_data> rows;
    for (int r = 0; r < w.chipModel()->rowCount(); ++r)
        rows << w.chipModel()->rowData(r);
    return rows;
}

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

} // namespace

class TestWindowWriters : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    WritersTable::Table m_docs;

    // The answer the docs give, and what the window did: "refuse" for a warning with OK alone,
    // "ask" for a question with Cancel, "write" for no message box.
    static QString seenAnswer(const Dialogs &d)
    {
        const QVector<SeenDialog> boxes = d.messages();
        if (boxes.isEmpty())
            return QStringLiteral("write");
        return boxes.first().buttons.contains(QStringLiteral("Cancel")) ? QStringLiteral("ask")
                                                                        : QStringLiteral("refuse");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_docs = WritersTable::read(QStringLiteral(SAMPLES_DIR "/../docs/file-formats.md"));
        QVERIFY(!m_docs.isEmpty());
    }
    void init()
    {
        TestSettings::clear();
        QDir(RecoveryKeeper::folderPath()).removeRecursively();
    }

    void eachWindowWriterDoesWhatTheWritersTableSays_data()
    {
        QTest::addColumn<QString>("finding");
        QTest::addColumn<QString>("writer");
        QTest::addColumn<chip_data>("problem");
        const QVector<std::pair<const char *, chip_data>> findings {
            { "a row that would not read back",
              withCell(TestData::chip(QStringLiteral("C")), ColManuf, "Win,bond") },
            { "a cell written as another text",
              withCell(TestData::chip(QStringLiteral("C")), ColVcc, "1.8V") },
            { "a chip listed twice", TestData::chip(QStringLiteral("A=8 M")) },
            { "an empty Manufacture or IC Name",
              withCell(TestData::chip(QStringLiteral("C")), ColManuf, "") },
        };
        for (const auto &f : findings) {
            for (const char *writer : { "Save", "merge tool's Save", "Merge from", "Recover" })
                QTest::newRow(
                    qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(writer), QLatin1String(f.first))))
                    << QString::fromLatin1(f.first) << QString::fromLatin1(writer) << f.second;
        }
    }
    void eachWindowWriterDoesWhatTheWritersTableSays()
    {
        QFETCH(QString, finding);
        QFETCH(QString, writer);
        QFETCH(chip_data, problem);
        const QString expected = m_docs.answer(finding, writer);
        QVERIFY2(!expected.isEmpty(), "the docs' table has no answer for it");
        QVector<chip_data> table = cleanRows();
        table.append(problem);
        const QByteArray cleanBytes = encodeDatabase(cleanRows());
        const QString out = TestData::writeFile(m_dir, QStringLiteral("out.Dat"), cleanBytes);

        MainWindow w;
        w.show();
        Dialogs d;
        // The window's writer over the table, with the answer given to a question it asks.
        auto run = [&](const QString &answer) {
            // Merge from asks for its file first, then asks its question.
            const bool merge = writer == QLatin1String("Merge from");
            if (merge)
                d.acceptFile(
                    TestData::writeFile(m_dir, QStringLiteral("problem.csv"), TestData::csvBytes(table)));
            if (answer == QLatin1String("OK"))
                d.press(QMessageBox::Ok);
            else if (!answer.isEmpty())
                d.pressText(answer);
            action(w, merge ? "actionMerge_from" : "actionSave")->trigger();
        };
        // What the writer wrote: the file for the Saves, the table for Merge from and Recover.
        auto written = [&] {
            if (writer == QLatin1String("Merge from") || writer == QLatin1String("Recover"))
                return tableOf(w) == table;
            return TestData::readFile(out) == encodeDatabase(table);
        };

        if (writer == QLatin1String("Recover")) {
            RecoveryCopy copy;
            copy.changed = QDateTime(QDate(2026, 12, 24), QTime(17, 45, 30));
            for (const chip_data &c : table)
                copy.rows.append(c.toColumns());
            QVERIFY(leaveACopy(copy));
            d.pressText(QStringLiteral("Recover"));
            w.offerRecovery();
            QVERIFY(d.allAnswered());
            QCOMPARE(d.messages().size(), 1); // the offer alone: no warning, no question
            QCOMPARE(expected, QStringLiteral("write"));
            QVERIFY(written());
            w.document()->startEmpty();
            return;
        }
        if (writer == QLatin1String("Merge from")) {
            w.document()->showUnsaved(out, cleanRows(), FileIo::Stamp::read(out));
        } else if (writer == QLatin1String("Save")) {
            w.document()->showUnsaved(out, table, FileIo::Stamp::read(out));
            w.setSaveInPlace(true);
        } else {
            const QString base = TestData::writeFile(m_dir, QStringLiteral("BASE.Dat"), cleanBytes);
            const QString local = TestData::writeFile(m_dir, QStringLiteral("LOCAL.Dat"), cleanBytes);
            const QString remote
                = TestData::writeFile(m_dir, QStringLiteral("REMOTE.csv"), TestData::csvBytes(table));
            auto *tool = new MergeTool(&w);
            QVERIFY(tool->start(base, local, remote, out));
            QCOMPARE(tool->unresolvedCount(), 0);
        }

        if (expected == QLatin1String("write")) {
            run(QString());
            QVERIFY(d.allAnswered());
            QCOMPARE(seenAnswer(d), expected);
            QVERIFY(written());
            return;
        }
        run(expected == QLatin1String("refuse") ? QStringLiteral("OK") : QStringLiteral("Cancel"));
        QVERIFY(d.allAnswered());
        QCOMPARE(seenAnswer(d), expected);
        QVERIFY(!written());
        if (expected == QLatin1String("refuse"))
            return;
        // The other answer of the question writes.
        const QStringList buttons = d.messages().first().buttons;
        QCOMPARE(buttons.size(), 2);
        const QString other = buttons.at(buttons.at(0) == QLatin1String("Cancel") ? 1 : 0);
        d.seen.clear();
        run(other);
        QVERIFY(d.allAnswered());
        QVERIFY(written());
    }
};

QTEST_MAIN(TestWindowWriters)
#include "tst_gui_writers.moc"
