// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <optional>

class QWidget;

// The help and about windows' common set-up: closing only hides the window, so
// it keeps its state for the next showing, and Escape closes it; the windows'
// face.
void SetUpSecondaryWindow(QWidget *window);

// Shows a secondary window, or brings it back to the front when it is already
// open or minimised. Shown from hidden, it opens centred over its main window
// and wholly inside the available area of that window's screen, moved rather
// than resized where it would cross an edge; a window that stays open keeps
// wherever the operator put it.
void BringToFront(QWidget *window);

// Places a window of its own beside the main one: where it was kept (the
// frame's corner and the client's size), else to the right of the main
// window; either way wholly inside the available area of the screen it would
// be on, moved and, if it must be, made smaller.
void PlaceBesideMainWindow(QWidget *window, const std::optional<QRect> &kept);

// Where a window stands when neither maximised nor full-screen: the frame's
// corner and the client's size, as move() and resize() take them.
QRect NormalPlace(const QWidget *window);
