// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's records for the lab: --protocol, and --format choosing
// the spreadsheet's CSV or the protocol for --export and --export-dir.
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "../export/ExportFixture.h"
#include "BatchExport.h"
#include "ChartExport.h"
#include "CommandLine.h"
#include "ExportFile.h"
#include "Protocol.h"
#include "SeriesCsv.h"
#include "SeriesFile.h"

namespace {

using Kind = CommandLineRequest::Kind;

} // namespace

// Lets std::optional<ExportType> travel through a QTest data column: parse_data() streams it in
// and parse() fetches it back by the same type. The macro has to stand at global scope, outside
// the unnamed namespace.
Q_DECLARE_METATYPE(std::optional<ExportType>)

class ProtocolCommandTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the other tests, so the two series files exist by the time
    // any row needs them. The tests only read them and write into directories of their own.
    void initTestCase();

    // QtTest pairs a slot with its _data twin by name and runs it once per row; renaming one
    // without the other leaves the test without its table.
    void parse_data();
    void parse();
    void runExport_writesWhatTheTypeSays_data();
    void runExport_writesWhatTheTypeSays();
    void help_namesTheProtocolAndTheFormatWords();
    void batchExport_protocolAndSpreadsheet_data();
    void batchExport_protocolAndSpreadsheet();
    void compare_unreadableFile_namesItAndWritesNothing();

private:
    // What the window would write for the series file as Open leaves it.
    QByteArray Expected(ExportType type, bool compared = false) const;

    // Deletes the directory and both series files when the test object goes, so the two paths
    // below hold for the object's whole life.
    QTemporaryDir m_dir;
    QString m_seriesPath;
    QString m_referencePath;
};

void ProtocolCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The base name matters: the batch test expects sample.pdf and sample.csv, and Expected()
    // hands the same "sample.ilg" to ChartInput.
    m_seriesPath = m_dir.filePath(QStringLiteral("sample.ilg"));
    TPotentialSeries series = SampleSeries(4, 4);
    // A semicolon, double quotes and Cyrillic in one comment: the characters that test a CSV
    // writer's quoting and encoding.
    series.Comments[2] = "пациент закрыл глаза; \"тишина\"";
    // Begins with an equals sign, which a spreadsheet would take for a formula.
    series.Comments[3] = "=1+1";
    WriteSeriesFile(m_seriesPath, series);
    // Longer, higher and with comments of its own, which count for nothing.
    m_referencePath = m_dir.filePath(QStringLiteral("reference.ilg"));
    TPotentialSeries reference;
    // Steps count from 1, so the values run from 21 at step 1 to 35 at step 15. LastStep below has
    // to agree with the loop's end.
    for (int step = 1; step <= 15; ++step)
        reference.Values[step] = 20 + step;
    reference.Comments[5] = "другое событие";
    reference.LastStep = 15;
    WriteSeriesFile(m_referencePath, reference);
}

// Gets the expected bytes by calling the writers directly, past the command line, so the tests
// compare two routes to the same file. It starts from the saved file and not from the series built
// in initTestCase(), so whatever saving and loading do to the data is on both sides of the
// comparison.
QByteArray ProtocolCommandTest::Expected(ExportType type, bool compared) const
{
    TPotentialSeries series;
    LoadSeries(m_seriesPath, series);
    // The decimal sign comes from the default locale, so the expected bytes follow the machine's
    // settings instead of assuming a point or a comma. Without a comparison the reference is a
    // null pointer.
    const ChartInput input(series, {false, QLocale().decimalPoint().toStdString(),
                                    compared ? ReadComparison(m_referencePath) : nullptr, "sample.ilg"});
    // The two plain CSV writers take the series alone, so a reference changes nothing in their
    // bytes; the summary, the protocol and the chart get it through the input.
    switch (type) {
    case ExportType::SpreadsheetCsv:
        return SpreadsheetCsv(series);
    case ExportType::Csv:
        return SeriesCsv(series);
    case ExportType::PhaseSummary:
        return PhaseSummaryCsv(series, input.ComparisonSeries());
    case ExportType::Protocol:
        // The creation date differs from one PDF to the next, so it is taken out here; callers
        // must pass the written file through WithoutCreationDate() as well before comparing.
        return WithoutCreationDate(ProtocolPdfBytes(ProtocolSourceOfFile(m_seriesPath), input));
    default:
        return ChartFileBytes(type, input);
    }
}

void ProtocolCommandTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<ExportType>>("type");
    QTest::addColumn<QString>("text");

    // A row that must parse: Kind::Export with an empty message. The values are streamed in the
    // order of the columns above.
    const auto row = [](const char *name, const QStringList &arguments, std::optional<ExportType> type) {
        QTest::newRow(name) << arguments << Kind::Export << type << "";
    };
    row("--protocol", {"--protocol", "p.pdf", "s.ilg"}, ExportType::Protocol);
    row("--protocol with step and scale", {"s.ilg", "--fixed", "--protocol=p.pdf", "--step", "3"},
        ExportType::Protocol);
    // No type is expected here: the parser leaves it open when only the extension tells. The ".csv
    // alone" row of the export test shows what c.csv then becomes.
    row("--export by the extension", {"--export", "c.csv", "s.ilg"}, std::nullopt);
    row("--format over the extension", {"--export", "c.csv", "--format", "spreadsheet", "s.ilg"},
        ExportType::SpreadsheetCsv);
    // The capital P is deliberate: format words are matched whatever their case.
    row("--format protocol", {"--export", "c.pdf", "--format", "Protocol", "s.ilg"}, ExportType::Protocol);
    // The format word wins even over the extension of another picture type: c.png is to hold SVG.
    row("--format svg", {"--export", "c.png", "--format", "svg", "s.ilg"}, ExportType::Svg);

    // A row that must fail with exactly this message. The empty type only fills its column;
    // parse() doesn't look at it for errors.
    const auto failure = [](const char *name, const QStringList &arguments, const QString &text) {
        QTest::newRow(name) << arguments << Kind::Error << std::optional<ExportType>() << text;
    };
    failure("--protocol and --export", {"--protocol", "p.pdf", "--export", "c.png", "s.ilg"},
            "--export и --protocol записывают по одному файлу: укажите что-то одно");
    failure("--protocol and --format", {"--protocol", "p.pdf", "--format", "csv", "s.ilg"},
            "--protocol записывает протокол: --format указывается с --export или --export-dir");
    failure("--protocol and --export-dir", {"--protocol", "p.pdf", "--export-dir", "out", "s.ilg"},
            "--protocol записывает один файл, а --export-dir много: укажите что-то одно");
    failure("--protocol without a file", {"--protocol", "p.pdf"},
            "Не указан файл серии: ilvor --protocol OUT.pdf [--step N] [--fixed] FILE.ilg");
    failure("empty --protocol", {"--protocol=", "s.ilg"}, "--protocol нужно имя файла для записи");
    const QString notPdf = QStringLiteral("--protocol записывает PDF: имя %1 должно оканчиваться на .pdf");
    failure("--protocol to a picture's name", {"--protocol", "out.png", "s.ilg"}, notPdf.arg("out.png"));
    failure("--protocol without an extension", {"--protocol", "protocol", "s.ilg"}, notPdf.arg("protocol"));
    // Only the end of the name counts, so .pdf in the middle is refused like a missing extension.
    failure("--protocol to .pdf inside the name", {"--protocol", "out.pdf.txt", "s.ilg"}, notPdf.arg("out.pdf.txt"));
    failure("unknown format word", {"--export", "c.csv", "--format", "xls", "s.ilg"},
            R"(Неизвестный формат «xls»: используйте png, svg, pdf, csv, spreadsheet или protocol)");
    failure("--format alone", {"--format", "spreadsheet", "s.ilg"},
            "Делать нечего: файл для записи называет --export OUT");
    failure("--compare alone", {"--compare", "r.ilg", "s.ilg"}, "Делать нечего: файл для записи называет --export OUT");
    failure("empty --compare", {"--export", "c.png", "--compare=", "s.ilg"},
            "--compare требует имя файла серии для сравнения");
    failure("--summary and --protocol", {"--summary", "s.csv", "--protocol", "p.pdf", "s.ilg"},
            "--summary, --export и --protocol записывают по одному файлу: укажите что-то одно");
    failure("--summary and --format", {"--summary", "s.csv", "--format", "csv", "s.ilg"},
            "--summary записывает сводку: --format указывают с --export или --export-dir");
    failure("--summary and --export-dir", {"--summary", "s.csv", "--export-dir", "out", "s.ilg"},
            "--summary записывает один файл, а --export-dir много: укажите что-то одно");
    failure("--summary without a file", {"--summary", "s.csv"},
            "Не указан файл серии: ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg");
    row("--summary", {"--summary", "s.csv", "s.ilg"}, ExportType::PhaseSummary);
    // Nothing here creates r.ilg, yet the row expects Kind::Export: an absent reference is no
    // parsing error. compare_unreadableFile_namesItAndWritesNothing() sees it reported at run
    // time.
    row("--summary with --compare", {"--compare", "r.ilg", "--summary", "s.csv", "s.ilg"}, ExportType::PhaseSummary);
}

void ProtocolCommandTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(std::optional<ExportType>, type);
    QFETCH(QString, text);

    // The parser expects the program's name first, as in argv, so it is put before each row's
    // arguments.
    const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments);
    // The text is compared before the kind, so a row that fails to parse unexpectedly shows the
    // parser's own message in the test log.
    QCOMPARE(request.Text, text);
    QCOMPARE(request.Action, kind);
    if (kind == Kind::Export)
        QCOMPARE(request.Export.Type, type);
}

void ProtocolCommandTest::runExport_writesWhatTheTypeSays_data()
{
    // Each row puts the output name second in its arguments, because the test rewrites
    // arguments[1] into a path, and repeats that name in the "written" column.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");
    QTest::addColumn<ExportType>("type");
    QTest::addColumn<bool>("compared"); // REF stands for the reference series file

    QTest::newRow("--protocol") << QStringList{"--protocol", "p.pdf"} << "p.pdf" << ExportType::Protocol << false;
    QTest::newRow("--protocol, .PDF in capitals")
        << QStringList{"--protocol", "P.PDF"} << "P.PDF" << ExportType::Protocol << false;
    // Expected() knows nothing of steps, so equal bytes prove that --step 2 does not shorten the
    // protocol.
    QTest::newRow("--protocol at an earlier step: the whole experiment all the same")
        << QStringList{"--protocol", "p.pdf", "--step", "2"} << "p.pdf" << ExportType::Protocol << false;
    QTest::newRow("spreadsheet") << QStringList{"--export", "s.csv", "--format", "spreadsheet"} << "s.csv"
                                 << ExportType::SpreadsheetCsv << false;
    QTest::newRow(".csv alone: for programs") << QStringList{"--export", "plain.csv"} << "plain.csv"
                                              << ExportType::Csv << false;
    QTest::newRow("--summary") << QStringList{"--summary", "s.csv"} << "s.csv" << ExportType::PhaseSummary << false;
    QTest::newRow("--summary with --compare") << QStringList{"--summary", "s.csv", "--compare", "REF"} << "s.csv"
                                              << ExportType::PhaseSummary << true;
    QTest::newRow("--protocol with --compare") << QStringList{"--protocol", "p.pdf", "--compare", "REF"} << "p.pdf"
                                               << ExportType::Protocol << true;
    QTest::newRow("--export SVG with --compare") << QStringList{"--export", "c.svg", "--compare", "REF"} << "c.svg"
                                                 << ExportType::Svg << true;
}

void ProtocolCommandTest::runExport_writesWhatTheTypeSays()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(ExportType, type);
    QFETCH(bool, compared);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    arguments[1] = out.filePath(arguments[1]);
    // Replaces REF inside every argument, case-sensitively, so a new row must not use these
    // capitals for anything else.
    arguments.replaceInStrings(QStringLiteral("REF"), m_referencePath);

    // The second run meets the file left by the first: it must overwrite it without complaint, add
    // no other file and give the same bytes.
    for (int run = 0; run < 2; ++run) {
        const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments + QStringList{m_seriesPath});
        QCOMPARE(request.Action, Kind::Export);
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(RunExport(request.Export, err), 0);
        QCOMPARE(errors, QString());
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({written}));
        const QByteArray bytes = Contents(out.filePath(written));
        // Every run the same, the protocol but for its creation date.
        QCOMPARE(type == ExportType::Protocol ? WithoutCreationDate(bytes) : bytes, Expected(type, compared));
    }
}

void ProtocolCommandTest::help_namesTheProtocolAndTheFormatWords()
{
    QString help;
    QString errors;
    QTextStream out(&help);
    QTextStream err(&errors);
    QCOMPARE(RunCommandLine(ParseCommandLine({"ilvor", "--help"}), out, err), 0);
    QVERIFY2(help.contains(u"--protocol <out.pdf>"), qPrintable(help));
    // The help may wrap its lines anywhere; simplified() turns each run of whitespace into one
    // space, so "csv (для программ)" is found even when split over two lines.
    const QString format = help.mid(help.indexOf(u"--format <type>")).simplified();
    for (const char *word : {"png", "svg", "pdf", "csv (для программ)", "spreadsheet", "protocol"})
        QVERIFY2(format.contains(QString::fromUtf8(word)), word);
}

void ProtocolCommandTest::batchExport_protocolAndSpreadsheet_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("written");
    QTest::addColumn<ExportType>("type");

    QTest::newRow("protocol") << "protocol" << "sample.pdf" << ExportType::Protocol;
    QTest::newRow("spreadsheet") << "spreadsheet" << "sample.csv" << ExportType::SpreadsheetCsv;
    // The row's name is data too: the test looks for "--compare" in it, so renaming the row would
    // silently drop the comparison.
    QTest::newRow("protocol with --compare") << "protocol" << "sample.pdf" << ExportType::Protocol;
}

void ProtocolCommandTest::batchExport_protocolAndSpreadsheet()
{
    QFETCH(QString, format);
    QFETCH(QString, written);
    QFETCH(ExportType, type);
    QTemporaryDir out;
    QVERIFY(out.isValid());

    const bool compared = QByteArray(QTest::currentDataTag()).contains("--compare");
    // A batch export is given a directory and names the file itself, after the series: sample.ilg
    // becomes sample.pdf or sample.csv.
    QStringList arguments{"ilvor", "--export-dir", out.path(), "--format", format, m_seriesPath};
    if (compared)
        arguments << QStringLiteral("--compare") << m_referencePath;
    const CommandLineRequest request = ParseCommandLine(arguments);
    QCOMPARE(request.Action, Kind::BatchExport);
    QString errors;
    QTextStream err(&errors);
    QCOMPARE(RunBatchExport(request.Batch, err, false), 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({written}));
    const QByteArray bytes = Contents(out.filePath(written));
    QCOMPARE(type == ExportType::Protocol ? WithoutCreationDate(bytes) : bytes, Expected(type, compared));
}

void ProtocolCommandTest::compare_unreadableFile_namesItAndWritesNothing()
{
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString missing = m_dir.filePath(QStringLiteral("нет такой.ilg"));
    // One argument list for each way of writing: a single chart, the summary and a whole
    // directory. All three share one output directory, which has to stay empty throughout.
    for (const QStringList &arguments : {QStringList{"--export", out.filePath("c.png")},
                                         QStringList{"--summary", out.filePath("s.csv")},
                                         QStringList{"--export-dir", out.filePath("all")}}) {
        const CommandLineRequest request =
            ParseCommandLine(QStringList{"ilvor"} + arguments + QStringList{"--compare", missing, m_seriesPath});
        QString help;
        QString errors;
        QTextStream stdOut(&help);
        QTextStream err(&errors);
        QCOMPARE(RunCommandLine(request, stdOut, err), 1);
        // The message has to open with the reference's path in the platform's separators, so the
        // user can tell which of the two series files failed.
        QVERIFY2(errors.startsWith(QDir::toNativeSeparators(missing) + QStringLiteral(": File not found")), qPrintable(errors));
        // Lists directories as well as files, so even an empty "all" created before the reference
        // was read would fail the test. Without NoDotAndDotDot the list would never be empty.
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// Supplies main() and runs the slots. The .moc file has to be included below because the Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(ProtocolCommandTest)
#include "test_protocolcommand.moc"
