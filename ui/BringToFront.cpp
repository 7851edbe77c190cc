// SPDX-License-Identifier: GPL-3.0-or-later
#include "BringToFront.h"

#include <QWidget>

// Clears only the minimized flag, so a maximized window returns maximized, then raises and
// activates it.
void BringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
