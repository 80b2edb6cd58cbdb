// SPDX-License-Identifier: GPL-3.0-or-later
// Every way a file comes into the window gives the core reader's answer of what it is: Open, Import
// from CSV, Compare with and Merge from, a drop and a database named at start, over files whose
// name says one kind and whose bytes another, or neither.
#include "dialog_helper.h"
#include "file_reader.h"
#include "table/chip_table_model.h"
#include "test_data.h"
#include "view_helper.h"
#include "window/chip_editor.h"

#include <QMimeData>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

using namespace TestData;
using namespace ViewHelper;

Q_DECLARE_METATYPE(FileReader::Kind)

namespace {

QVector<chip_data> rowsOf(ChipTableModel *m)
{
    QVector<chip_data> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->rowData(r);
    return rows;
}

// The file as the reader reads it for a caller that takes either kind.
FileReader::Result readerAnswer(const QString &path)
{
    FileReader::Request request;
    request.accept = FileReader::Accept::Either;
    return FileReader::read(path, request);
}

} // namespace

class TestFileKinds : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString emptyDb;

    // Fills the file-kind table: a name, the bytes, and what the reader says they are.
    static void fileKindRows()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<FileReader::Kind>("kind");
        const QVector<chip_data> rows = generatedChips(3);
        const QByteArray csv = csvBytes(rows);
        const QByteArray db = ChipFormat::encodeDatabase(rows);
        QTest::newRow("a CSV with lines before its header, named pre.Dat")
            << "pre.Dat" << QByteArray("Exported from the lab's sheet\n\n") + csv << FileReader::Kind::Csv;
        QTest::newRow("a CSV named .Dat") << "plain.Dat" << csv << FileReader::Kind::Csv;
        QTest::newRow("a database named .csv") << "records.csv" << db << FileReader::Kind::Database;
        QTest::newRow("a CSV with a byte-order mark")
            << "bom.csv" << QByteArray("\xEF\xBB\xBF") + csv << FileReader::Kind::Csv;
        QTest::newRow("a header in other letter case")
            << "lower.Dat" << csvBytes({}).toLower() + csvBytes(rows).mid(csvBytes({}).size())
            << FileReader::Kind::None;
        QTest::newRow("a CR-only \"CSV\"")
            << "mac.csv" << QByteArray(csv).replace('\n', '\r') << FileReader::Kind::None;
        QTest::newRow("a database with a CSV header after its end record")
            << "tail.Dat" << db + csv << FileReader::Kind::Database;
    }

    // Writes the row's file and checks the reader's answer for it, which the window must give.
    QString fileOfRow(FileReader::Result *answer)
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(FileReader::Kind, kind);
        const QString path = writeFile(dir, name, bytes);
        *answer = readerAnswer(path);
        return answer->kind == kind && answer->ok() == (kind != FileReader::Kind::None) ? path : QString();
    }

    // A refusal: one warning, with the reader's reason under it, and the table as it was.
    static QString refusalProblem(const Dialogs &d, const FileReader::Result &answer, const QString &text)
    {
        const QVector<SeenDialog> boxes = d.messages();
        if (boxes.size() != 1)
            return QStringLiteral("%1 message boxes").arg(boxes.size());
        if (boxes.first().title != QLatin1String("Warning") || boxes.first().text != text)
            return boxes.first().describe();
        if (boxes.first().informative != answer.reason)
            return QStringLiteral("details \"%1\", the reader says \"%2\"")
                .arg(boxes.first().informative, answer.reason);
        return QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        emptyDb = writeFile(dir, QStringLiteral("empty.Dat"), ChipFormat::encodeDatabase({}));
        QVERIFY(!emptyDb.isEmpty());
    }
    void init() { TestSettings::clear(); }

    // Open: a CSV file gets the question, whose Import gives the reader's rows; a database opens
    // with the reader's rows (and its damage warned of); neither is refused with the reader's reason.
    void openGivesTheReadersAnswer_data() { fileKindRows(); }
    void openGivesTheReadersAnswer()
    {
        FileReader::Result answer;
        const QString path = fileOfRow(&answer);
        QVERIFY2(!path.isEmpty(), "the reader's answer is not the row's");
        const bool warned = answer.kind == FileReader::Kind::None || !answer.damage.isEmpty();
        {
            MainWindow w;
            Dialogs d;
            QVERIFY(w.openDatabase(emptyDb));
            d.acceptFile(path);
            if (answer.kind == FileReader::Kind::Csv)
                d.pressText(QStringLiteral("Import"));
            if (warned)
                d.press();
            action(w, QStringLiteral("actionOpen"))->trigger();
            QVERIFY(d.allAnswered());
            QCOMPARE(d.unexpected, 0);
            const QVector<SeenDialog> boxes = d.messages();
            switch (answer.kind) {
            case FileReader::Kind::Csv:
                QCOMPARE(boxes.size(), 1);
                QCOMPARE(boxes.first().text,
                         QStringLiteral("\"%1\" is a CSV file.").arg(QFileInfo(path).fileName()));
                QVERIFY(rowsOf(w.chipModel()) == answer.rows);
                QCOMPARE(w.windowFilePath(), QString()); // imported rows belong to no file
                break;
            case FileReader::Kind::Database:
                QCOMPARE(boxes.size(), warned ? 1 : 0);
                QVERIFY(rowsOf(w.chipModel()) == answer.rows);
                QCOMPARE(w.windowFilePath(), path);
                break;
            case FileReader::Kind::None: {
                const QString problem = refusalProblem(
                    d, answer, QStringLiteral("Cannot open \"%1\".").arg(QDir::toNativeSeparators(path)));
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
                QCOMPARE(w.chipModel()->rowCount(), 0);
                QCOMPARE(w.windowFilePath(), emptyDb);
                break;
            }
            }
        }
        // The command line and the recent files open a file the same way, with no question.
        MainWindow started;
        Dialogs quiet;
        if (warned)
            quiet.press();
        QCOMPARE(started.openDatabase(path), answer.kind != FileReader::Kind::None);
        QVERIFY(quiet.allAnswered());
        if (answer.kind != FileReader::Kind::None)
            QVERIFY(rowsOf(started.chipModel()) == answer.rows);
    }

    // Import from CSV: a CSV file's rows are appended; anything else is refused as no CSV file,
    // with the reader's reason.
    void importGivesTheReadersAnswer_data() { fileKindRows(); }
    void importGivesTheReadersAnswer()
    {
        FileReader::Result answer;
        const QString path = fileOfRow(&answer);
        QVERIFY2(!path.isEmpty(), "the reader's answer is not the row's");
        MainWindow w;
        Dialogs d;
        QVERIFY(w.openDatabase(emptyDb));
        d.acceptFile(path);
        if (answer.kind != FileReader::Kind::Csv)
            d.press();
        action(w, QStringLiteral("actionImport_from_CSV"))->trigger();
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        if (answer.kind == FileReader::Kind::Csv) {
            QCOMPARE(d.messages().size(), 0);
            QVERIFY(rowsOf(w.chipModel()) == answer.rows);
            return;
        }
        FileReader::Request csvOnly;
        csvOnly.accept = FileReader::Accept::Csv;
        const QString problem = refusalProblem(d, FileReader::read(path, csvOnly),
                                               QStringLiteral("Invalid CSV header file format."));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(w.chipModel()->rowCount(), 0);
    }

    // Compare with and Merge from take either kind by the reader's rule: against an empty table the
    // comparison counts the reader's rows as added, and the merge adds them; neither kind is refused.
    void compareAndMergeGiveTheReadersAnswer_data() { fileKindRows(); }
    void compareAndMergeGiveTheReadersAnswer()
    {
        FileReader::Result answer;
        const QString path = fileOfRow(&answer);
        QVERIFY2(!path.isEmpty(), "the reader's answer is not the row's");
        MainWindow w;
        QVERIFY(w.openDatabase(emptyDb));
        const bool refused = answer.kind == FileReader::Kind::None;
        const QString cannotOpen = QStringLiteral("Cannot open \"%1\".").arg(QDir::toNativeSeparators(path));
        {
            Dialogs d;
            d.acceptFile(path);
            if (refused)
                d.press();
            action(w, QStringLiteral("actionCompare_with"))->trigger();
            QVERIFY(d.allAnswered());
            QCOMPARE(d.unexpected, 0);
            if (refused) {
                const QString problem = refusalProblem(d, answer, cannotOpen);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            } else {
                QCOMPARE(d.messages().size(), 0);
                const QString compared
                    = QStringLiteral("Compared with %1: 0 only in this table, %2 only in %1, 0 changed")
                          .arg(QFileInfo(path).fileName())
                          .arg(answer.rows.size());
                QVERIFY2(status(w).startsWith(compared), qPrintable(status(w)));
            }
        }
        Dialogs merging;
        merging.acceptFile(path);
        if (refused)
            merging.press();
        action(w, QStringLiteral("actionMerge_from"))->trigger();
        QVERIFY(merging.allAnswered());
        QCOMPARE(merging.unexpected, 0);
        if (refused) {
            const QString problem = refusalProblem(merging, answer, cannotOpen);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            QCOMPARE(w.chipModel()->rowCount(), 0);
        } else {
            QCOMPARE(merging.messages().size(), 0);
            QVERIFY(rowsOf(w.chipModel()) == answer.rows);
        }
    }

    // A dropped file: a CSV file's rows are added to the table, a database opens; by the bytes,
    // whatever the name.
    void dropGivesTheReadersAnswer_data() { fileKindRows(); }
    void dropGivesTheReadersAnswer()
    {
        FileReader::Result answer;
        const QString path = fileOfRow(&answer);
        QVERIFY2(!path.isEmpty(), "the reader's answer is not the row's");
        // A chip of its own, so that no row of the file has a key the table holds (which asks first).
        QVector<chip_data> own = generatedChips(1);
        own[0].chipName = QStringLiteral("BASE-ONLY");
        const QString base = writeFile(dir, QStringLiteral("base.Dat"), ChipFormat::encodeDatabase(own));
        MainWindow w;
        Dialogs d;
        QVERIFY(w.openDatabase(base));
        const bool warned = answer.kind == FileReader::Kind::None || !answer.damage.isEmpty();
        if (warned)
            d.press();
        QMimeData mime;
        mime.setUrls({ QUrl::fromLocalFile(path) });
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(d.allAnswered());
        QCOMPARE(d.unexpected, 0);
        switch (answer.kind) {
        case FileReader::Kind::Csv:
            QVERIFY(rowsOf(w.chipModel()) == own + answer.rows);
            QCOMPARE(w.windowFilePath(), base);
            break;
        case FileReader::Kind::Database:
            QVERIFY(rowsOf(w.chipModel()) == answer.rows);
            QCOMPARE(w.windowFilePath(), path);
            break;
        case FileReader::Kind::None:
            QCOMPARE(d.messages().size(), 1);
            QCOMPARE(d.messages().first().informative, answer.reason);
            QVERIFY(rowsOf(w.chipModel()) == own);
            break;
        }
    }
};

QTEST_MAIN(TestFileKinds)
#include "tst_gui_file_kinds.moc"
