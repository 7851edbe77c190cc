// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "ChartDraw.h"
#include "ChartExport.h"
#include "CommandLine.h"
#include "ErrorText.h"
#include "QtCanvas.h"
#include "SeriesFile.h"

namespace {

const QRgb Untouched = qRgb(1, 2, 3);

// Readings 12, 30, -10 at steps 1 to 3, comments on steps 1 and 99.
TPotentialSeries SampleSeries(int lastStep, int currentStep)
{
    TPotentialSeries series;
    series.Values[1] = 12;
    series.Values[2] = 30;
    series.Values[3] = -10;
    series.Comments[1] = "start";
    series.Comments[99] = "конец";
    series.LastStep = lastStep;
    series.CurrentStep = currentStep;
    return series;
}

// What the window gets: the chart through QtCanvas straight onto its surface.
QImage CanvasImage(const TPotentialSeries &series, bool fixed, QRgb background = qRgb(255, 255, 255))
{
    QImage image(ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    DrawChart(series, fixed, canvas, ",");
    return image;
}

QRect PaintedBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != Untouched)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray Contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class ChartExportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void renderChartImage_isWhatTheWindowDraws_data();
    void renderChartImage_isWhatTheWindowDraws();
    void renderChartImage_atTwiceTheSize_keepsEveryLineAndMarker();
    void paintChart_fitsTheTargetKeepingProportions_data();
    void paintChart_fitsTheTargetKeepingProportions();
    void paintChart_atScaleOne_isTheWindowsPictureMoved();

    void writeChartFile_choosesTheTypeByExtension_data();
    void writeChartFile_choosesTheTypeByExtension();
    void writeChartFile_failure_leavesNoFile_data();
    void writeChartFile_failure_leavesNoFile();

    void isCommandLineRun_data();
    void isCommandLineRun();
    void parseCommandLine_data();
    void parseCommandLine();

    void runExport_drawsTheSeriesAsOpenLeavesIt_data();
    void runExport_drawsTheSeriesAsOpenLeavesIt();
    void runExport_failure_printsTheErrorBoxTextAndWritesNothing_data();
    void runExport_failure_printsTheErrorBoxTextAndWritesNothing();
    void runExport_toCsv_rowsReachTheSteppedLastStep_data();
    void runExport_toCsv_rowsReachTheSteppedLastStep();

private:
    QTemporaryDir m_dir;
    QString m_seriesPath;
};

void ChartExportTest::initTestCase()
{
    InstallChartFonts();
    QVERIFY(m_dir.isValid());
    m_seriesPath = m_dir.filePath(QStringLiteral("sample.ilg"));
    WriteSeriesFile(m_seriesPath, SampleSeries(4, 4));
}

void ChartExportTest::renderChartImage_isWhatTheWindowDraws_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("currentStep");

    QTest::newRow("at the last step") << false << 4;
    QTest::newRow("fixed, back at step 2") << true << 2;
}

void ChartExportTest::renderChartImage_isWhatTheWindowDraws()
{
    QFETCH(bool, fixed);
    QFETCH(int, currentStep);

    const TPotentialSeries series = SampleSeries(4, currentStep);
    QCOMPARE(RenderChartImage(series, fixed, QStringLiteral(",")), CanvasImage(series, fixed));
}

void ChartExportTest::renderChartImage_atTwiceTheSize_keepsEveryLineAndMarker()
{
    // No curve and no text in the compared areas: those are drawn afresh at the
    // larger size, everything else must be the same pixels doubled.
    TPotentialSeries series = SampleSeries(1, 1);
    series.Values.fill(NoValue);
    const QImage single = CanvasImage(series, false);
    const QImage twice = RenderChartImage(series, false, QStringLiteral(","), 2);
    QCOMPARE(twice.size(), QSize(1602, 790));

    const QList<QRect> areas{
        QRect(40, 70, 761, 276), // plot: axes, grid, zero line, current-step marker, frame's right edge
        QRect(3, 1, 700, 14),    // comment strip and markers
        QRect(1, 25, 800, 1),    // frame's top edge
        QRect(1, 389, 800, 1),   // frame's bottom edge
        QRect(1, 25, 1, 365),    // frame's left edge
    };
    QList<QPoint> differing;
    for (const QRect &area : areas) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb expected = single.pixel(x, y);
                if (twice.pixel(2 * x, 2 * y) != expected || twice.pixel(2 * x + 1, 2 * y) != expected
                    || twice.pixel(2 * x, 2 * y + 1) != expected || twice.pixel(2 * x + 1, 2 * y + 1) != expected)
                    differing << QPoint(x, y);
            }
        }
    }
    QCOMPARE(differing, QList<QPoint>{});
}

void ChartExportTest::paintChart_fitsTheTargetKeepingProportions_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("painted");

    // From the comment strip's top (chart y 1) to the frame's bottom (389), and
    // from the frame's left (x 1) to its right (800), scaled and centred.
    QTest::newRow("wide page: height decides") << QSize(2000, 600) << QRect(QPoint(393, 2), QPoint(1607, 592));
    QTest::newRow("tall page: width decides") << QSize(600, 1000) << QRect(QPoint(1, 353), QPoint(599, 644));
}

void ChartExportTest::paintChart_fitsTheTargetKeepingProportions()
{
    QFETCH(QSize, size);
    QFETCH(QRect, painted);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    PaintChart(painter, QRectF(image.rect()), SampleSeries(4, 4), false, QStringLiteral(","));
    painter.end();

    const QRect bounds = PaintedBounds(image);
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    QVERIFY2(near(bounds.left(), painted.left()) && near(bounds.top(), painted.top())
                 && near(bounds.right(), painted.right()) && near(bounds.bottom(), painted.bottom()),
             qPrintable(QStringLiteral("painted %1,%2 to %3,%4")
                            .arg(bounds.left())
                            .arg(bounds.top())
                            .arg(bounds.right())
                            .arg(bounds.bottom())));
}

void ChartExportTest::paintChart_atScaleOne_isTheWindowsPictureMoved()
{
    const TPotentialSeries series = SampleSeries(4, 4);
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    PaintChart(painter, QRectF(100, 200, 801, 395), series, false, QStringLiteral(","));
    QCOMPARE(painter.transform(), QTransform());
    QVERIFY2(!painter.hasClipping(), "the chart's clip does not outlive it");
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
    painter.end();

    QCOMPARE(image.copy(100, 200, 801, 395), CanvasImage(series, false, Untouched));
    QCOMPARE(PaintedBounds(image), QRect(QPoint(101, 201), QPoint(900, 589)));
}

void ChartExportTest::writeChartFile_choosesTheTypeByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");

    QTest::newRow("png") << "chart.png" << "png";
    QTest::newRow("PNG in capitals") << "CHART.PNG" << "png";
    QTest::newRow("svg") << "chart.svg" << "svg";
    QTest::newRow("pdf") << "chart.pdf" << "pdf";
}

void ChartExportTest::writeChartFile_choosesTheTypeByExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, type);

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    const TPotentialSeries series = SampleSeries(4, 4);
    WriteChartFile(path, series, false, QStringLiteral(","));
    QCOMPARE(Entries(dir.path()), QStringList{name});

    const QByteArray bytes = Contents(path);
    if (type == u"png") {
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.read(), CanvasImage(series, false));
    } else if (type == u"svg") {
        QXmlStreamReader xml(bytes);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg");
        QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")), u"0 0 801 395");
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(QString::fromUtf8(bytes).contains(u"время, сек"), "the texts are kept as text");
    } else {
        QVERIFY2(bytes.startsWith("%PDF-"), bytes.left(16).constData());
        QVERIFY2(bytes.trimmed().endsWith("%%EOF"), "a complete PDF ends with its end-of-file marker");
        QVERIFY2(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page "), "one page");
    }
}

void ChartExportTest::writeChartFile_failure_leavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown extension") << "chart.bmp"
                                       << "The picture type of chart.bmp is not known: use .png, .svg or .pdf";
    QTest::newRow("no extension") << "chart" << "The picture type of chart is not known: use .png, .svg or .pdf";
    QTest::newRow("missing folder") << "no/such/chart.png" << "Cannot write the chart to chart.png: ";
    QTest::newRow("a folder of that name") << "taken.svg" << "Cannot write the chart to taken.svg: ";
}

void ChartExportTest::writeChartFile_failure_leavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    const QStringList before = Entries(dir.path());
    try {
        WriteChartFile(dir.filePath(name), SampleSeries(4, 4), false, QStringLiteral(","));
        QFAIL("no error");
    } catch (const ChartExportError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        QVERIFY2(error.message().size() > message.size() || !message.endsWith(u' '), "the reason is given");
    }
    QCOMPARE(Entries(dir.path()), before);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
}

void ChartExportTest::isCommandLineRun_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");

    QTest::newRow("no arguments: the window") << QStringList{"ilvor"} << false;
    QTest::newRow("a file only: the window") << QStringList{"ilvor", "s.ilg"} << false;
    QTest::newRow("Qt's own options: the window") << QStringList{"ilvor", "-platform", "xcb"} << false;
    QTest::newRow("the program's name is no option") << QStringList{"--export"} << false;
    QTest::newRow("--export") << QStringList{"ilvor", "--export", "c.png", "s.ilg"} << true;
    QTest::newRow("--export=") << QStringList{"ilvor", "s.ilg", "--export=c.png"} << true;
    QTest::newRow("--step without --export") << QStringList{"ilvor", "--step", "3"} << true;
    QTest::newRow("--fixed") << QStringList{"ilvor", "--fixed"} << true;
    QTest::newRow("-h") << QStringList{"ilvor", "-h"} << true;
    QTest::newRow("--help-all") << QStringList{"ilvor", "--help-all"} << true;
    QTest::newRow("-v") << QStringList{"ilvor", "-v"} << true;
}

void ChartExportTest::isCommandLineRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);

    QCOMPARE(IsCommandLineRun(arguments), commandLine);
}

using Kind = CommandLineRequest::Kind;

void ChartExportTest::parseCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("text");

    QTest::newRow("export") << QStringList{"--export", "c.png", "s.ilg"} << Kind::Export << "c.png" << "s.ilg" << 0
                            << false << "";
    QTest::newRow("every option, = forms, file first")
        << QStringList{"s.ilg", "--step=5", "--fixed", "--export=c.pdf"} << Kind::Export << "c.pdf" << "s.ilg" << 5
        << true << "";
    QTest::newRow("step 1") << QStringList{"--export", "c.svg", "--step", "1", "s.ilg"} << Kind::Export << "c.svg"
                            << "s.ilg" << 1 << false << "";
    QTest::newRow("step 99") << QStringList{"--export", "c.svg", "--step", "99", "s.ilg"} << Kind::Export << "c.svg"
                             << "s.ilg" << 99 << false << "";
    QTest::newRow("csv") << QStringList{"--export", "c.csv", "--step", "7", "s.ilg"} << Kind::Export << "c.csv"
                         << "s.ilg" << 7 << false << "";
    QTest::newRow("window with a file") << QStringList{"s.ilg"} << Kind::Window << "" << "s.ilg" << 0 << false << "";
    QTest::newRow("window alone") << QStringList{} << Kind::Window << "" << "" << 0 << false << "";

    const auto failure = [](const char *name, const QStringList &arguments, const QString &text) {
        QTest::newRow(name) << arguments << Kind::Error << "" << "" << 0 << false << text;
    };
    failure("step 0", {"--export", "c.png", "--step", "0", "s.ilg"},
            R"(Bad --step "0": the step is a number from 1 to 99)");
    failure("step 100", {"--export", "c.png", "--step", "100", "s.ilg"},
            R"(Bad --step "100": the step is a number from 1 to 99)");
    failure("step not a number", {"--export", "c.png", "--step", "5x", "s.ilg"},
            R"(Bad --step "5x": the step is a number from 1 to 99)");
    failure("no series file", {"--export", "c.png"},
            "No series file given: ilvor --export OUT [--step N] [--fixed] FILE.ilg");
    failure("two series files", {"--export", "c.png", "a.ilg", "b.ilg"}, "One series file at a time, not 2");
    failure("window with two files", {"a.ilg", "b.ilg"}, "One series file at a time, not 2");
    failure("no --export", {"--fixed", "s.ilg"}, "Nothing to do: --export OUT names the file to write");
    failure("empty --export", {"--export=", "s.ilg"}, "--export needs the name of the file to write");
    failure("--export without its value", {"--export"}, "Missing value after '--export'.");
    failure("unknown option", {"--export", "c.png", "--bogus", "s.ilg"}, "Unknown option 'bogus'.");

    QTest::newRow("version") << QStringList{"--version"} << Kind::Version << "" << "" << 0 << false << "ilvor 1.16\n";
    QTest::newRow("help") << QStringList{"--help"} << Kind::Help << "" << "" << 0 << false << "";
}

void ChartExportTest::parseCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(Kind, kind);
    QFETCH(QString, out);
    QFETCH(QString, file);
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(QString, text);

    const CommandLineRequest request = ParseCommandLine(QStringList{"ilvor"} + arguments);
    QCOMPARE(request.Action, kind);
    if (kind == Kind::Help)
        QVERIFY2(request.Text.contains(u"--export <out>"), qPrintable(request.Text));
    else
        QCOMPARE(request.Text, text);
    if (kind == Kind::Window)
        QCOMPARE(request.OpenPath, file);
    if (kind == Kind::Export) {
        QCOMPARE(request.Export.OutPath, out);
        QCOMPARE(request.Export.SeriesPath, file);
        QCOMPARE(request.Export.Step, step);
        QCOMPARE(request.Export.Fixed, fixed);
    }
}

void ChartExportTest::runExport_drawsTheSeriesAsOpenLeavesIt_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("lastStep");
    QTest::addColumn<int>("currentStep");

    // Reading the file makes the last step the highest one with a reading.
    QTest::newRow("at the last step") << 0 << false << 3 << 3;
    QTest::newRow("--step 35: the slider extends the series") << 35 << false << 35 << 35;
    QTest::newRow("--step 35 --fixed: the last step stays") << 35 << true << 3 << 35;
}

void ChartExportTest::runExport_drawsTheSeriesAsOpenLeavesIt()
{
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(int, lastStep);
    QFETCH(int, currentStep);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("chart.png"));
    QString messages;
    QTextStream err(&messages);
    QCOMPARE(RunExport({out, m_seriesPath, step, fixed}, err), 0);
    QCOMPARE(messages, QString());

    const QImage expected =
        RenderChartImage(SampleSeries(lastStep, currentStep), fixed, QLocale().decimalPoint());
    QCOMPARE(QImage(out), expected);
}

void ChartExportTest::runExport_failure_printsTheErrorBoxTextAndWritesNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing series file") << "missing.ilg" << "chart.png" << "File not found.\n";
    QTest::newRow("series file cut short") << "short.ilg" << "chart.png" << "";
    QTest::newRow("unknown file type") << "sample" << "chart.gif"
                                       << "The file type of chart.gif is not known: use .png, .svg, .pdf or .csv.\n";
    QTest::newRow("missing folder for the picture") << "sample" << "no/chart.png"
                                                    << "Cannot write the chart to chart.png: ";
    QTest::newRow("missing folder for the CSV") << "sample" << "no/series.csv"
                                                << "Cannot write the series to series.csv: ";
    QTest::newRow("CSV of a missing series file") << "missing.ilg" << "series.csv" << "File not found.\n";
}

void ChartExportTest::runExport_failure_printsTheErrorBoxTextAndWritesNothing()
{
    QFETCH(QString, input);
    QFETCH(QString, out);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QString seriesPath = input == u"sample" ? m_seriesPath : dir.filePath(input);
    if (input == u"short.ilg") {
        // 98 of the 99 lines: the reader's own message, as the window would show it.
        QByteArray bytes = Contents(m_seriesPath);
        bytes.truncate(bytes.lastIndexOf("99\t"));
        QFile file(seriesPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        try {
            TPotentialSeries series;
            ReadSeriesFile(seriesPath, series);
            QFAIL("the reader takes 98 lines");
        } catch (const SeriesFileError &error) {
            message = ErrorBoxText(error.message()) + u'\n';
        }
    }
    const QStringList before = Entries(dir.path());

    QString messages;
    QTextStream err(&messages);
    QCOMPARE(RunExport({dir.filePath(out), seriesPath, 0, false}, err), 1);
    QVERIFY2(messages.startsWith(message) && messages.endsWith(u".\n") && messages.count(u'\n') == 1,
             qPrintable(messages));
    QCOMPARE(Entries(dir.path()), before);
}

void ChartExportTest::runExport_toCsv_rowsReachTheSteppedLastStep_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<int>("rows");

    // Readings up to step 3, a comment at step 5: the comment holds the rows at 5.
    QTest::newRow("at the last step") << 0 << false << 5;
    QTest::newRow("--step 35: the slider extends the series") << 35 << false << 35;
    QTest::newRow("--step 35 --fixed: the last step stays") << 35 << true << 5;
}

void ChartExportTest::runExport_toCsv_rowsReachTheSteppedLastStep()
{
    QFETCH(int, step);
    QFETCH(bool, fixed);
    QFETCH(int, rows);

    QTemporaryDir dir;
    TPotentialSeries written = SampleSeries(3, 3);
    written.Comments[99].clear();
    written.Comments[5] = "пик, \"пики\"";
    const QString seriesPath = dir.filePath(QStringLiteral("five.ilg"));
    WriteSeriesFile(seriesPath, written);
    const QString out = dir.filePath(QStringLiteral("Series.CSV"));
    QString messages;
    QTextStream err(&messages);
    QCOMPARE(RunExport({out, seriesPath, step, fixed}, err), 0);
    QCOMPARE(messages, QString());

    const QByteArray csv = Contents(out);
    QVERIFY2(csv.startsWith("step,seconds,value,comment\r\n1,6,12,start\r\n2,12,30,\r\n3,18,-10,\r\n4,24,,\r\n"
                            "5,30,,\"пик, \"\"пики\"\"\"\r\n"),
             csv.left(200).constData());
    const QList<QByteArray> lines = csv.split('\n');
    QCOMPARE(lines.size(), 1 + rows + 1);
    QCOMPARE(lines[rows].left(lines[rows].indexOf(',')), QByteArray::number(rows));
}

QTEST_MAIN(ChartExportTest)
#include "test_chartexport.moc"
