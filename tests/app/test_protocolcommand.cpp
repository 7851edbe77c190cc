// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's records for the lab: --protocol, and --format choosing
// the spreadsheet's CSV or the protocol for --export and --export-dir.
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "../export/ExportFixture.h"
#include "BatchExport.h"
#include "CommandLine.h"
#include "Protocol.h"
#include "SeriesCsv.h"
#include "SeriesFile.h"

namespace {

using Kind = CommandLineRequest::Kind;

} // namespace

Q_DECLARE_METATYPE(std::optional<ExportType>)

class ProtocolCommandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void parse_data();
    void parse();
    void runExport_writesWhatTheTypeSays_data();
    void runExport_writesWhatTheTypeSays();
    void help_namesTheProtocolAndTheFormatWords();
    void batchExport_protocolAndSpreadsheet_data();
    void batchExport_protocolAndSpreadsheet();

private:
    // What the window would write for the series file as Open leaves it.
    QByteArray Expected(ExportType type) const;

    QTemporaryDir m_dir;
    QString m_seriesPath;
};

void ProtocolCommandTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_seriesPath = m_dir.filePath(QStringLiteral("sample.ilg"));
    TPotentialSeries series = SampleSeries(4, 4);
    series.Comments[2] = "пациент закрыл глаза; \"тишина\"";
    series.Comments[3] = "=1+1";
    WriteSeriesFile(m_seriesPath, series);
}

QByteArray ProtocolCommandTest::Expected(ExportType type) const
{
    TPotentialSeries series;
    LoadSeries(m_seriesPath, series);
    if (type == ExportType::SpreadsheetCsv)
        return SpreadsheetCsv(series);
    if (type == ExportType::Csv)
        return SeriesCsv(series);
    return WithoutCreationDate(
        ProtocolPdfBytes(ProtocolSourceOfFile(m_seriesPath),
                         ChartInput(series, {false, QLocale().decimalPoint().toStdString()})));
}

void ProtocolCommandTest::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<std::optional<ExportType>>("type");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const QStringList &arguments, std::optional<ExportType> type) {
        QTest::newRow(name) << arguments << Kind::Export << type << "";
    };
    row("--protocol", {"--protocol", "p.pdf", "s.ilg"}, ExportType::Protocol);
    row("--protocol with step and scale", {"s.ilg", "--fixed", "--protocol=p.pdf", "--step", "3"},
        ExportType::Protocol);
    row("--export by the extension", {"--export", "c.csv", "s.ilg"}, std::nullopt);
    row("--format over the extension", {"--export", "c.csv", "--format", "spreadsheet", "s.ilg"},
        ExportType::SpreadsheetCsv);
    row("--format protocol", {"--export", "c.pdf", "--format", "Protocol", "s.ilg"}, ExportType::Protocol);
    row("--format svg", {"--export", "c.png", "--format", "svg", "s.ilg"}, ExportType::Svg);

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
    failure("--protocol to .pdf inside the name", {"--protocol", "out.pdf.txt", "s.ilg"}, notPdf.arg("out.pdf.txt"));
    failure("unknown format word", {"--export", "c.csv", "--format", "xls", "s.ilg"},
            R"(Неизвестный формат «xls»: используйте png, svg, pdf, csv, spreadsheet или protocol)");
    failure("--format alone", {"--format", "spreadsheet", "s.ilg"},
            "Делать нечего: файл для записи называет --export OUT");
}

void ProtocolCommandTest::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(std::optional<ExportType>, type);
    QFETCH(QString, text);

    const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments);
    QCOMPARE(request.Text, text);
    QCOMPARE(request.Action, kind);
    if (kind == Kind::Export)
        QCOMPARE(request.Export.Type, type);
}

void ProtocolCommandTest::runExport_writesWhatTheTypeSays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("written");
    QTest::addColumn<ExportType>("type");

    QTest::newRow("--protocol") << QStringList{"--protocol", "p.pdf"} << "p.pdf" << ExportType::Protocol;
    QTest::newRow("--protocol, .PDF in capitals") << QStringList{"--protocol", "P.PDF"} << "P.PDF" << ExportType::Protocol;
    QTest::newRow("--protocol at an earlier step: the whole experiment all the same")
        << QStringList{"--protocol", "p.pdf", "--step", "2"} << "p.pdf" << ExportType::Protocol;
    QTest::newRow("spreadsheet") << QStringList{"--export", "s.csv", "--format", "spreadsheet"} << "s.csv"
                                 << ExportType::SpreadsheetCsv;
    QTest::newRow(".csv alone: for programs") << QStringList{"--export", "plain.csv"} << "plain.csv"
                                              << ExportType::Csv;
}

void ProtocolCommandTest::runExport_writesWhatTheTypeSays()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, written);
    QFETCH(ExportType, type);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    arguments[1] = out.filePath(arguments[1]);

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
        QCOMPARE(type == ExportType::Protocol ? WithoutCreationDate(bytes) : bytes, Expected(type));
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
}

void ProtocolCommandTest::batchExport_protocolAndSpreadsheet()
{
    QFETCH(QString, format);
    QFETCH(QString, written);
    QFETCH(ExportType, type);
    QTemporaryDir out;
    QVERIFY(out.isValid());

    const CommandLineRequest request =
        ParseCommandLine({"ilvor", "--export-dir", out.path(), "--format", format, m_seriesPath});
    QCOMPARE(request.Action, Kind::BatchExport);
    QString errors;
    QTextStream err(&errors);
    QCOMPARE(RunBatchExport(request.Batch, err, false), 0);
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList({written}));
    const QByteArray bytes = Contents(out.filePath(written));
    QCOMPARE(type == ExportType::Protocol ? WithoutCreationDate(bytes) : bytes, Expected(type));
}

QTEST_MAIN(ProtocolCommandTest)
#include "test_protocolcommand.moc"
