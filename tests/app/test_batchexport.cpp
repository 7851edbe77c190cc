// SPDX-License-Identifier: GPL-3.0-or-later
// What a batch export plans to write: which series files an input stands
// for, in which order, under which names, and when two of them clash; and
// what a failed file's line says.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BatchExport.h"
#include "ExportFile.h"
#include "FileError.h"

namespace {

// Checks the planning of a batch export and the wording of its failures against real files in a
// temporary folder. Before each test, and each row of a data-driven one, init builds the same
// small tree anew; the planning tests turn names in it into a request and compare the plan, or the
// error thrown, with what is expected. The failure-text test needs only a path from the tree and
// an error made by hand. Nothing is exported: the output folder is only a name.
void Touch(const QString &path)
{
    // Opening a file for writing does not make its folder, so that comes first; mkpath also
    // succeeds when the folder is already there, as it is for the second file in "runs".
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    // Opening is enough to create the file. It stays empty, so the plans below cannot depend on
    // what a series file contains.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class BatchExportTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void plan_inputsInOrder_foldersBySeriesFilesInNameOrder_data();
    void plan_inputsInOrder_foldersBySeriesFilesInNameOrder();
    void plan_twoFilesOfOneName_clash_namingBoth();
    void plan_namesDifferingInLetterCase_clashWhereTheSystemIgnoresIt();
    void failureText_namesTheSeriesFileWhenItCouldNotBeRead_data();
    void failureText_namesTheSeriesFileWhenItCouldNotBeRead();

private:
    // Only joins the name to the temporary folder, without asking whether it exists; "missing.ilg"
    // and "out" rely on that.
    QString Path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void BatchExportTest::init()
{
    // Replacing the pointer deletes the previous folder with all in it, so files a test added,
    // such as "elsewhere/c.ilg", do not reach the next one.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // One folder of series files, beside them what is not one.
    for (const char *name : {"runs/b.ilg", "runs/A.ILG", "runs/.hidden.ilg", "runs/c.ilg", "runs/notes.txt",
                             "runs/old.ilg.bak", "runs/inner/d.ilg", "single.ilg", "other/a.txt"})
        Touch(Path(QString::fromLatin1(name)));
}

void BatchExportTest::plan_inputsInOrder_foldersBySeriesFilesInNameOrder_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<ExportType>("format");
    QTest::addColumn<QStringList>("series");  // the files planned, in order
    QTest::addColumn<QStringList>("written"); // and their outputs' names
    // The folder gives four of its files: the extension matches in either letter case and a hidden
    // file counts, while "notes.txt", "old.ilg.bak" and the nested "inner/d.ilg" stay out.
    QTest::newRow("a file, then a folder's series files, not its folders")
        << QStringList{"single.ilg", "runs"} << ExportType::Png
        << QStringList{"single.ilg", "runs/.hidden.ilg", "runs/A.ILG", "runs/b.ilg", "runs/c.ilg"}
        << QStringList{"single.png", ".hidden.png", "A.png", "b.png", "c.png"};
    QTest::newRow("each type's extension: svg") << QStringList{"single.ilg"} << ExportType::Svg
                                                << QStringList{"single.ilg"} << QStringList{"single.svg"};
    QTest::newRow("spreadsheet: csv") << QStringList{"single.ilg"} << ExportType::SpreadsheetCsv
                                      << QStringList{"single.ilg"} << QStringList{"single.csv"};
    // "b.ilg" comes up three times: by name, through "inner/..", and from the folder. The first
    // mention fixes its place, so it leads the plan and the folder adds only the three files not
    // yet listed.
    QTest::newRow("a file named twice, by two spellings: once")
        << QStringList{"runs/b.ilg", "single.ilg", "runs/inner/../b.ilg", "runs"} << ExportType::Csv
        << QStringList{"runs/b.ilg", "single.ilg", "runs/.hidden.ilg", "runs/A.ILG", "runs/c.ilg"}
        << QStringList{"b.csv", "single.csv", ".hidden.csv", "A.csv", "c.csv"};
    // The extension filter applies to a folder's contents, not to a file named outright. Only a
    // series extension is replaced; "notes.txt" keeps its own and gains ".png".
    QTest::newRow("a file given by name, whatever its extension")
        << QStringList{"runs/notes.txt"} << ExportType::Png << QStringList{"runs/notes.txt"}
        << QStringList{"notes.txt.png"};
    QTest::newRow("a missing file: planned, it fails when read")
        << QStringList{"missing.ilg"} << ExportType::Png << QStringList{"missing.ilg"} << QStringList{"missing.png"};
    // An empty plan, not an error: "other" holds nothing but "a.txt".
    QTest::newRow("a folder without series files") << QStringList{"other"} << ExportType::Png << QStringList{}
                                                   << QStringList{};
}

void BatchExportTest::plan_inputsInOrder_foldersBySeriesFilesInNameOrder()
{
    QFETCH(QStringList, inputs);
    QFETCH(ExportType, format);
    QFETCH(QStringList, series);
    QFETCH(QStringList, written);
    BatchExportRequest request;
    request.OutDir = Path(QStringLiteral("out"));
    request.Format = format;
    for (const QString &input : inputs)
        request.Inputs << Path(input);

    const QList<BatchExportItem> plan = PlanBatchExport(request);

    QStringList planned, outputs;
    for (const BatchExportItem &item : plan) {
        // Relative to the temporary folder, whose name differs from run to run, so that the rows
        // can hold fixed names.
        planned << QDir(m_dir->path()).relativeFilePath(item.SeriesPath);
        // Outputs lie directly in the output folder, whichever folder the series came from:
        // "runs/b.ilg" goes to "out/b.csv", not "out/runs/b.csv".
        QCOMPARE(QFileInfo(item.OutPath).absolutePath(), request.OutDir);
        outputs << QFileInfo(item.OutPath).fileName();
    }
    QCOMPARE(planned, series);
    QCOMPARE(outputs, written);
}

void BatchExportTest::plan_twoFilesOfOneName_clash_namingBoth()
{
    Touch(Path(QStringLiteral("elsewhere/c.ilg")));
    BatchExportRequest request;
    request.OutDir = Path(QStringLiteral("out"));
    // The clash is between a file found in a folder and one given by name. The request sets no
    // format, so the "c.png" expected below also pins the default one.
    request.Inputs = QStringList{Path(QStringLiteral("runs")), Path(QStringLiteral("elsewhere/c.ilg"))};
    try {
        PlanBatchExport(request);
        QFAIL("two files to be written to one were planned");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), QStringLiteral("%1 и %2 оба были бы записаны в %3")
                                      .arg(QDir::toNativeSeparators(Path(QStringLiteral("runs/c.ilg"))),
                                           QDir::toNativeSeparators(Path(QStringLiteral("elsewhere/c.ilg"))),
                                           QDir::toNativeSeparators(Path(QStringLiteral("out/c.png")))));
    }
}

void BatchExportTest::plan_namesDifferingInLetterCase_clashWhereTheSystemIgnoresIt()
{
    // "runs/A.ILG" and "elsewhere/a.ilg" would write "A.png" and "a.png".
    Touch(Path(QStringLiteral("elsewhere/a.ilg")));
    BatchExportRequest request;
    request.OutDir = Path(QStringLiteral("out"));
    request.Inputs = QStringList{Path(QStringLiteral("runs/A.ILG")), Path(QStringLiteral("elsewhere/a.ilg"))};
#ifdef Q_OS_WIN
    try {
        PlanBatchExport(request);
        QFAIL("two files to be written to one file were planned");
    } catch (const FileError &error) {
        // The two series stand in input order, and the output is spelled as the second would write
        // it: "a.png", not "A.png".
        QCOMPARE(error.message(), QStringLiteral("%1 и %2 оба были бы записаны в %3")
                                      .arg(QDir::toNativeSeparators(Path(QStringLiteral("runs/A.ILG"))),
                                           QDir::toNativeSeparators(Path(QStringLiteral("elsewhere/a.ilg"))),
                                           QDir::toNativeSeparators(Path(QStringLiteral("out/a.png")))));
    }
#else
    // Elsewhere the two names count as different files, so both items stay in the plan.
    QCOMPARE(PlanBatchExport(request).size(), 2);
#endif
}

void BatchExportTest::failureText_namesTheSeriesFileWhenItCouldNotBeRead_data()
{
    QTest::addColumn<bool>("unread");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("always");
    // "%1" stands for the series path, known only once the test runs; a row without it expects no
    // path in the text.
    QTest::addColumn<QString>("text");
    QTest::newRow("unread, in a line") << true << 3 << false << "%1, строка 3: 'x' is not a valid integer value.";
    QTest::newRow("unread, in no line") << true << 0 << false << "%1: 'x' is not a valid integer value.";
    QTest::newRow("the output failed: its own words") << false << 0 << false << "'x' is not a valid integer value.";
    QTest::newRow("the output failed, in a batch: named") << false << 0 << true
                                                          << "%1: 'x' is not a valid integer value.";
}

void BatchExportTest::failureText_namesTheSeriesFileWhenItCouldNotBeRead()
{
    QFETCH(bool, unread);
    QFETCH(int, line);
    QFETCH(bool, always);
    QFETCH(QString, text);
    const QString series = Path(QStringLiteral("runs/b.ilg"));
    const FileError error(QStringLiteral("'x' is not a valid integer value"), line);
    // Both branches carry the same message and line; wrapping the error in SeriesReadError is all
    // that marks it as a failure to read the series.
    const QString shown = unread ? ExportFailureText(series, SeriesReadError(error), always)
                                 : ExportFailureText(series, error, always);
    // QString::arg warns when there is no marker to replace, so a text without one is compared as
    // it stands.
    QCOMPARE(shown, text.contains(u"%1") ? text.arg(QDir::toNativeSeparators(series)) : text);
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(BatchExportTest)
#include "test_batchexport.moc"
