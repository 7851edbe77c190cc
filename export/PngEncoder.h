// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

// The image as a PNG file of 8-bit RGB, with its resolution. Made for the
// chart's pictures, which are mostly flat colour: every row is stored as its
// difference from the row above and compressed at a fast zlib level, several
// times faster than a general encoder trying every filter on every row, for
// files about a quarter larger. Alpha is dropped. Empty when zlib fails.
QByteArray EncodePng(const QImage &image);
