// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "ExportType.h"
#include "ChartInput.h"

class QPainter;
class QRectF;

// The chart exactly as the window draws it, scale times its 801 x 395 pixels
// (scale 1 or more), on white where the chart leaves the surface unpainted.
QImage RenderChartImage(const ChartInput &input, int scale = 1);

// Paints the chart into target, as large as fits with its proportions kept and
// centred, for pages and pictures of any size. The painter's state is kept.
void PaintChart(QPainter &painter, const QRectF &target, const ChartInput &input);

// The chart as a file of a picture type: PNG (scale times 801 x 395 pixels),
// SVG, or PDF (a page of the chart's size). Empty when it could not be made,
// and for CSV, which is not a picture.
QByteArray ChartFileBytes(ExportType type, const ChartInput &input, int scale = 1);
