// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ChartInput.h"

// The chart in words, in Russian (UTF-8), for those who cannot see it: the
// current step and its time, its reading or that it has none, its comment,
// the range of the potential axis, the minutes the time axis shows and
// whether the scale is fixed. It follows the same scale as the drawing.
std::string ChartDescription(const ChartInput &input);
