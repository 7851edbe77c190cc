// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "ChartDraw.h"
#include "ChartExport.h"
#include "ExportFile.h"
#include "ExportFixture.h"
#include "FileError.h"
#include "PngEncoder.h"
#include "QtCanvas.h"

#include "FileSystemLimits.h"

namespace {

const QRgb Untouched = qRgb(1, 2, 3);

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

} // namespace

class ChartExportTest : public QObject {
    Q_OBJECT

private slots:
    void renderChartImage_isWhatTheWindowDraws_data();
    void renderChartImage_isWhatTheWindowDraws();
    void renderChartImage_atTwiceTheSize_keepsEveryLineAndMarker();
    void paintChart_fitsTheTargetKeepingProportions_data();
    void paintChart_fitsTheTargetKeepingProportions();
    void paintChart_atScaleOne_isTheWindowsPictureMoved();

    void encodePng_decodesToTheSamePixelsAndResolution_data();
    void encodePng_decodesToTheSamePixelsAndResolution();

    void writeChartFile_choosesTheTypeByExtension_data();
    void writeChartFile_choosesTheTypeByExtension();
    void writeChartFile_failure_leavesNoFile_data();
    void writeChartFile_failure_leavesNoFile();
    void writers_fullDiskOrSizeLimit_failAndKeepTheOldFile_data();
    void writers_fullDiskOrSizeLimit_failAndKeepTheOldFile();
};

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

void ChartExportTest::encodePng_decodesToTheSamePixelsAndResolution_data()
{
    QTest::addColumn<QImage>("image");

    QTest::newRow("chart") << RenderChartImage(SampleSeries(40, 12), false, QStringLiteral(","));
    QTest::newRow("chart at twice the size") << RenderChartImage(SampleSeries(99, 99), true, QStringLiteral("."), 2);
    // Every byte value in every channel, against rows and columns of odd length,
    // so that each difference from the row above wraps around.
    QImage noise(257, 3, QImage::Format_RGB32);
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, qRgb(int(state >> 24), int(state >> 16) & 255, int(state >> 8) & 255));
        }
    }
    noise.setDotsPerMeterX(5000);
    noise.setDotsPerMeterY(4000);
    QTest::newRow("noise, own resolution") << noise;
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(qRgba(10, 20, 30, 0));
    QTest::newRow("one pixel, alpha dropped") << pixel;
}

void ChartExportTest::encodePng_decodesToTheSamePixelsAndResolution()
{
    QFETCH(QImage, image);

    const QByteArray png = EncodePng(image);
    QImage decoded;
    QVERIFY(decoded.loadFromData(png, "PNG"));
    QCOMPARE(decoded.size(), image.size());
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(decoded.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(decoded.dotsPerMeterY(), image.dotsPerMeterY());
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
    WriteExportFile(path, series, false, QStringLiteral(","));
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

    QTest::newRow("unknown extension") << "chart.bmp" << "Unknown file type \"chart.bmp\": use png, svg, pdf or csv";
    QTest::newRow("no extension") << "chart" << "Unknown file type \"chart\": use png, svg, pdf or csv";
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
        WriteExportFile(dir.filePath(name), SampleSeries(4, 4), false, QStringLiteral(","));
        QFAIL("no error");
    } catch (const FileError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        QVERIFY2(error.message().size() > message.size() || !message.endsWith(u' '), "the reason is given");
    }
    QCOMPARE(Entries(dir.path()), before);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
}

void ChartExportTest::writers_fullDiskOrSizeLimit_failAndKeepTheOldFile_data()
{
    AddWriteLimitRows();
}

void ChartExportTest::writers_fullDiskOrSizeLimit_failAndKeepTheOldFile()
{
    QFETCH(QString, name);
    QFETCH(bool, fullDisk);

    OldFileAtLimit old;
    const QString notReady = old.Prepare(name, fullDisk);
    if (fullDisk && !old.Mounted())
        QSKIP(qPrintable(notReady));
    QVERIFY2(notReady.isEmpty(), qPrintable(notReady));

    QString message;
    {
        const Limit limit(RLIMIT_FSIZE, fullDisk ? RLIM_INFINITY : 10);
        QVERIFY2(limit.ok(), "cannot set the file size limit");
        try {
            WriteExportFile(old.Path(), SampleSeries(4, 4), false, QStringLiteral(","));
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    const QString what = name.endsWith(u".csv") ? QStringLiteral("series") : QStringLiteral("chart");
    QCOMPARE(message, QString("Cannot write the %1 to %2: I/O error 112").arg(what, name));
    QVERIFY(old.Unchanged());
}

QTEST_MAIN(ChartExportTest)
#include "test_chartexport.moc"
