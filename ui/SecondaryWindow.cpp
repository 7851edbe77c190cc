// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondaryWindow.h"

#include <QKeySequence>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>

#include "WindowFont.h"

namespace {

QMargins FrameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

// Centred over the main window's frame, then pushed back inside the screen's
// available area: the right and bottom edges first, so that a window larger
// than the area keeps its title bar on the screen.
void PlaceOverMainWindow(QWidget *window)
{
    const QWidget *main = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!main)
        return;
    // Before its first showing the window has no frame yet; the main window's,
    // drawn by the same window manager, stands for it.
    QMargins frame = FrameMargins(window);
    if (frame.isNull())
        frame = FrameMargins(main);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(main->frameGeometry().center());
    const QRect area = main->screen()->availableGeometry();
    if (outer.right() > area.right())
        outer.moveRight(area.right());
    if (outer.bottom() > area.bottom())
        outer.moveBottom(area.bottom());
    if (outer.left() < area.left())
        outer.moveLeft(area.left());
    if (outer.top() < area.top())
        outer.moveTop(area.top());
    // The client area's place, not the frame's: before the first showing the
    // frame's corner would be taken for the client area's.
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window->size()));
}

} // namespace

void SetUpSecondaryWindow(QWidget *window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setFont(WindowFont(11));
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
}

void BringToFront(QWidget *window)
{
    if (window->isHidden())
        PlaceOverMainWindow(window);
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
