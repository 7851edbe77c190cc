// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Canvas.h"
#include "ChartInput.h"

// Draws the whole chart of the input's series; with a comparison, its curve
// under the current one, on one scale for both, and a legend naming the two.
void DrawChart(const ChartInput &input, ChartCanvas &canvas);
