// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowCascade.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool Taken(const QPoint &corner, const QList<QPoint> &others, int offset)
{
    const int near = std::max(1, offset / 2);
    return std::any_of(others.begin(), others.end(), [&](const QPoint &other) {
        return std::abs(other.x() - corner.x()) < near && std::abs(other.y() - corner.y()) < near;
    });
}

// The corner's coordinate moved back inside [low, high - extent + 1], or to
// low when the extent does not fit at all.
int WrappedInto(int start, int extent, int low, int high)
{
    if (start + extent - 1 > high || start < low)
        return low;
    return start;
}

} // namespace

QPoint CascadedCorner(const QRect &frame, const QList<QPoint> &others, int offset, const QRect &area)
{
    QPoint corner = frame.topLeft();
    if (offset <= 0 || !Taken(corner, others, offset))
        return corner;
    // Each step leaves a taken place; once as many steps as there are windows
    // have been made without a free place (the area holds fewer places than
    // there are windows), the last one stays.
    for (qsizetype step = 0; step <= others.size() && Taken(corner, others, offset); ++step) {
        corner += QPoint(offset, offset);
        corner.setX(WrappedInto(corner.x(), frame.width(), area.left(), area.right()));
        corner.setY(WrappedInto(corner.y(), frame.height(), area.top(), area.bottom()));
    }
    return corner;
}
