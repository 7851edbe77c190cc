// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

#include "FileError.h"
#include "PotentialSeries.h"

class QPainter;
class QRectF;

// The chart exactly as the window draws it, scale times its 801 x 395 pixels
// (scale 1 or more), on white where the chart leaves the surface unpainted.
QImage RenderChartImage(const TPotentialSeries &series, bool fixed, const QString &decimalSeparator, int scale = 1);

// Paints the chart into target, as large as fits with its proportions kept and
// centred, for pages and pictures of any size. The painter's state is kept.
void PaintChart(QPainter &painter, const QRectF &target, const TPotentialSeries &series, bool fixed,
                const QString &decimalSeparator);

// Whether the extension of path names a type that WriteChartFile writes.
bool IsChartFileType(const QString &path);

// Throws FileError unless IsChartFileType(path).
void CheckChartFileType(const QString &path);

// Writes the chart to path as PNG (scale times 801 x 395 pixels), SVG or PDF (a
// page of the chart's size), chosen by the extension in any letter case. The
// file at path is replaced only by a complete new one; on failure, an unknown
// extension included, it throws FileError and leaves path as it was.
void WriteChartFile(const QString &path, const TPotentialSeries &series, bool fixed,
                    const QString &decimalSeparator, int scale = 1);

// Writes SeriesCsv of the series to path, replacing a file there only by a
// complete new one; throws FileError on failure.
void WriteCsvFile(const QString &path, const TPotentialSeries &series);
