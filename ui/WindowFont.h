// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

class QWidget;

// The windows' face, the chart's, at a height in pixels.
QFont WindowFont(int pixels);

// Sets the pixel height of a control's font, keeping whatever else it overrides
// (underline, bold) and taking the face from its window.
void SetFontPixels(QWidget *widget, int pixels);
