// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QPoint;
class QWidget;

// The help and about windows' common set-up: closing only hides the window, so
// it keeps its state for the next showing, and Escape closes it; the windows'
// face; the outer corner where the window first appears.
void SetUpSecondaryWindow(QWidget *window, const QPoint &corner);

// Shows a secondary window, or brings it back to the front when it is already
// open or minimised.
void BringToFront(QWidget *window);
