// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QImage;

// The image as a PNG file of 8-bit RGB, with its resolution. Made for the
// chart's pictures, which are mostly flat colour and straight lines: every row
// is stored as its difference from the row above and compressed at a fast zlib
// level, about twice as fast as a general encoder that tries every filter on
// every row, for files of about the same size. Alpha is dropped. Empty when
// zlib fails.
QByteArray EncodePng(const QImage &image);
