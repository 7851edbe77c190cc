// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "Canvas.h"
#include "PotentialSeries.h"

// Draws the whole chart of the series; fixed is the state of the fix check box.
// decimalSeparator is the user's locale's, for the potential labels.
void DrawChart(const TPotentialSeries &series, bool fixed, ChartCanvas &canvas,
               std::string_view decimalSeparator);
