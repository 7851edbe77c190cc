// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a new window goes when others of the program already stand where it
// would open: set off from each of them by the cascade's offset, right and
// down alike, until the place is free, and never off the available area.
//
// frame is the new window's frame at the place it would take; others are the
// frames' top-left corners of the windows already open; a window stands at a
// place when its corner is less than half the offset away both ways. A step
// that would take the frame past the area's right or bottom edge starts that
// way again at the area's left or top edge; a frame wider or taller than the
// area keeps its top-left corner (the title bar) on it. A window that meets
// none of the others stays where it would open. The top-left corner of the
// frame is returned.
QPoint CascadedCorner(const QRect &frame, const QList<QPoint> &others, int offset, const QRect &area);
