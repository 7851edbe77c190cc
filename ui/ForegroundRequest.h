// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// The window comes to the front and takes the keyboard: the operator asked
// for it from another window of the program (the file it shows was opened
// there). It asks for attention first, while it is not the active window,
// which is what the operator sees where the system refuses the foreground.
//
// On X11 the request goes to the window manager as a pager's, as the
// operator's own: a program's request made just after the operator typed
// into another program's window is what focus-stealing prevention refuses.
void ComeForwardAsAsked(QWidget *window);
