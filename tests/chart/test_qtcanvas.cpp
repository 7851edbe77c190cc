// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <functional>

#include "ChartDraw.h"
#include "QtCanvas.h"

namespace {

// Never used by the chart, so any pixel of it was left alone.
const QRgb Untouched = qRgb(1, 2, 3);
// qRgb sets full alpha, which is also what pixel() returns for Format_RGB32, so the values can be
// compared directly.
const QRgb Black = qRgb(0, 0, 0);
const QRgb White = qRgb(255, 255, 255);
const QRgb Olive = qRgb(128, 128, 0);
// In the type the canvas takes; the pixel checks repeat it as QColor(238, 0, 0).
constexpr Rgb Red{238, 0, 0};

// An image larger than the chart's surface, so that clipping shows.
QImage Paint(const std::function<void(QtCanvas &)> &draw)
{
    QImage image(ChartLayout::SurfaceWidth + 40, ChartLayout::SurfaceHeight + 30, QImage::Format_RGB32);
    image.fill(Untouched);
    QPainter painter(&image);
    // Declared after the painter it draws through, so it is destroyed first.
    QtCanvas canvas(painter);
    draw(canvas);
    return image;
}

QImage PaintChart(const TPotentialSeries &series)
{
    return Paint([&](QtCanvas &canvas) { DrawChart(ChartInput(series, {false, "."}), canvas); });
}

QList<QPoint> PixelsNot(const QImage &image, QRgb color, const QRect &area)
{
    // Found row by row from the top, and from left to right in a row; lineTo_leavesOutTheEndPixel
    // sorts its expected points to match. An empty list means that the whole area has the colour.
    QList<QPoint> found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != color)
                found << QPoint(x, y);
        }
    }
    return found;
}

QList<QPoint> Painted(const QImage &image)
{
    return PixelsNot(image, Untouched, image.rect());
}

QRect Bounds(const QList<QPoint> &points)
{
    // A default QRect is null, and uniting it with a rectangle gives that rectangle, so the first
    // point sets the bounds. With no points the result stays null.
    QRect bounds;
    for (const QPoint &p : points)
        bounds |= QRect(p, QSize(1, 1));
    return bounds;
}

} // namespace

// Tests draw on an image filled with one marker colour, then ask which pixels changed and to what.
// The first ones drive the canvas directly, one primitive at a time; the marker, margin and curve
// tests run the whole DrawChart. The font tests depend on the faces installed on the machine.
class QtCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void lineTo_leavesOutTheEndPixel_data();
    void lineTo_leavesOutTheEndPixel();
    void dottedLine_dotsFromTheStartPixel_data();
    void dottedLine_dotsFromTheStartPixel();
    void widePen_isCentredOnThePixelLine_data();
    void widePen_isCentredOnThePixelLine();
    void rectangle_coversX1ToX2Minus1();
    void commentMarker_oliveInsideBlackOutline();
    void textOut_fillsTheCellFromItsTopLeft();
    void chart_leavesTheMarginsUnpainted();
    void curveBelowTheBox_isCutAtItsEdge();
    void chartFont_isTheSystemFaceByFamily();
    void boldText_isClearlyHeavierThanPlain_data();
    void boldText_isClearlyHeavierThanPlain();
    void timeAxisTitle_endsInsideTheFrame();
};

void QtCanvasTest::lineTo_leavesOutTheEndPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");

    QTest::newRow("right") << QPoint(40, 330) << QPoint(790, 330);
    QTest::newRow("left") << QPoint(40, 305) << QPoint(30, 305);
    QTest::newRow("down") << QPoint(40, 330) << QPoint(40, 340);
    // 250 pixels, from y 330 up to y 81; the end at y 80 stays unpainted.
    QTest::newRow("up") << QPoint(40, 330) << QPoint(40, 80);
    QTest::newRow("diagonal down right") << QPoint(10, 10) << QPoint(30, 30);
    QTest::newRow("diagonal up left") << QPoint(60, 60) << QPoint(50, 50);
    QTest::newRow("one pixel long") << QPoint(10, 10) << QPoint(11, 10);
    // The length is 0, so the expected list is empty, and the division by length in the loop is
    // not reached.
    QTest::newRow("zero length") << QPoint(10, 10) << QPoint(10, 10);
    QTest::newRow("cut at the surface's right edge") << QPoint(700, 200) << QPoint(900, 200);
    QTest::newRow("cut at the surface's lower edge") << QPoint(300, 300) << QPoint(300, 420);
}

void QtCanvasTest::lineTo_leavesOutTheEndPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);

    const QImage image = Paint([&](QtCanvas &canvas) {
        canvas.SetPenColor(Red);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    });

    // Straight and diagonal lines have exactly one pixel per step on the major axis.
    const QPoint delta = to - from;
    // The distance along the longer axis is also the number of pixels, as the end pixel is left
    // out: 40 to 30 gives 10 pixels, 40 down to 31.
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    QList<QPoint> expected;
    const QRect surface(0, 0, ChartLayout::SurfaceWidth, ChartLayout::SurfaceHeight);
    for (int i = 0; i < length; ++i) {
        // Integer division gives a step of -1, 0 or 1 along each axis. That holds only for level,
        // upright and 45-degree lines, so new rows must keep to those.
        const QPoint p = from + QPoint(delta.x() / length * i, delta.y() / length * i);
        if (surface.contains(p))
            expected << p;
    }
    // The expected points are in drawing order, which runs backwards for lines going left or up.
    // Sorting by y, then x, gives the order in which Painted reports them.
    QCOMPARE(Painted(image), [&] {
        std::sort(expected.begin(), expected.end(),
                  [](QPoint a, QPoint b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); });
        return expected;
    }());
    // The exact colour on each pixel also shows that the line is not smoothed into its
    // surroundings.
    for (const QPoint &p : expected)
        QCOMPARE(QColor(image.pixel(p)), QColor(238, 0, 0));
}

void QtCanvasTest::dottedLine_dotsFromTheStartPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");

    // 750 pixels with a dot on every third, at offsets 0 to 747, make 250 dots.
    QTest::newRow("horizontal grid line") << QPoint(40, 305) << QPoint(790, 305);
    QTest::newRow("vertical grid line, upwards") << QPoint(780, 330) << QPoint(780, 80);
    // Taller than the pieces a column is blended in, and not a whole number of them.
    QTest::newRow("downwards") << QPoint(60, 20) << QPoint(60, 150);
    // 101 pixels: a pattern started from the wrong end would miss the first one.
    QTest::newRow("leftwards") << QPoint(300, 50) << QPoint(199, 50);
}

void QtCanvasTest::dottedLine_dotsFromTheStartPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);

    const QImage image = Paint([&](QtCanvas &canvas) {
        canvas.SetPenStyle(PenStyle::Dot);
        canvas.SetPenColor(Red);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    });

    const QPoint delta = to - from;
    const int length = std::max(std::abs(delta.x()), std::abs(delta.y()));
    // The lines here are level or upright, so this is one pixel along the line. A zero-length row
    // would divide by zero.
    const QPoint unit = delta / length;
    QList<QPoint> dots;
    for (int i = 0; i < length; i += 3)
        dots << from + unit * i;
    QList<QPoint> painted = Painted(image);
    // The same number of painted pixels as dots, with each dot painted, leaves no room for paint
    // between them. The colour itself is not compared.
    QCOMPARE(painted.size(), dots.size());
    for (const QPoint &dot : dots)
        QVERIFY2(image.pixel(dot) != Untouched, qPrintable(QStringLiteral("dot at %1, %2").arg(dot.x()).arg(dot.y())));
}

void QtCanvasTest::widePen_isCentredOnThePixelLine_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<QPoint>("across");

    // The probe is halfway along, at (40 + 114) / 2 = 77, away from the line's ends; across is one
    // pixel at right angles to the line.
    QTest::newRow("level segment at y 192") << QPoint(40, 192) << QPoint(114, 192) << QPoint(77, 192) << QPoint(0, 1);
    QTest::newRow("vertical at x 300") << QPoint(300, 100) << QPoint(300, 200) << QPoint(300, 150) << QPoint(1, 0);
}

void QtCanvasTest::widePen_isCentredOnThePixelLine()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, probe);
    QFETCH(QPoint, across);

    const QImage image = Paint([&](QtCanvas &canvas) {
        canvas.SetPenWidth(3);
        canvas.SetPenColor(Red);
        canvas.MoveTo(from.x(), from.y());
        canvas.LineTo(to.x(), to.y());
    });

    // For the level row these are y 191, 192 and 193, all in the full pen colour.
    for (int offset = -1; offset <= 1; ++offset)
        QCOMPARE(QColor(image.pixel(probe + across * offset)), QColor(238, 0, 0));
    // One pixel further out, y 190 and 194, must be untouched. A stroke centred between pixels
    // would spill partly into one of them.
    QCOMPARE(image.pixel(probe - across * 2), Untouched);
    QCOMPARE(image.pixel(probe + across * 2), Untouched);
}

void QtCanvasTest::rectangle_coversX1ToX2Minus1()
{
    const QImage image = Paint([](QtCanvas &canvas) {
        canvas.SetBrushColor({128, 128, 0});
        canvas.Rectangle(10, 20, 30, 26);
    });

    // A QRect made of two points includes both, so x runs from 10 to 29 and y from 20 to 25: the
    // right and lower limits passed to Rectangle are left out.
    QCOMPARE(Bounds(Painted(image)), QRect(QPoint(10, 20), QPoint(29, 25)));
    QCOMPARE(PixelsNot(image, Olive, QRect(QPoint(11, 21), QPoint(28, 24))), QList<QPoint>{});
    // Each edge is one pixel thick and the corners belong to two of them. No pen colour was set,
    // so black is what the canvas starts with.
    for (const QRect &edge : {QRect(10, 20, 20, 1), QRect(10, 25, 20, 1), QRect(10, 20, 1, 6), QRect(29, 20, 1, 6)})
        QCOMPARE(PixelsNot(image, Black, edge), QList<QPoint>{});
}

void QtCanvasTest::commentMarker_oliveInsideBlackOutline()
{
    TPotentialSeries series;
    // A comment without a reading: the marker must appear for a step that has no point on the
    // curve.
    series.Comments[99] = "end";
    const QImage image = PaintChart(series);

    // The fill is 4 by 12 pixels; the outline checked next surrounds it, from x 690 to 695 and y 1
    // to 14.
    QCOMPARE(PixelsNot(image, Olive, QRect(QPoint(691, 2), QPoint(694, 13))), QList<QPoint>{});
    for (const QRect &edge : {QRect(690, 1, 6, 1), QRect(690, 14, 6, 1), QRect(690, 1, 1, 14), QRect(695, 1, 1, 14)})
        QCOMPARE(PixelsNot(image, Black, edge), QList<QPoint>{});
    // The white strip on either side of the marker.
    QCOMPARE(PixelsNot(image, White, QRect(QPoint(684, 2), QPoint(689, 13))), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, White, QRect(QPoint(696, 2), QPoint(701, 13))), QList<QPoint>{});
}

void QtCanvasTest::textOut_fillsTheCellFromItsTopLeft()
{
    const QImage image = Paint([](QtCanvas &canvas) {
        // 8 points at 96 dots per inch are 8 x 96 / 72 = 10.7, about 11 pixels, which the height
        // limits below go by.
        canvas.SetFontSize(8);
        canvas.SetFontColor({0, 0, 0});
        canvas.SetBrushColor({255, 255, 255});
        canvas.TextOut(100, 100, "sec.6");
    });

    const QList<QPoint> painted = Painted(image);
    const QRect cell = Bounds(painted);
    QCOMPARE(cell.topLeft(), QPoint(100, 100));
    // When the bounding box holds as many pixels as were painted, the cell has no gaps. The cast
    // gives both sides the same type, as QCOMPARE needs.
    QCOMPARE(qsizetype(cell.width()) * cell.height(), painted.size());
    QVERIFY2(cell.height() >= 11 && cell.height() <= 15, "a cell for an 11-pixel font");
    QVERIFY2(cell.width() > 20 && cell.width() < 40, "five characters of an 11-pixel font");

    int ink = 0;
    // Each pixel darker than mid-grey adds 1, so a cell filled with the background alone would
    // leave the count at 0.
    for (const QPoint &p : painted)
        ink += qGray(image.pixel(p)) < 128;
    QVERIFY2(ink > 20, "the text is drawn on the cell");
}

void QtCanvasTest::chart_leavesTheMarginsUnpainted()
{
    const QImage image = PaintChart(TPotentialSeries());

    // Column 0, to the left of the frame. The next check takes rows 390 to 394, below it.
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 0, 1, 395)), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 390, 801, 5)), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 0, 801, 1)), QList<QPoint>{});
    // Rows 15 to 24 separate the comment strip from the frame, which starts at y 25. The two
    // checks after this one bound the strip at the sides, leaving x 3 to 702.
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 15, 801, 10)), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, Untouched, QRect(703, 0, 98, 25)), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 0, 3, 25)), QList<QPoint>{});
    // The frame's outline.
    QCOMPARE(image.pixel(1, 25), Black);
    // The corner opposite the one above: together they place the frame at x 1 to 800 and y 25 to
    // 389.
    QCOMPARE(image.pixel(800, 389), Black);
    QCOMPARE(image.pixel(400, 200), White);
}

void QtCanvasTest::curveBelowTheBox_isCutAtItsEdge()
{
    TPotentialSeries series;
    series.Values[2] = 20;
    series.Values[3] = 30;
    series.LastStep = 4;
    series.CurrentStep = 4;
    const QImage image = PaintChart(series);

    // These two areas cover all of the image right of x 800 and below y 394, so paint that spills
    // past the surface shows up here.
    QCOMPARE(PixelsNot(image, Untouched, QRect(801, 0, image.width() - 801, image.height())), QList<QPoint>{});
    QCOMPARE(PixelsNot(image, Untouched, QRect(0, 395, image.width(), image.height() - 395)), QList<QPoint>{});

    const QColor yellow(235, 235, 0);
    // Row 394 is the last of the surface. Going down from (188, 189) through (150, 244), the
    // segment falls 55 rows in 38 columns and meets this row near x 46. Finding its colour here
    // shows that the curve is cut at the edge and not earlier.
    int yellowInLastRow = 0;
    for (int x = 0; x < 801; ++x)
        yellowInLastRow += QColor(image.pixel(x, 394)) == yellow;
    QVERIFY2(yellowInLastRow >= 3, "the first segment reaches the box's lower edge");
    // The segment rises to (188, 189) and the red one goes on to (262, 80).
    QCOMPARE(QColor(image.pixel(150, 244)), yellow);
    // Halfway between the two ends: x is (188 + 262) / 2 = 225, and y is (189 + 80) / 2 = 134.5,
    // drawn at 135.
    QCOMPARE(QColor(image.pixel(225, 135)), QColor(238, 0, 0));
}

void QtCanvasTest::chartFont_isTheSystemFaceByFamily()
{
    // Found by name through fontconfig, bold included: no substitute face.
    QFont bold = QtCanvas::ChartFont();
    bold.setBold(true);
    // QFontInfo describes the face that was actually matched, while QFont only repeats the
    // request, so a substitute would show up here.
    QCOMPARE(QFontInfo(QtCanvas::ChartFont()).family(), QString::fromLatin1(ChartFamily));
    QCOMPARE(QFontInfo(bold).family(), QString::fromLatin1(ChartFamily));
    QVERIFY(QFontInfo(bold).bold());
}

void QtCanvasTest::boldText_isClearlyHeavierThanPlain_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("caption") << QStringLiteral("Значение УПП:");
    QTest::newRow("time-axis numbers") << QStringLiteral("0123456789");
    QTest::newRow("time-axis title") << QStringLiteral("время, сек");
}

// A face whose bold has no heavier strokes at 11 pixels makes the bold captions
// and chart numbers look plain.
void QtCanvasTest::boldText_isClearlyHeavierThanPlain()
{
    QFETCH(QString, text);
    // Draws the text plain or bold and adds up how dark it is. A black pixel counts 1, a white one
    // 0 and a grey one something between, so smoothed edges count in proportion and the white cell
    // adds nothing.
    const auto ink = [&text](bool bold) {
        const QImage image = Paint([&](QtCanvas &canvas) {
            canvas.SetFontSize(8);
            canvas.SetFontStyle(bold, false);
            canvas.TextOut(10, 10, text.toStdString());
        });
        double sum = 0;
        for (const QPoint &p : Painted(image))
            sum += (255 - qGray(image.pixel(p))) / 255.0;
        return sum;
    };
    const double ratio = ink(true) / ink(false);
    // For example, 300 against 200 gives 1.5 and passes, while 260 against 200 gives 1.3 and
    // fails.
    QVERIFY2(ratio >= 1.4, qPrintable(QStringLiteral("bold ink %1 times the plain").arg(ratio)));
}

void QtCanvasTest::timeAxisTitle_endsInsideTheFrame()
{
    // Bold 8 points, as the time-axis numbers before it leave the font.
    const QImage image = Paint([](QtCanvas &canvas) {
        canvas.SetFontSize(8);
        canvas.SetFontStyle(true, false);
        canvas.TextOut(730, 362, "время, сек");
    });
    // The cell is painted white around the letters and may reach further than they do, so white
    // pixels are left out and just the letters are measured.
    QList<QPoint> ink;
    for (const QPoint &p : Painted(image)) {
        if (image.pixel(p) != White)
            ink << p;
    }
    // With no ink the bounds would be null and their right side -1, which would pass the check
    // below without any text drawn.
    QVERIFY(!ink.isEmpty());
    // The frame's right edge is the column x 800.
    QCOMPARE_LT(Bounds(ink).right(), 800);
}

// Fonts need a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(QtCanvasTest)
#include "test_qtcanvas.moc"
