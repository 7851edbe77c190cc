// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG encoder of the chart's pictures: what it writes reads back as the
// very pixels, for any size and content, as 8-bit RGB with the resolution.

#include <QtTest>

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include "PngEncoder.h"

namespace {

// Small pictures of different kinds are built in memory, passed through EncodePng, and checked
// both at fixed byte offsets and by decoding them with Qt's own PNG reader. The tests deliberately
// encode other pictures in between, since anything kept from one call to the next must not show in
// the result. The remaining tests cover the resolution and images without pixels.
QImage Chart()
{
    QImage image(801, 395, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(40, 20, 720, 80, QColor(238, 0, 0));
    painter.fillRect(40, 100, 720, 80, QColor(0, 155, 20));
    painter.setPen(Qt::black);
    painter.drawLine(40, 350, 760, 20);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawEllipse(QPoint(400, 200), 120, 60);
    return image;
}

// Every byte value over every byte value above it: the row differences wrap.
QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator random(20240517);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    }
    return image;
}

QImage Translucent()
{
    // This format keeps colour apart from alpha, so even the fully transparent pixels still hold
    // 10, 200, 30 to be compared once alpha is dropped.
    QImage image(7, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30, 0));
    image.setPixel(3, 2, qRgba(255, 0, 128, 128));
    return image;
}

QImage Indexed()
{
    QImage image(9, 3, QImage::Format_Indexed8);
    // For an indexed image setPixel takes a position in this table, not a colour, so the table
    // comes first. The sum modulo 3 stays within its three entries: x 4, y 1 gives 2, the blue.
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 90, 255)});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x)
            image.setPixel(x, y, uint((x + y) % 3));
    }
    return image;
}

// The image is taken by value, so setting the resolution leaves the caller's picture as it was.
QImage WithResolution(QImage image, int x, int y)
{
    image.setDotsPerMeterX(x);
    image.setDotsPerMeterY(y);
    return image;
}

quint32 BigEndian(const QByteArray &bytes, qsizetype at)
{
    // The cast to quint8 comes first because char may be signed, and a byte above 127 would then
    // fill the higher bits. The bytes 0, 0, 3, 33 give 3 * 256 + 33 = 801. The caller must make
    // sure that four bytes exist from at.
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 | quint32(quint8(bytes[at + 2])) << 8
           | quint32(quint8(bytes[at + 3]));
}

} // namespace

class PngEncoderTest : public QObject {
    Q_OBJECT

private slots:
    void encoded_readsBackAsThePixels_8bitRgb_data();
    void encoded_readsBackAsThePixels_8bitRgb();
    void resolution_keptWhenTheImageHasOne();
    void sameImage_sameBytes_whateverWasEncodedBefore();
    void emptyImage_givesNothing();
};

void PngEncoderTest::encoded_readsBackAsThePixels_8bitRgb_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("the chart's size, after a larger one") << Chart();
    QTest::newRow("one pixel") << Noise(1, 1);
    QTest::newRow("noise, odd width") << Noise(33, 17);
    QTest::newRow("one column") << Noise(1, 300);
    QTest::newRow("one row") << Noise(1000, 1);
    QTest::newRow("alpha: dropped") << Translucent();
    QTest::newRow("indexed colours") << Indexed();
}

void PngEncoderTest::encoded_readsBackAsThePixels_8bitRgb()
{
    QFETCH(QImage, image);
    // A large picture first, so that the next reuses a larger row buffer.
    EncodePng(Noise(1200, 900));
    const QByteArray png = EncodePng(image);
    QVERIFY(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    // The signature takes 8 bytes and the chunk's length 4, so its type starts at 12 and its data
    // at 16: width, height, then one byte each for depth and colour type.
    QCOMPARE(png.mid(12, 4), QByteArray("IHDR"));
    QCOMPARE(BigEndian(png, 16), quint32(image.width()));
    QCOMPARE(BigEndian(png, 20), quint32(image.height()));
    QCOMPARE(int(png[24]), 8); // bits per sample
    QCOMPARE(int(png[25]), 2); // RGB
    QVERIFY(png.endsWith(QByteArray("IEND\xae\x42\x60\x82", 8)));

    QImage read;
    QVERIFY(read.loadFromData(png, "PNG"));
    QCOMPARE(read.size(), image.size());
    // Both sides are brought to one format, so that only colours are compared, not alpha or table
    // positions.
    QCOMPARE(read.convertToFormat(QImage::Format_RGB32), image.convertToFormat(QImage::Format_RGB32));
}

void PngEncoderTest::resolution_keptWhenTheImageHasOne()
{
    QImage read;
    // The two values differ, so swapped axes would be noticed.
    QVERIFY(read.loadFromData(EncodePng(WithResolution(Noise(4, 4), 3780, 2835)), "PNG"));
    QCOMPARE(read.dotsPerMeterX(), 3780);
    QCOMPARE(read.dotsPerMeterY(), 2835);
}

void PngEncoderTest::sameImage_sameBytes_whateverWasEncodedBefore()
{
    const QImage chart = Chart();
    const QByteArray first = EncodePng(chart);
    // One picture wider than the chart and one far smaller come between, so leftovers of either
    // kind would change the second result.
    EncodePng(Noise(1500, 20));
    EncodePng(Noise(2, 2));
    QCOMPARE(EncodePng(chart), first);
}

void PngEncoderTest::emptyImage_givesNothing()
{
    QCOMPARE(EncodePng(QImage()), QByteArray());
    // A width of zero with a height above zero must give empty bytes too, not a header without
    // pixels.
    QCOMPARE(EncodePng(QImage(0, 5, QImage::Format_RGB32)), QByteArray());
}

QTEST_GUILESS_MAIN(PngEncoderTest)
#include "test_pngencoder.moc"
