// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>

#include "ChartDraw.h"
#include "ChartExport.h"
#include "ExportFile.h"
#include "ExportFixture.h"
#include "FileError.h"
#include "PngEncoder.h"
#include "QtCanvas.h"
#include "SvgCanvas.h"

#ifndef Q_OS_WIN
#include "FileSystemLimits.h"
#endif

namespace {

// A marker fill that the bounds and placement tests take to mean no paint. PaintedBounds counts
// white as painted too, so the fill has to be a colour that the chart itself does not draw.
const QRgb Untouched = qRgb(1, 2, 3);

// What the window gets: the chart through QtCanvas straight onto its surface.
QImage CanvasImage(const TPotentialSeries &series, bool fixed, QRgb background = qRgb(255, 255, 255))
{
    // The surface size is also the size RenderChartImage gives at scale one, so the two images can
    // be compared whole. Passing Untouched as background makes the pixels the chart leaves alone
    // part of the comparison.
    QImage image(ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    QtCanvas canvas(painter);
    DrawChart(ChartInput(series, {fixed, ","}), canvas);
    return image;
}

// Unites a one-pixel rectangle for each pixel that differs from Untouched. An untouched image
// gives a null rectangle. QRect's right and bottom are inclusive here: pixels 101 to 900 give left
// 101 and right 900.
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

// The texts the chart draws and the cells it fills for them, as the raster
// canvas measures them.
class TextCells final : public ChartCanvas {
public:
    // Filled in step with Cells by TextOut: entry i of both lists belongs to the same call, and
    // repeated texts are kept as separate entries.
    QStringList Texts;
    QList<QRect> Cells;

    // The pen, brush and line calls are dropped because they change neither a text nor the size of
    // its cell.
    void SetPenColor(Rgb) override {}
    void SetPenWidth(int) override {}
    void SetPenStyle(PenStyle) override {}
    void SetBrushColor(Rgb) override {}
    // Size and weight are remembered from call to call, as the chart sets the font first and draws
    // afterwards. MeasureText needs both to give the cell of the next text.
    void SetFontSize(int points) override { m_pixels = FontPixels(points); }
    void SetFontStyle(bool bold, bool) override { m_bold = bold; }
    void SetFontColor(Rgb) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void Rectangle(int, int, int, int) override {}
    void TextOut(int x, int y, std::string_view text) override
    {
        // The cell starts at the text's own x and y, which are its top left corner, and takes its
        // size from QtCanvas, so it matches the raster picture and not the SVG renderer's metrics.
        const TextExtent cell = QtCanvas::MeasureText(text, m_pixels, m_bold);
        Texts << QString::fromUtf8(text.data(), qsizetype(text.size()));
        Cells << QRect(x, y, cell.Width, cell.Height);
    }

private:
    // The font in force for text drawn before the first SetFontSize or SetFontStyle call.
    int m_pixels = FontPixels(8);
    bool m_bold = false;
};

// A local copy of the DTD, since xmllint runs with --nonet and must not fetch the one the document
// names.
const QString Svg11Dtd = QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd");

// The SVG rendered by an independent renderer, on white as the PNG is.
QImage RenderedSvg(const QByteArray &svg, QString &failure)
{
    // RunTool writes to failure when something goes wrong and leaves it alone on success, so the
    // caller must pass an empty string, or a good run would be taken for a failed one.
    const QByteArray png = RunTool(QStringLiteral("rsvg-convert"), {QStringLiteral("--format"), QStringLiteral("png")},
                                   svg, failure);
    QImage rendered;
    if (!failure.isEmpty())
        return {};
    if (!rendered.loadFromData(png, "PNG")) {
        failure = QStringLiteral("rsvg-convert gave no PNG");
        return {};
    }
    // Parts the renderer leaves transparent have to be laid over white before comparison; read
    // directly, their pixels would differ from the opaque white of the PNG.
    QImage onWhite(rendered.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter painter(&onWhite);
    painter.drawImage(0, 0, rendered);
    return onWhite;
}

// Matches the four colours exactly, so a blended edge pixel does not count as curve. The list is
// static because this is called for every pixel of the pictures compared.
bool IsCurveColour(QRgb c)
{
    static const QList<QRgb> curve{qRgb(238, 0, 0), qRgb(235, 235, 0), qRgb(0, 155, 20), qRgb(0, 90, 255)};
    return curve.contains(c);
}

// Marks every pixel within reach of a set one.
QImage Grown(const QImage &mask, int reach)
{
    // The result goes to a second image: setting pixels in the mask being scanned would make the
    // new ones spread in their turn. The area is a square clipped to the picture, so with reach 2
    // a pixel at (0, 0) sets the nine pixels from (0, 0) to (2, 2).
    QImage grown(mask.size(), QImage::Format_Mono);
    grown.fill(0);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (!mask.pixelIndex(x, y))
                continue;
            for (int v = std::max(0, y - reach); v <= std::min(mask.height() - 1, y + reach); ++v) {
                for (int u = std::max(0, x - reach); u <= std::min(mask.width() - 1, x + reach); ++u)
                    grown.setPixel(u, v, 1);
            }
        }
    }
    return grown;
}

// The farthest a curve pixel of one picture lies from one of the same colour
// in the other, in pixels along either axis; 99 when none is within 5.
int CurveOffset(const QImage &from, const QImage &to)
{
    // Looks in one direction: curve pixels that exist in the second picture alone go unnoticed,
    // and a first picture without curve pixels gives 0. The caller therefore asks both ways round.
    int farthest = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            const QRgb c = from.pixel(x, y);
            if (!IsCurveColour(c))
                continue;
            // 99 lies above any distance the search can find, which is at most 5, so a curve pixel
            // without a partner fails whatever small tolerance the caller applies.
            int nearest = 99;
            for (int v = std::max(0, y - 5); v <= std::min(to.height() - 1, y + 5); ++v) {
                for (int u = std::max(0, x - 5); u <= std::min(to.width() - 1, x + 5); ++u) {
                    // The larger of the two axis distances counts: a partner 3 to the right and 1
                    // down is 3 away.
                    if (to.pixel(u, v) == c)
                        nearest = std::min(nearest, std::max(std::abs(u - x), std::abs(v - y)));
                }
            }
            farthest = std::max(farthest, nearest);
        }
    }
    return farthest;
}

// Turns a row's series name into data. A name not compared here, such as "full", falls through to
// the series with all steps filled, so a misspelt name gives that series and no error.
TPotentialSeries SvgCaseSeries(const QString &name)
{
    if (name == u"fresh")
        return TPotentialSeries();
    if (name == u"sample")
        return SampleSeries(4, 4);
    if (name == u"sample, back at step 2")
        return SampleSeries(4, 2);
    TPotentialSeries series;
    // Step 1 has no reading, so the first value stands at step 2. Both readings are positive,
    // which keeps the zero line out of this case.
    if (name == u"curve from below the box") {
        series.Values[2] = 20;
        series.Values[3] = 30;
        series.LastStep = 4;
        series.CurrentStep = 4;
        return series;
    }
    // Every step read, every band, steep and level segments, every marker.
    for (int step = 1; step <= MaxStep; ++step) {
        // Spreads the values over -30 to 30 without a random source: step 1 gives 37 - 30 = 7,
        // step 2 gives 74 % 61 - 30 = -17, step 3 gives 20. As 37 and 61 share no factor, the
        // first 61 steps take 61 different values.
        series.Values[step] = (step * 37) % 61 - 30;
        series.Comments[step] = std::string(1, 'c');
    }
    // Replaces the -10 the loop put there, leaving one gap between readings on both sides.
    series.Values[50] = NoValue;
    series.LastStep = MaxStep;
    series.CurrentStep = 35;
    return series;
}

// Shared by the validation test and the pixel test, so both see the same charts. The series column
// holds the name that SvgCaseSeries resolves when the test runs.
void AddSvgSeriesRows()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("separator");

    QTest::newRow("fresh series") << "fresh" << false << ",";
    QTest::newRow("readings, markers, zero line") << "sample" << false << ",";
    QTest::newRow("fixed, back at step 2") << "sample, back at step 2" << true << ".";
    QTest::newRow("curve from below the box, no zero line") << "curve from below the box" << false << ",";
    QTest::newRow("all 99 steps, fixed") << "full" << true << ",";
    QTest::newRow("all 99 steps, at step 35") << "full" << false << ",";
    // Labels carry the user's separator; whatever it is, the document holds.
    QTest::newRow("separator XML must escape") << "sample" << false << "<&\"'>";
}

} // namespace

using CanvasCalls = std::function<void(ChartCanvas &)>;
// QtTest carries column values through Qt's metatype system, and this makes the function type
// known to it. The macro specialises a Qt template, so it stands at global scope, outside the
// unnamed namespace.
Q_DECLARE_METATYPE(CanvasCalls)

class ChartExportTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest finds a test's rows by name: the slot ending in _data runs first, then the slot
    // without the suffix runs once for each row. Renaming one means renaming the other.
    void renderChartImage_isWhatTheWindowDraws_data();
    void renderChartImage_isWhatTheWindowDraws();
    void renderChartImage_atTwiceTheSize_keepsEveryLineAndMarker();
    void paintChart_fitsTheTargetKeepingProportions_data();
    void paintChart_fitsTheTargetKeepingProportions();
    void paintChart_atScaleOne_isTheWindowsPictureMoved();

    void encodePng_decodesToTheSamePixelsAndResolution_data();
    void encodePng_decodesToTheSamePixelsAndResolution();

    void svgChart_validatesAsSvg11AndKeepsEveryText_data();
    void svgChart_validatesAsSvg11AndKeepsEveryText();
    void svgChart_rendersItsLinesAndMarkersOnThePngsPixels_data();
    void svgChart_rendersItsLinesAndMarkersOnThePngsPixels();
    void svgCanvas_pixelRulesAsElements_data();
    void svgCanvas_pixelRulesAsElements();

    void writeChartFile_choosesTheTypeByExtension_data();
    void writeChartFile_choosesTheTypeByExtension();
    void writeChartFile_failure_leavesNoFile_data();
    void writeChartFile_failure_leavesNoFile();
#ifndef Q_OS_WIN
    // The declarations, the definitions and the include of FileSystemLimits.h stand under the same
    // condition and have to change together.
    void writers_fullDiskOrSizeLimit_failAndKeepTheOldFile_data();
    void writers_fullDiskOrSizeLimit_failAndKeepTheOldFile();
#endif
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
    // Exact equality, pixel by pixel: the exported picture at scale one may not differ from the
    // canvas output even in a single text edge.
    QCOMPARE(RenderChartImage(ChartInput(series, {fixed, ","})), CanvasImage(series, fixed));
}

void ChartExportTest::renderChartImage_atTwiceTheSize_keepsEveryLineAndMarker()
{
    // No curve and no text in the compared areas: those are drawn afresh at the
    // larger size, everything else must be the same pixels doubled.
    TPotentialSeries series = SampleSeries(1, 1);
    // Clearing the readings removes the curve, while the comments on steps 1 and 99 stay and still
    // give the strip its markers.
    series.Values.fill(NoValue);
    const QImage single = CanvasImage(series, false);
    const QImage twice = RenderChartImage(ChartInput(series, {false, ","}), 2);
    // Twice the 801 by 395 surface. Checked first, because the loops below read up to pixel 2x +
    // 1, 2y + 1.
    QCOMPARE(twice.size(), QSize(1602, 790));

    // The rectangles keep clear of the labels. Sizes count pixels: the first covers x 40 to 800
    // and y 70 to 345, and so ends on the last column of the 801 wide surface.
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
                // One pixel must fill its whole two by two block: (1, 25) is compared with (2,
                // 50), (3, 50), (2, 51) and (3, 51). A line drawn one pixel thin at the larger
                // size would miss half of them.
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
    // Scale 600 / 801 = 0.749 makes the chart 295.9 high, leaving 352.1 above it. Chart y 1 lands
    // at 352.8, and the lower edge of row 389 at 352.1 + 390 * 0.749 = 644.2. The wide page works
    // the same way with scale 600 / 395 = 1.519 and 391.7 free on the left.
    QTest::newRow("tall page: width decides") << QSize(600, 1000) << QRect(QPoint(1, 353), QPoint(599, 644));
}

void ChartExportTest::paintChart_fitsTheTargetKeepingProportions()
{
    QFETCH(QSize, size);
    QFETCH(QRect, painted);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    const TPotentialSeries sample = SampleSeries(4, 4);
    PaintChart(painter, QRectF(image.rect()), ChartInput(sample, {false, ","}));
    // Painting is finished before the pixels are read.
    painter.end();

    const QRect bounds = PaintedBounds(image);
    // One pixel of tolerance, as scaled edges fall between pixels and may round either way.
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
    // Larger than the chart on every side, so paint that strays outside the target rectangle shows
    // up in the bounds at the end.
    QImage image(1000, 800, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    // A pen unlike the default, to show afterwards that PaintChart gives the painter back as it
    // got it. The target is exactly the surface size, which makes the scale one.
    painter.setPen(Qt::red);
    PaintChart(painter, QRectF(100, 200, 801, 395), ChartInput(series, {false, ","}));
    QCOMPARE(painter.transform(), QTransform());
    QVERIFY2(!painter.hasClipping(), "the chart's clip does not outlive it");
    QCOMPARE(painter.pen().color(), QColor(Qt::red));
    painter.end();

    // The comparison picture starts from the same Untouched fill, so the margins the chart does
    // not paint must match too, not just the drawing.
    QCOMPARE(image.copy(100, 200, 801, 395), CanvasImage(series, false, Untouched));
    // The chart's own bounds, x 1 to 800 and y 1 to 389, moved by (100, 200).
    QCOMPARE(PaintedBounds(image), QRect(QPoint(101, 201), QPoint(900, 589)));
}

void ChartExportTest::encodePng_decodesToTheSamePixelsAndResolution_data()
{
    QTest::addColumn<QImage>("image");

    const TPotentialSeries atStep12 = SampleSeries(40, 12);
    const TPotentialSeries atStep99 = SampleSeries(99, 99);
    QTest::newRow("chart") << RenderChartImage(ChartInput(atStep12, {false, ","}));
    QTest::newRow("chart at twice the size") << RenderChartImage(ChartInput(atStep99, {true, "."}), 2);
    // Every byte value in every channel, against rows and columns of odd length,
    // so that each difference from the row above wraps around.
    QImage noise(257, 3, QImage::Format_RGB32);
    // A fixed start value gives the same noise on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits by definition.
    quint32 state = 1;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            // The three upper bytes are used and the lowest dropped, since the low bits of such a
            // generator repeat after a short cycle. The first state, 1015568748, gives the pixel
            // (60, 136, 89).
            noise.setPixel(x, y, qRgb(int(state >> 24), int(state >> 16) & 255, int(state >> 8) & 255));
        }
    }
    // Different values for the two axes, so that exchanging them would be noticed.
    noise.setDotsPerMeterX(5000);
    noise.setDotsPerMeterY(4000);
    QTest::newRow("noise, own resolution") << noise;
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // Fully transparent but with a colour of its own: the conversion to RGB32 in the test discards
    // the alpha and keeps 10, 20, 30, and the encoder has to do the same instead of blending.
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
    // Both sides are brought to one format first, because the PNG reader chooses its own and
    // images in different formats do not compare as equal.
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), expected);
    // PNG stores the resolution as whole pixels per metre, so it must come back without rounding.
    QCOMPARE(decoded.dotsPerMeterX(), image.dotsPerMeterX());
    QCOMPARE(decoded.dotsPerMeterY(), image.dotsPerMeterY());
}

void ChartExportTest::svgChart_validatesAsSvg11AndKeepsEveryText_data()
{
    AddSvgSeriesRows();
}

void ChartExportTest::svgChart_validatesAsSvg11AndKeepsEveryText()
{
    QFETCH(QString, series);
    QFETCH(bool, fixed);
    QFETCH(QString, separator);

    const TPotentialSeries data = SvgCaseSeries(series);
    const QByteArray svg = ChartFileBytes(ExportType::Svg, ChartInput(data, {fixed, separator.toStdString()}));
    QVERIFY(svg.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\""));
    QVERIFY(svg.contains("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\""));

    // Elsewhere than on Windows this is false even without the tool, and RunTool then fails the
    // test instead of passing over the validation.
    if (ToolMissingOnWindows(QStringLiteral("xmllint"))) {
        qInfo("xmllint is not installed: the document is not validated");
    } else {
        QString failure;
        // The document goes in on standard input, which the final dash stands for. The output is
        // of no interest: an invalid document gives a non-zero exit code, and RunTool turns that
        // into the failure text.
        RunTool(QStringLiteral("xmllint"), {"--noout", "--nonet", "--dtdvalid", Svg11Dtd, "-"}, svg, failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Every text drawn is there as text, in drawing order, character for character.
    TextCells drawn;
    // The same input drawn onto the recording canvas gives the list of texts the document has to
    // contain.
    DrawChart(ChartInput(data, {fixed, separator.toStdString()}), drawn);
    QStringList texts;
    QString title;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText resolves the escapes, so a separator such as <&"'> is compared in its
        // plain form. It also reports an error if the element holds child elements, so each text
        // must be one unbroken run.
        if (xml.isStartElement() && xml.name() == u"text")
            texts << xml.readElementText();
        else if (xml.isStartElement() && xml.name() == u"title")
            title = xml.readElementText();
    }
    // The loop also ends at the first XML error, so without this check a broken document would
    // show up merely as missing texts.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(title, u"ILVOR");
    QCOMPARE(texts, drawn.Texts);
}

void ChartExportTest::svgChart_rendersItsLinesAndMarkersOnThePngsPixels_data()
{
    AddSvgSeriesRows();
}

void ChartExportTest::svgChart_rendersItsLinesAndMarkersOnThePngsPixels()
{
    QFETCH(QString, series);
    QFETCH(bool, fixed);
    QFETCH(QString, separator);

    // Without the renderer there is nothing to compare, so the whole test is skipped, unlike the
    // validation test, which still checks the texts.
    if (ToolMissingOnWindows(QStringLiteral("rsvg-convert")))
        QSKIP("rsvg-convert is not installed");
    const TPotentialSeries data = SvgCaseSeries(series);
    const QImage png = RenderChartImage(ChartInput(data, {fixed, separator.toStdString()}));
    QString failure;
    const QImage svg =
        RenderedSvg(ChartFileBytes(ExportType::Svg, ChartInput(data, {fixed, separator.toStdString()})), failure);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The loops below take their range from the PNG and read the SVG picture at the same places,
    // so the sizes must agree first.
    QCOMPARE(svg.size(), png.size());

    // Text rasterises differently; its cells are left out, with a margin for
    // glyphs that reach out (the renderer's advances are a little wider than
    // the hinted ones of the cells), and so is the wide curve's neighbourhood,
    // whose round ends and slopes fall a pixel apart here and there.
    TextCells drawn;
    DrawChart(ChartInput(data, {fixed, separator.toStdString()}), drawn);
    QImage textMask(png.size(), QImage::Format_Mono);
    textMask.fill(0);
    QImage curveMask(png.size(), QImage::Format_Mono);
    curveMask.fill(0);
    for (const QRect &cell : drawn.Cells) {
        // A cell covering x 13 to 61 and y 55 to 67 becomes x 10 to 64 and y 54 to 68. The
        // intersection cuts off what the margin pushes over the picture's edge, where setPixel
        // must not write.
        const QRect grown = cell.adjusted(-3, -1, 3, 1) & png.rect();
        for (int y = grown.top(); y <= grown.bottom(); ++y) {
            for (int x = grown.left(); x <= grown.right(); ++x)
                textMask.setPixel(x, y, 1);
        }
    }
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            // A curve pixel in either picture marks the place, so one present in the SVG alone is
            // left out here as well and judged by CurveOffset at the end.
            if (IsCurveColour(png.pixel(x, y)) || IsCurveColour(svg.pixel(x, y)))
                curveMask.setPixel(x, y, 1);
        }
    }
    curveMask = Grown(curveMask, 2);

    // Frame, strip, olive markers, axes, ticks, dotted grid, zero line and the
    // dash-dot-dot marker: the very same pixels.
    QStringList differing;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            if (textMask.pixelIndex(x, y) || curveMask.pixelIndex(x, y) || png.pixel(x, y) == svg.pixel(x, y))
                continue;
            // Keeps the message short: from the thirteenth difference on, the last entry is
            // overwritten, which leaves eleven points and an ellipsis.
            if (differing.size() < 12)
                differing << QStringLiteral("(%1, %2): %3 not %4")
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(svg.pixel(x, y)).name(), QColor(png.pixel(x, y)).name());
            else
                differing.last() = QStringLiteral("...");
        }
    }
    QCOMPARE(differing.join(u"; "), QString());

    // The curve's coloured pixels lie within a pixel of the PNG's, both ways.
    QVERIFY2(CurveOffset(png, svg) <= 1, qPrintable(QString::number(CurveOffset(png, svg))));
    // The opposite direction finds curve pixels that the SVG has and the PNG lacks, which the
    // check above cannot see.
    QVERIFY2(CurveOffset(svg, png) <= 1, qPrintable(QString::number(CurveOffset(svg, png))));
}

void ChartExportTest::svgCanvas_pixelRulesAsElements_data()
{
    QTest::addColumn<CanvasCalls>("calls");
    QTest::addColumn<QString>("elements");

    // Pixels 10 down to 5 are covered and the end pixel 4 is not. As an SVG line that runs from
    // the right edge of pixel 10, x 11, to the left edge of pixel 5, x 5, along the row's centre
    // at y 5.5.
    QTest::newRow("thin line drawn leftwards covers its start, not its end")
        << CanvasCalls([](ChartCanvas &c) {
               c.MoveTo(10, 5);
               c.LineTo(4, 5);
           })
        << R"(<line x1="11" y1="5.5" x2="5" y2="5.5" fill="none" stroke="#000000"/>)";
    // Pixels 330 up to 81, so from y 331 to y 81. The line must keep its direction, because SVG
    // counts the dash pattern from the first point; swapping the ends would shift the dots.
    QTest::newRow("dotted column drawn up: the pattern starts at its bottom pixel")
        << CanvasCalls([](ChartCanvas &c) {
               c.SetPenStyle(PenStyle::Dot);
               c.SetPenColor({128, 128, 128});
               c.MoveTo(40, 330);
               c.LineTo(40, 80);
           })
        << R"(<line x1="40.5" y1="331" x2="40.5" y2="81" fill="none" stroke="#808080" stroke-dasharray="1 2"/>)";
    QTest::newRow("dash-dot-dot")
        << CanvasCalls([](ChartCanvas &c) {
               c.SetPenStyle(PenStyle::DashDotDot);
               c.MoveTo(114, 340);
               c.LineTo(114, 70);
           })
        << R"(<line x1="114.5" y1="341" x2="114.5" y2="71" fill="none" stroke="#000000" stroke-dasharray="4 2 1 2 1 2"/>)";
    // As the end pixel is excluded, a line of no length has no pixels left to cover.
    QTest::newRow("a line to where it stands draws nothing") << CanvasCalls([](ChartCanvas &c) {
        c.MoveTo(7, 7);
        c.LineTo(7, 7);
    }) << "";
    // Half a pixel is added to reach the centres, and the end point belongs to the stroke here. A
    // colour change closes the path, and the next one starts from the last point, (188, 80),
    // without a new MoveTo.
    QTest::newRow("wide pen: connected segments one round path through the pixels' centres")
        << CanvasCalls([](ChartCanvas &c) {
               c.SetPenWidth(3);
               c.SetPenColor({238, 0, 0});
               c.MoveTo(40, 205);
               c.LineTo(114, 192);
               c.LineTo(188, 80);
               c.SetPenColor({0, 90, 255});
               c.LineTo(262, 330);
           })
        << R"(<path d="M40.5 205.5 L114.5 192.5 L188.5 80.5" fill="none" stroke="#ee0000" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M188.5 80.5 L262.5 330.5" fill="none" stroke="#005aff" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>)";
    // Right and bottom are exclusive: columns 690 to 695 and rows 1 to 14. The outline runs
    // through the centres of the outer pixels, 690.5 to 695.5 and 1.5 to 14.5, hence width 5 and
    // height 13.
    QTest::newRow("rectangle: outline one pen width inside its area, brush within")
        << CanvasCalls([](ChartCanvas &c) {
               c.SetBrushColor({128, 128, 0});
               c.Rectangle(690, 1, 696, 15);
           })
        << R"(<rect x="690.5" y="1.5" width="5" height="13" fill="#808000" stroke="#000000"/>)";
    // Two columns are both taken by the outline, so the area is filled with the pen's colour and
    // needs no stroke.
    QTest::newRow("rectangle without an inside is all outline")
        << CanvasCalls([](ChartCanvas &c) { c.Rectangle(0, 0, 2, 5); })
        << R"(<rect x="0" y="0" width="2" height="5" fill="#000000"/>)";
    QTest::newRow("empty rectangle draws nothing") << CanvasCalls([](ChartCanvas &c) { c.Rectangle(5, 5, 5, 9); })
                                                   << "";
    // The cell is filled with white first, as text output covers what lies under it. SVG places
    // text by its baseline, here 10 below the cell's top: 55 + 10 = 65.
    QTest::newRow("text on its cell, bold and underlined, escaped")
        << CanvasCalls([](ChartCanvas &c) {
               c.SetFontStyle(true, true);
               c.SetFontColor({0, 128, 0});
               c.TextOut(13, 55, "a<b&\"c'");
           })
        << R"(<rect x="13" y="55" width="49" height="13" fill="#ffffff"/>
<text x="13" y="65" font-size="11" font-weight="bold" text-decoration="underline" fill="#008000">a&lt;b&amp;&quot;c&apos;</text>)";
    QTest::newRow("malformed UTF-8 and control characters become replacements")
        << CanvasCalls([](ChartCanvas &c) { c.TextOut(0, 0, "\xff\x01ok\xc3"); })
        << QString::fromUtf8(R"(<rect x="0" y="0" width="32" height="13" fill="#ffffff"/>
<text x="0" y="10" font-size="11" fill="#000000">)"
                             "\uFFFD\uFFFDok\uFFFD</text>");
}

void ChartExportTest::svgCanvas_pixelRulesAsElements()
{
    QFETCH(CanvasCalls, calls);
    QFETCH(QString, elements);

    SvgCanvas canvas;
    calls(canvas);
    const QString document = QString::fromStdString(canvas.Document());
    // The end of the opening tag after which the drawn elements begin; all before it is left out
    // of the comparison.
    const QString open = QStringLiteral("xml:space=\"preserve\">\n");
    const qsizetype start = document.indexOf(open) + open.size();
    const qsizetype end = document.lastIndexOf(QStringLiteral("</g>"));
    // A missing opening gives index -1 and so a start one short of its length, which the first
    // condition catches. A missing closing tag makes end -1, which the second catches.
    QVERIFY(start >= open.size() && end >= start);
    QCOMPARE(document.mid(start, end - start).trimmed(), elements);
}

void ChartExportTest::writeChartFile_choosesTheTypeByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");

    QTest::newRow("png") << "chart.png" << "png";
    QTest::newRow("PNG in capitals") << "CHART.PNG" << "png";
    QTest::newRow("Cyrillic name") << QStringLiteral("график №2.png") << "png";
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
    WriteExportFile(path, ChartInput(series, {false, ","}));
    // The folder must hold the chart and nothing else, so a temporary file left by the writer
    // fails here, hidden or not.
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
        // Reads on to the end, since the checks on the root element say nothing about errors
        // further down.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY2(QString::fromUtf8(bytes).contains(u"время, сек"), "the texts are kept as text");
    } else {
        QVERIFY2(bytes.startsWith("%PDF-"), bytes.left(16).constData());
        QVERIFY2(bytes.trimmed().endsWith("%%EOF"), "a complete PDF ends with its end-of-file marker");
        // The character after /Page matters: without it the search would also match the /Pages
        // node of the page tree.
        QVERIFY2(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page "), "one page");
    }
}

void ChartExportTest::writeChartFile_failure_leavesNoFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The first two messages are complete. The last two end in a space and are just the beginning,
    // with the system's reason to follow, and they name the file without its folder.
    QTest::newRow("unknown extension") << "chart.bmp" << "Неизвестный тип файла «chart.bmp»: используйте png, svg, pdf или csv";
    QTest::newRow("no extension") << "chart" << "Неизвестный тип файла «chart»: используйте png, svg, pdf или csv";
    QTest::newRow("missing folder") << "no/such/chart.png" << "Не удалось записать график в chart.png: ";
    QTest::newRow("a folder of that name") << "taken.svg" << "Не удалось записать график в taken.svg: ";
}

void ChartExportTest::writeChartFile_failure_leavesNoFile()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // Made for every row, though just the last one writes to that name; it is therefore part of
    // the listing taken before the attempt.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.svg")));
    const QStringList before = Entries(dir.path());
    const TPotentialSeries sample = SampleSeries(4, 4);
    try {
        WriteExportFile(dir.filePath(name), ChartInput(sample, {false, ","}));
        QFAIL("no error");
    } catch (const FileError &error) {
        QVERIFY2(error.message().startsWith(message), qPrintable(error.message()));
        // A message that ends in a space must go on after it, while a complete one may match to
        // its full length.
        QVERIFY2(error.message().size() > message.size() || !message.endsWith(u' '), "the reason is given");
    }
    // Compares the listing with the one taken before, so neither a partial chart nor a temporary
    // file may stay behind after a failure.
    QCOMPARE(Entries(dir.path()), before);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("taken.svg"))).isDir());
}

#ifndef Q_OS_WIN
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
    // The order counts: a full disk that could not be mounted skips the row with its reason, while
    // any other failed preparation fails the test in the next line.
    if (fullDisk && !old.Mounted())
        QSKIP(qPrintable(notReady));
    QVERIFY2(notReady.isEmpty(), qPrintable(notReady));

    QString message;
    {
        // For a full disk the size limit is lifted, so that the disk itself stops the write;
        // otherwise 10 bytes is less than any of the files needs. The inner block ends the limit
        // object's life before the results are examined.
        const Limit limit(RLIMIT_FSIZE, fullDisk ? RLIM_INFINITY : 10);
        QVERIFY2(limit.ok(), "cannot set the file size limit");
        const TPotentialSeries sample = SampleSeries(4, 4);
        try {
            WriteExportFile(old.Path(), ChartInput(sample, {false, ","}));
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    const QString what = name.endsWith(u".csv") ? QStringLiteral("серию") : QStringLiteral("график");
    // If the write raises no error, message stays empty and this comparison fails, so the try
    // block needs no failure of its own.
    QCOMPARE(message, QString("Не удалось записать %1 в %2: I/O error 112").arg(what, name));
    QVERIFY(old.Unchanged());
}
#endif

// The generated main creates the application object that Qt needs for fonts and text drawing. The
// moc output is included after it because the test class is declared in this source and not in a
// header.
QTEST_MAIN(ChartExportTest)
#include "test_chartexport.moc"
