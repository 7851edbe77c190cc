// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "BatchExport.h"
#include "ChartExport.h"
#include "../export/ExportFixture.h"
#include "CommandLine.h"
#include "Presentation.h"
#include "QtCanvas.h"
#include "SeriesFile.h"

// Checks the command line inside the test process, along the path a request takes:
// ParseCommandLine turns an argument list into a CommandLineRequest, PlanBatchExport turns a batch
// request into pairs of input and output, and RunCommandLine and RunExport carry a request out and
// write to the text streams they are given. Most tests come in pairs: Qt Test calls the _data slot
// first, then the slot of the same name once for each row. The tests share only the series file
// that initTestCase writes; those that need other files make them in a temporary folder of their
// own.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void parseCommandLine_qtOptionsCountForNothing_data();
    void parseCommandLine_qtOptionsCountForNothing();
    void parseCommandLine_data();
    void parseCommandLine();

    void parseBatchExport_data();
    void parseBatchExport();
    void planBatchExport_folderGivesItsSeriesFiles();
    void planBatchExport_twoInputsForOneOutput_throwsNamingBoth_data();
    void planBatchExport_twoInputsForOneOutput_throwsNamingBoth();

    void runCommandLine_printsWhatTheRequestAsks_data();
    void runCommandLine_printsWhatTheRequestAsks();
    void runCommandLine_help_listsOursNotQts();

    void runExport_drawsTheSeriesAsOpenLeavesIt_data();
    void runExport_drawsTheSeriesAsOpenLeavesIt();
    void runExport_failure_printsTheErrorBoxTextAndWritesNothing_data();
    void runExport_failure_printsTheErrorBoxTextAndWritesNothing();
    void runExport_toCsv_rowsReachTheSteppedLastStep_data();
    void runExport_toCsv_rowsReachTheSteppedLastStep();

private:
    // Removed with its contents when the test object goes, so the sample file lasts through all
    // the slots.
    QTemporaryDir m_dir;
    QString m_seriesPath;
};

void CommandLineTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_seriesPath = m_dir.filePath(QStringLiteral("sample.ilg"));
    // Written with last step 4, while the export tests expect 3 after reading: a last step that
    // did not come from the readings would change the picture they compare.
    WriteSeriesFile(m_seriesPath, SampleSeries(4, 4));
}

using Kind = CommandLineRequest::Kind;

// The whole argument list, the program's name first, as the system gives it
// before the application object takes Qt's own options out.
void CommandLineTest::parseCommandLine_qtOptionsCountForNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("file");

    QTest::newRow("no arguments: the window") << QStringList{"ilvor"} << Kind::Window << "";
    QTest::newRow("a file only: the window") << QStringList{"ilvor", "s.ilg"} << Kind::Window << "s.ilg";
    QTest::newRow("Qt's own options: the window") << QStringList{"ilvor", "-platform", "xcb"} << Kind::Window << "";
    // Read as a cluster of short options, -reverse would contain the v of -v and ask for the
    // version. Expecting the window shows that the whole word is taken as Qt's.
    QTest::newRow("a Qt option holding v and h: the window")
        << QStringList{"ilvor", "-reverse", "-nograb"} << Kind::Window << "";
    // Covers options with a separate value, such as "-style fusion", and without one, such as
    // --reverse. If a value were not taken out with its option, "fusion" or "t" would count as a
    // second series file and the row would end in an error.
    QTest::newRow("Qt's options around the file")
        << QStringList{"ilvor", "-style", "fusion", "s.ilg", "--reverse", "-qwindowtitle", "t"} << Kind::Window
        << "s.ilg";
    QTest::newRow("Qt's option with =") << QStringList{"ilvor", "-style=fusion", "s.ilg"} << Kind::Window << "s.ilg";
    // The first entry is skipped whatever it looks like. Parsed as an option, this one would be an
    // --export without its value, which is an error.
    QTest::newRow("the program's name is no option") << QStringList{"--export"} << Kind::Window << "";
    QTest::newRow("Qt's options with --export")
        << QStringList{"ilvor", "-platform", "offscreen", "--export", "c.png", "s.ilg"} << Kind::Export << "s.ilg";
    QTest::newRow("--export=") << QStringList{"ilvor", "s.ilg", "--export=c.png"} << Kind::Export << "s.ilg";
    // The export's own options do not make an export: without --export they are an error, not a
    // window start that ignores them.
    QTest::newRow("--step without --export") << QStringList{"ilvor", "--step", "3"} << Kind::Error << "";
    QTest::newRow("--fixed") << QStringList{"ilvor", "--fixed"} << Kind::Error << "";
    QTest::newRow("unknown option beside Qt's") << QStringList{"ilvor", "-reverse", "--bogus"} << Kind::Error << "";
    // With no value after it, -style is not dropped silently: the request becomes an error.
    QTest::newRow("Qt's option without its value") << QStringList{"ilvor", "-style"} << Kind::Error << "";
    QTest::newRow("-h") << QStringList{"ilvor", "-h"} << Kind::Help << "";
    QTest::newRow("--help-all") << QStringList{"ilvor", "--help-all"} << Kind::Help << "";
    QTest::newRow("-v") << QStringList{"ilvor", "-v"} << Kind::Version << "";
}

void CommandLineTest::parseCommandLine_qtOptionsCountForNothing()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(QString, file);

    const CommandLineRequest request = ParseCommandLine(arguments);
    QCOMPARE(request.Action, kind);
    // The path has two homes: Export.SeriesPath for an export, OpenPath for the rest. For errors,
    // help and version the column is empty, so OpenPath has to stay empty too.
    QCOMPARE(kind == Kind::Export ? request.Export.SeriesPath : request.OpenPath, file);
}

void CommandLineTest::parseCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("file");
    // 0 stands for a command line without --step. It cannot be mistaken for a given step, because
    // "--step 0" is refused.
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("text");

    QTest::newRow("export") << QStringList{"--export", "c.png", "s.ilg"} << Kind::Export << "c.png" << "s.ilg" << 0
                            << false << "";
    QTest::newRow("every option, = forms, file first")
        << QStringList{"s.ilg", "--step=5", "--fixed", "--export=c.pdf"} << Kind::Export << "c.pdf" << "s.ilg" << 5
        << true << "";
    // Steps 1 and 99 are the ends of the accepted range; the failure rows below try 0 and 100, the
    // nearest values outside it.
    QTest::newRow("step 1") << QStringList{"--export", "c.svg", "--step", "1", "s.ilg"} << Kind::Export << "c.svg"
                            << "s.ilg" << 1 << false << "";
    QTest::newRow("step 99") << QStringList{"--export", "c.svg", "--step", "99", "s.ilg"} << Kind::Export << "c.svg"
                             << "s.ilg" << 99 << false << "";
    QTest::newRow("csv") << QStringList{"--export", "c.csv", "--step", "7", "s.ilg"} << Kind::Export << "c.csv"
                         << "s.ilg" << 7 << false << "";
    QTest::newRow("window with a file") << QStringList{"s.ilg"} << Kind::Window << "" << "s.ilg" << 0 << false << "";
    QTest::newRow("window alone") << QStringList{} << Kind::Window << "" << "" << 0 << false << "";

    // Fills the columns that say nothing about an error with neutral values. The test compares
    // only Action and Text for such rows, so the text is what tells one failure from another.
    const auto failure = [](const char *name, const QStringList &arguments, const QString &text) {
        QTest::newRow(name) << arguments << Kind::Error << "" << "" << 0 << false << text;
    };
    failure("step 0", {"--export", "c.png", "--step", "0", "s.ilg"},
            R"(Неверный --step «0»: шаг — число от 1 до 99)");
    failure("step 100", {"--export", "c.png", "--step", "100", "s.ilg"},
            R"(Неверный --step «100»: шаг — число от 1 до 99)");
    // The value has to be a number as a whole: "5x" is refused and not read as 5.
    failure("step not a number", {"--export", "c.png", "--step", "5x", "s.ilg"},
            R"(Неверный --step «5x»: шаг — число от 1 до 99)");
    failure("no series file", {"--export", "c.png"},
            "Не указан файл серии: ilvor --export OUT [--format TYPE] [--step N] [--fixed] FILE.ilg");
    failure("two series files", {"--export", "c.png", "a.ilg", "b.ilg"}, "Только один файл серии за раз, а не 2");
    failure("window with two files", {"a.ilg", "b.ilg"}, "Только один файл серии за раз, а не 2");
    failure("no --export", {"--fixed", "s.ilg"}, "Делать нечего: файл для записи называет --export OUT");
    // "--export=" does carry a value, an empty one, so it gets the program's own message. The row
    // below has no value at all and gets the option parser's.
    failure("empty --export", {"--export=", "s.ilg"}, "--export нужно имя файла для записи");
    failure("--export without its value", {"--export"}, "Missing value after '--export'.");
    failure("unknown option", {"--export", "c.png", "--bogus", "s.ilg"}, "Unknown option 'bogus'.");

    QTest::newRow("version") << QStringList{"--version"} << Kind::Version << "" << "" << 0 << false << "";
    QTest::newRow("help") << QStringList{"--help"} << Kind::Help << "" << "" << 0 << false << "";
}

void CommandLineTest::parseCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(QString, out);
    QFETCH(QString, file);
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(QString, text);

    // The rows leave out the program's name. It has to be put in front here, or the parser would
    // skip the first real argument in its place.
    const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments);
    QCOMPARE(request.Action, kind);
    // Compared for every kind, so a request that is not an error must carry no text.
    QCOMPARE(request.Text, text);
    if (kind == Kind::Window)
        QCOMPARE(request.OpenPath, file);
    // The export fields are looked at only when the request is an export; for the other kinds the
    // test makes no demand on them.
    if (kind == Kind::Export) {
        QCOMPARE(request.Export.OutPath, out);
        QCOMPARE(request.Export.SeriesPath, file);
        QCOMPARE(request.Export.Step, step);
        QCOMPARE(request.Export.Fixed, fixed);
    }
}

void CommandLineTest::parseBatchExport_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("text");

    // Without --format the batch writes png, and without --step and --fixed it gets the same 0 and
    // false as a single export.
    QTest::newRow("png by default") << QStringList{"--export-dir", "out", "a.ilg"} << Kind::BatchExport << "png"
                                    << QStringList{"a.ilg"} << 0 << false << "";
    // Options may stand between the inputs. The inputs keep their order, a.ilg, lab, b.ilg, and
    // the format word is accepted in any case: SVG comes back as svg.
    QTest::newRow("every option, files and folders")
        << QStringList{"a.ilg", "--export-dir=out", "--format=SVG", "lab", "--step", "9", "--fixed", "b.ilg"}
        << Kind::BatchExport << "svg" << QStringList{"a.ilg", "lab", "b.ilg"} << 9 << true << "";

    const auto failure = [](const char *name, const QStringList &arguments, const QString &text) {
        QTest::newRow(name) << arguments << Kind::Error << "" << QStringList{} << 0 << false << text;
    };
    failure("unknown format", {"--export-dir", "out", "--format", "gif", "a.ilg"},
            R"(Неизвестный формат «gif»: используйте png, svg, pdf, csv, spreadsheet или protocol)");
    failure("no input", {"--export-dir", "out"},
            "Не указан файл серии: ilvor --export-dir OUTDIR [--format png|svg|pdf|csv|spreadsheet|protocol] "
            "[--step N] [--fixed] FILE.ilg|FOLDER...");
    failure("empty folder name", {"--export-dir=", "a.ilg"}, "--export-dir нужна папка, в которую записывать");
    // The two kinds of export exclude each other; neither wins silently over the other.
    failure("with --export", {"--export-dir", "out", "--export", "c.png", "a.ilg"},
            "--export записывает один файл, а --export-dir много: укажите что-то одно");
    // --format alone starts no batch. The message is the one for a missing --export, the same as
    // for a lone --fixed.
    failure("--format alone", {"--format", "svg", "a.ilg"}, "Делать нечего: файл для записи называет --export OUT");
    failure("bad step", {"--export-dir", "out", "--step", "100", "a.ilg"},
            R"(Неверный --step «100»: шаг — число от 1 до 99)");
}

void CommandLineTest::parseBatchExport()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(QString, format);
    QFETCH(QStringList, inputs);
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(QString, text);

    const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments);
    QCOMPARE(request.Action, kind);
    QCOMPARE(request.Text, text);
    if (kind == Kind::BatchExport) {
        // There is no column for the folder because both successful rows name "out", once after a
        // space and once after "=".
        QCOMPARE(request.Batch.OutDir, QStringLiteral("out"));
        // Compared as a word, so the row also checks that the parsed type turns back into the
        // lower-case name.
        QCOMPARE(ExportTypeWord(request.Batch.Format), format);
        QCOMPARE(request.Batch.Inputs, inputs);
        QCOMPARE(request.Batch.Step, step);
        QCOMPARE(request.Batch.Fixed, fixed);
    }
}

void CommandLineTest::planBatchExport_folderGivesItsSeriesFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir root(dir.path());
    // A folder whose name ends in .ilg. It must not be planned as a series file, so the extension
    // alone does not decide.
    QVERIFY(root.mkpath(QStringLiteral("lab/inner.ilg")));
    // Opening for writing is enough to create each file. They stay empty, and the plan still has
    // to succeed, so it cannot depend on what the files contain.
    for (const char *name : {"lab/b.ilg", "lab/A.ILG", "lab/notes.txt", "lab/b.ilg.bak", "plain"})
        QVERIFY(QFile(root.filePath(QLatin1String(name))).open(QIODevice::WriteOnly));

    BatchExportRequest request;
    request.OutDir = dir.filePath(QStringLiteral("out"));
    request.Format = ExportType::Csv;
    // The folder's own b.ilg named again is written once; a file named without
    // ".ilg" keeps its whole name.
    request.Inputs = QStringList{root.filePath(QStringLiteral("lab")), root.filePath(QStringLiteral("plain")),
                                 root.filePath(QStringLiteral("lab/../lab/b.ilg"))};
    // The folder is replaced by its own files in name order, at the place where it was given:
    // A.ILG, then b.ilg. notes.txt and b.ilg.bak fall out by their extension, while "plain" stays
    // because it was named directly. The third input leads back to lab/b.ilg and adds no fourth
    // item.
    const QList<BatchExportItem> expected{
        {root.filePath(QStringLiteral("lab/A.ILG")), root.filePath(QStringLiteral("out/A.csv"))},
        {root.filePath(QStringLiteral("lab/b.ilg")), root.filePath(QStringLiteral("out/b.csv"))},
        {root.filePath(QStringLiteral("plain")), root.filePath(QStringLiteral("out/plain.csv"))},
    };
    QCOMPARE(PlanBatchExport(request), expected);
}

void CommandLineTest::planBatchExport_twoInputsForOneOutput_throwsNamingBoth_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Only the base name goes into the output name, so x/a.ilg and y/a.ilg would both become
    // out/a.png.
    QTest::newRow("one name in two folders") << "x/a.ilg" << "y/a.ilg";
#ifndef Q_OS_WIN
    // Two files here; on Windows one file under two names, written once.
    QTest::newRow("letter case of the extension") << "x/a.ilg" << "x/a.ILG";
#endif
    // "x/a" has no extension to lose and a.ilg loses its own, so both end as out/a.png.
    QTest::newRow("with and without the extension") << "x/a" << "y/a.ilg";
}

void CommandLineTest::planBatchExport_twoInputsForOneOutput_throwsNamingBoth()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The format is left as the request has it by default; the expected message ends in a.png, so
    // that default has to stay png.
    BatchExportRequest request;
    request.OutDir = dir.filePath(QStringLiteral("out"));
    // Neither file is created. The clash has to be found from the names, before anything is read.
    request.Inputs = QStringList{dir.filePath(first), dir.filePath(second)};
    try {
        PlanBatchExport(request);
        // Needed because the comparison sits in the catch block: a call that returned normally
        // would otherwise let the test pass.
        QFAIL("no clash reported");
    } catch (const FileError &error) {
        // Named in the system's own form.
        QCOMPARE(error.message(), QStringLiteral("%1 и %2 оба были бы записаны в %3")
                                      .arg(QDir::toNativeSeparators(request.Inputs[0]),
                                           QDir::toNativeSeparators(request.Inputs[1]),
                                           QDir::toNativeSeparators(dir.filePath(QStringLiteral("out/a.png")))));
    }
}

void CommandLineTest::runCommandLine_printsWhatTheRequestAsks_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Both streams are compared in each row, so text that lands in the wrong one fails twice.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    QTest::newRow("version") << QStringList{"--version"} << 0 << QStringLiteral("ilvor %1\n").arg(ProgramVersion)
                             << "";
    // The parser's text already ends in a full stop and gets no second one. The texts of the next
    // rows come without it, and printing adds it.
    QTest::newRow("failure, in the error box's form")
        << QStringList{"--export", "c.png", "--bogus"} << 1 << "" << "Unknown option 'bogus'.\n";
    QTest::newRow("nothing to do") << QStringList{"--fixed"} << 1 << ""
                                   << "Делать нечего: файл для записи называет --export OUT.\n";
    // A window start has nothing for the command line to run.
    QTest::newRow("window") << QStringList{"s.ilg"} << 1 << ""
                            << "Делать нечего: файл для записи называет --export OUT.\n";
}

void CommandLineTest::runCommandLine_printsWhatTheRequestAsks()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QString printed;
    QString messages;
    // A QTextStream over a QString writes into the string itself, so the text can be compared
    // without a flush.
    QTextStream outStream(&printed);
    QTextStream errStream(&messages);
    QCOMPARE(RunCommandLine(ParseCommandLine(QStringList{"ilvor"} + arguments), outStream, errStream), status);
    QCOMPARE(printed, out);
    QCOMPARE(messages, err);
}

void CommandLineTest::runCommandLine_help_listsOursNotQts()
{
    QString printed;
    QString messages;
    QTextStream out(&printed);
    QTextStream err(&messages);
    QCOMPARE(RunCommandLine(ParseCommandLine({"ilvor", "--help"}), out, err), 0);
    QCOMPARE(messages, QString());
    QVERIFY2(printed.contains(u"--export <out>") && printed.contains(u"--export-dir <outdir>"), qPrintable(printed));
    // Qt's help takes the program's name from the running application, so it is this test's binary
    // here and not the "ilvor" passed in the list.
    QVERIFY2(printed.contains(QCoreApplication::arguments().constFirst()), qPrintable(printed));
    // Words from Qt's own -platform and -reverse. Their absence shows that plain --help leaves out
    // the options the application object handles.
    QVERIFY2(!printed.contains(u"platform") && !printed.contains(u"reverse"), qPrintable(printed));
}

void CommandLineTest::runExport_drawsTheSeriesAsOpenLeavesIt_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("currentStep");

    // Reading the file makes the last step the highest one with a reading.
    QTest::newRow("at the last step") << 0 << false << 3 << 3;
    // Going to step 35 moves the current step and, because the series ends at 3, its last step as
    // well. With --fixed in the next row only the current step moves.
    QTest::newRow("--step 35: the slider extends the series") << 35 << false << 35 << 35;
    QTest::newRow("--step 35 --fixed: the last step stays") << 35 << true << 3 << 35;
}

void CommandLineTest::runExport_drawsTheSeriesAsOpenLeavesIt()
{
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(int, lastStep);
    QFETCH(int, currentStep);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("chart.png"));
    QString messages;
    QTextStream err(&messages);
    // The braces fill the request in the order output, series, step, fixed. The two paths have the
    // same type, so swapping them would still compile.
    QCOMPARE(RunExport({out, m_seriesPath, step, fixed}, err), 0);
    QCOMPARE(messages, QString());

    // The expected picture is drawn from a series built directly in the state that the export
    // should reach, without going through the file or the step option.
    const TPotentialSeries sample = SampleSeries(lastStep, currentStep);
    // The decimal sign is part of the drawing, so it has to be that of the locale the export runs
    // under, which is this same process.
    const QImage expected = RenderChartImage(ChartInput(sample, {fixed, QLocale().decimalPoint().toStdString()}));
    // PNG loses nothing, so the pictures can be compared for equality. If no file was written,
    // QImage(out) is a null image and the comparison fails.
    QCOMPARE(QImage(out), expected);
}

void CommandLineTest::runExport_failure_printsTheErrorBoxTextAndWritesNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");

    // %1: the series file, as the system writes its name.
    QTest::newRow("missing series file") << "missing.ilg" << "chart.png" << "%1: File not found.\n";
    // The expected text is empty here because the test fills it in from the reader itself.
    QTest::newRow("series file cut short") << "short.ilg" << "chart.png" << "";
    QTest::newRow("CSV file, not a series") << "table.csv" << "chart.png"
                                            << "%1, строка 1: '' is not a valid integer value.\n";
    // No %1 or %2 in this text: the complaint is about the output's type and names that file as
    // its bare name.
    QTest::newRow("unknown file type") << "sample" << "chart.gif"
                                       << "Неизвестный тип файла «chart.gif»: используйте png, svg, pdf или csv.\n";
    // %2: the folder of the output, as the system writes its name.
    QTest::newRow("missing folder for the picture") << "sample" << "no/chart.png"
                                                    << "Папки %2 нет: файл chart.png не записан.\n";
    QTest::newRow("missing folder for the CSV") << "sample" << "no/series.csv"
                                                << "Папки %2 нет: файл series.csv не записан.\n";
    // Two levels are missing. The message names the full folder path of the output, not just the
    // first level that does not exist.
    QTest::newRow("missing folders, Cyrillic") << "sample" << "нет/папки/out.png"
                                               << "Папки %2 нет: файл out.png не записан.\n";
    QTest::newRow("a file where the folder is") << "sample" << "plain/chart.png"
                                                << "%2 не папка: файл chart.png не записан.\n";
    // Both ends are wrong, and one message is expected: the series file is checked before the
    // folder of the output.
    QTest::newRow("missing series and folder: the series first") << "missing.ilg" << "no/chart.png"
                                                                 << "%1: File not found.\n";
    QTest::newRow("CSV of a missing series file") << "missing.ilg" << "series.csv" << "%1: File not found.\n";
}

void CommandLineTest::runExport_failure_printsTheErrorBoxTextAndWritesNothing()
{
    QFETCH(QString, input);
    QFETCH(QString, out);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // "sample" stands for the shared good file; other names lie in this test's folder. missing.ilg
    // is never created, which is the point of its rows.
    QString seriesPath = input == u"sample" ? m_seriesPath : dir.filePath(input);
    if (input == u"short.ilg") {
        // 98 of the 99 lines: the reader's own message, as the window would show it.
        QByteArray bytes = Contents(m_seriesPath);
        bytes.truncate(bytes.lastIndexOf("99\t"));
        QFile file(seriesPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Asks the reader for its message and builds the expected text around it, so its wording
        // is not repeated in this test. The %1 put in here is replaced below, so this has to come
        // first.
        try {
            TPotentialSeries series;
            ReadSeriesFile(seriesPath, series);
            QFAIL("the reader takes 98 lines");
        } catch (const FileError &error) {
            message = "%1, строка 99: " + ErrorBoxText(error.message()) + u'\n';
        }
    }
    if (input == u"table.csv") {
        QFile file(seriesPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("step,seconds,value,comment\r\n1,6,12,\"start\"\r\n");
    }
    // Puts an empty file where the output path expects a folder.
    if (out.startsWith(u"plain/")) {
        QFile file(dir.filePath(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    message.replace(QStringLiteral("%1"), QDir::toNativeSeparators(seriesPath));
    message.replace(QStringLiteral("%2"), QDir::toNativeSeparators(QFileInfo(dir.filePath(out)).path()));
    // Taken after the inputs are in place, so that a difference at the end can only come from the
    // export.
    const QStringList before = Entries(dir.path());

    QString messages;
    QTextStream err(&messages);
    QCOMPARE(RunExport({dir.filePath(out), seriesPath, 0, false}, err), 1);
    // The expected message carries its own line end, so matching the start and allowing one line
    // end together fix the whole output.
    QVERIFY2(messages.startsWith(message) && messages.endsWith(u".\n") && messages.count(u'\n') == 1,
             qPrintable(messages));
    QCOMPARE(Entries(dir.path()), before);
}

void CommandLineTest::runExport_toCsv_rowsReachTheSteppedLastStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("rows");

    // Readings up to step 3, a comment at step 5: the comment holds the rows at 5.
    QTest::newRow("at the last step") << 0 << false << 5;
    QTest::newRow("--step 35: the slider extends the series") << 35 << false << 35;
    QTest::newRow("--step 35 --fixed: the last step stays") << 35 << true << 5;
}

void CommandLineTest::runExport_toCsv_rowsReachTheSteppedLastStep()
{
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(int, rows);

    QTemporaryDir dir;
    TPotentialSeries written = SampleSeries(3, 3);
    // A comment holds the rows just as a reading does. One left on step 99 would give 99 rows in
    // all three cases.
    written.Comments[99].clear();
    // A comma and quotes in the comment show the quoting: the field is wrapped in quotes and each
    // quote inside is doubled.
    written.Comments[5] = "пик, \"пики\"";
    const QString seriesPath = dir.filePath(QStringLiteral("five.ilg"));
    WriteSeriesFile(seriesPath, written);
    // The upper-case extension still has to select CSV.
    const QString out = dir.filePath(QStringLiteral("Series.CSV"));
    QString messages;
    QTextStream err(&messages);
    QCOMPARE(RunExport({out, seriesPath, step, fixed}, err), 0);
    QCOMPARE(messages, QString());

    const QByteArray csv = Contents(out);
    // Seconds are six times the step, so step 3 gives 18 and step 5 gives 30. A step without a
    // reading keeps an empty value field, and a comment is quoted even when empty.
    QVERIFY2(csv.startsWith("step,seconds,value,comment\r\n1,6,12,\"start\"\r\n2,12,30,\"\"\r\n3,18,-10,\"\"\r\n4,24,,\"\"\r\n"
                            "5,30,,\"пик, \"\"пики\"\"\"\r\n"),
             csv.left(200).constData());
    const QList<QByteArray> lines = csv.split('\n');
    // The header, the rows, and the empty piece after the last line end. For 35 rows that makes 37
    // pieces, and with the header at index 0, lines[35] is the row of step 35.
    QCOMPARE(lines.size(), 1 + rows + 1);
    QCOMPARE(lines[rows].left(lines[rows].indexOf(',')), QByteArray::number(rows));
}

// The tests need an application object: the help takes its name from it, and drawing text into a
// picture needs Qt's fonts, which belong to the GUI application.
QTEST_MAIN(CommandLineTest)
#include "test_commandline.moc"
