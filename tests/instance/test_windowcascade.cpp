// SPDX-License-Identifier: GPL-3.0-or-later
// Where a new window goes among the program's windows already open.

#include <QtTest>

#include "WindowCascade.h"

using Corners = QList<QPoint>;

// Checks the choice of a new window's corner, one table row per situation. The data method gives
// the wanted frame, the corners of the windows already open, the usable screen area and the corner
// expected. The test method fetches a row, asks CascadedCorner with a step of 24 and compares the
// answer. It then checks that a window which was moved and can fit lies wholly inside the area.
class WindowCascadeTest : public QObject {
    Q_OBJECT

private slots:
    void cascadedCorner_data();
    void cascadedCorner();
};

void WindowCascadeTest::cascadedCorner_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<Corners>("others");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1366, 738);
    const QRect frame(100, 80, 840, 520);
    // A place nobody holds is kept as it is. The step applies only once another window's corner is
    // at or near it.
    QTest::newRow("no other window") << frame << Corners{} << screen << QPoint(100, 80);
    QTest::newRow("others elsewhere") << frame << Corners{{300, 80}, {100, 200}} << screen << QPoint(100, 80);
    QTest::newRow("one at the place") << frame << Corners{{100, 80}} << screen << QPoint(124, 104);
    // A corner 3 right and 2 up of the place still counts as holding it. The step is taken from
    // the wanted frame: 100 + 24 and 80 + 24, not from 103 and 78.
    QTest::newRow("one a few pixels off the place") << frame << Corners{{103, 78}} << screen << QPoint(124, 104);
    QTest::newRow("a chain: the third from the second")
        << frame << Corners{{100, 80}, {124, 104}} << screen << QPoint(148, 128);
    // The list is in no order, so one pass over it would not do: 100, 124 and 148 are each found
    // taken before 172 is free.
    QTest::newRow("a chain told in any order")
        << frame << Corners{{148, 128}, {100, 80}, {124, 104}} << screen << QPoint(172, 152);
    QTest::newRow("a gap in the chain is taken")
        << frame << Corners{{100, 80}, {148, 128}} << screen << QPoint(124, 104);
    // 500 + 24 + 840 = 1364 still fits the width; the bottom does not.
    QTest::newRow("near the bottom edge: down starts again at the top")
        << QRect(500, 200, 840, 520) << Corners{{500, 200}} << screen << QPoint(524, 0);
    QTest::newRow("near the right edge: right starts again at the left")
        << QRect(520, 10, 840, 520) << Corners{{520, 10}} << screen << QPoint(0, 34);
    // The frame ends exactly at 1366 and 738, so a step overflows both ways and both coordinates
    // start again.
    QTest::newRow("in the corner: back to the area's corner")
        << QRect(526, 218, 840, 520) << Corners{{526, 218}} << screen << QPoint(0, 0);
    QTest::newRow("wrapped onto a taken place: on from there")
        << QRect(526, 218, 840, 520) << Corners{{526, 218}, {0, 0}} << screen << QPoint(24, 24);
    QTest::newRow("larger than the area: its corner on it")
        << QRect(0, 0, 1500, 800) << Corners{{0, 0}} << screen << QPoint(0, 0);
    // The panel at the top of the screen: the area begins below it.
    QTest::newRow("area below a panel") << QRect(526, 248, 840, 520) << Corners{{526, 248}}
                                        << QRect(0, 30, 1366, 738) << QPoint(0, 30);
    // 2426 + 24 + 840 = 3290 passes the right edge at 1366 + 1920 = 3286, so x returns to 1366,
    // this screen's left edge, and not to 0. Down still fits, giving 230 + 24 = 254.
    QTest::newRow("second screen to the right")
        << QRect(2426, 230, 840, 520) << Corners{{2426, 230}} << QRect(1366, 0, 1920, 1050) << QPoint(1366, 254);
}

void WindowCascadeTest::cascadedCorner()
{
    QFETCH(QRect, frame);
    QFETCH(Corners, others);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);

    const QPoint corner = CascadedCorner(frame, others, 24, area);

    QCOMPARE(corner, expected);
    // A frame left at its wanted place is not checked here, and one larger than the area could not
    // pass.
    if (corner != frame.topLeft() && frame.width() <= area.width() && frame.height() <= area.height())
        QVERIFY(area.contains(QRect(corner, frame.size())));
}

QTEST_APPLESS_MAIN(WindowCascadeTest)
#include "test_windowcascade.moc"
