// SPDX-License-Identifier: GPL-3.0-or-later
#include "SecondaryWindow.h"

#include <QKeySequence>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <QGuiApplication>

#include "WindowFont.h"

namespace {

QMargins FrameMargins(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QMargins FrameOrMainFrame(const QWidget *window, const QWidget *main)
{
    // Before its first showing the window has no frame yet; the main window's,
    // drawn by the same window manager, stands for it.
    QMargins frame = FrameMargins(window);
    if (frame.isNull() && main)
        frame = FrameMargins(main);
    return frame;
}

// The window with its frame at outer, pushed back inside the available area:
// the right and bottom edges first, so that a window larger than the area
// keeps its title bar on the screen; one that may be resized is made to fit.
void PlaceFrame(QWidget *window, QRect outer, const QMargins &frame, const QRect &area, bool shrink)
{
    QSize client = window->size();
    if (shrink) {
        const QSize room = area.size().shrunkBy(frame);
        client = client.boundedTo(room).expandedTo(window->minimumSize());
        outer.setSize(client.grownBy(frame));
    }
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
    window->setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), client));
}

const QWidget *MainWindowOf(const QWidget *window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// Centred over the main window's frame, inside the screen.
void PlaceOverMainWindow(QWidget *window)
{
    const QWidget *main = MainWindowOf(window);
    if (!main)
        return;
    const QMargins frame = FrameOrMainFrame(window, main);
    QRect outer(QPoint(), window->size().grownBy(frame));
    outer.moveCenter(main->frameGeometry().center());
    PlaceFrame(window, outer, frame, main->screen()->availableGeometry(), false);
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

void PlaceBesideMainWindow(QWidget *window, const std::optional<QRect> &kept)
{
    const QWidget *main = MainWindowOf(window);
    const QMargins frame = FrameOrMainFrame(window, main);
    QRect outer;
    if (kept) {
        // The frame's corner and the client's size, as move() and resize() take them.
        outer = QRect(kept->topLeft(), kept->size().grownBy(frame));
    } else if (main) {
        const QRect beside = main->frameGeometry();
        outer = QRect(QPoint(beside.right() + 1, beside.top()), window->size().grownBy(frame));
    } else {
        outer = QRect(window->pos(), window->size().grownBy(frame));
    }
    window->resize(outer.size().shrunkBy(frame));
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = main ? main->screen() : window->screen();
    PlaceFrame(window, outer, frame, screen->availableGeometry(), true);
}

QRect NormalPlace(const QWidget *window)
{
    if (!window->isMaximized() && !window->isFullScreen())
        return QRect(window->pos(), window->size());
    const QPoint frame = window->geometry().topLeft() - window->pos();
    return QRect(window->normalGeometry().topLeft() - frame, window->normalGeometry().size());
}
