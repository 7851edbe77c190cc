// SPDX-License-Identifier: GPL-3.0-or-later
// The least Qt program that writes a picture like the program's exported
// chart: an application object, an 801 x 395 image with a frame, a grid, a
// curve of 99 points and a few texts, saved as PNG by Qt's own writer. The
// baseline of wine_export.
//
//   wine_minimal_png OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2)
        return 2;

    QImage image(801, 395, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const QRect frame(60, 20, 720, 330);
        painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
        for (int i = 1; i < 10; ++i) {
            const int x = frame.left() + frame.width() * i / 10;
            const int y = frame.top() + frame.height() * i / 10;
            painter.drawLine(x, frame.top(), x, frame.bottom());
            painter.drawLine(frame.left(), y, frame.right(), y);
        }
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(frame);
        for (int i = 0; i <= 10; ++i) {
            painter.drawText(QPoint(frame.left() + frame.width() * i / 10 - 8, frame.bottom() + 18),
                             QString::number(i * 10));
            painter.drawText(QPoint(10, frame.bottom() - frame.height() * i / 10 + 5), QString::number(i * 16 - 60));
        }
        QPolygonF curve;
        for (int step = 1; step <= 99; ++step)
            curve << QPointF(frame.left() + frame.width() * (step - 1) / 98.0,
                             frame.center().y() - 120 * std::sin(step / 9.0));
        painter.setPen(QPen(Qt::blue, 2));
        painter.drawPolyline(curve);
        painter.setBrush(Qt::red);
        painter.setPen(Qt::NoPen);
        for (const QPointF &point : curve)
            painter.drawRect(QRectF(point.x() - 2, point.y() - 2, 4, 4));
    }
    return image.save(arguments[1], "PNG") ? 0 : 1;
}
