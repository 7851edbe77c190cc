// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondaryWindow.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "WindowFont.h"

void SetUpSecondaryWindow(QWidget *window, const QPoint &corner)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFont(WindowFont(11));
    window->move(corner);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void BringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
