// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Canvas.h"
#include "ChartInput.h"

// Draws the whole chart of the input's series.
void DrawChart(const ChartInput &input, ChartCanvas &canvas);
