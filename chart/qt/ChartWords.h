// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "ChartInput.h"

// The chart's options as the program shows it: the fix check box's state, the
// user's locale's decimal separator and the axis titles in the interface
// language.
ChartOptions LocalChartOptions(bool fixed);

// The chart in words, in the interface language, for those who cannot see it:
// the current step and its time, its reading or that it has none, its
// comment, the range of the potential axis, the minutes the time axis shows
// and whether the scale is fixed. It follows the same scale as the drawing.
QString ChartDescription(const ChartInput &input);
