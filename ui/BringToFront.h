// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Shows a secondary window, or brings it back to the front when it is already
// open or minimised.
void BringToFront(QWidget *window);
