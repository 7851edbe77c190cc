// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormTools.h"

#include <QMouseEvent>

#include <algorithm>

// Gives the windows a clickable label and a few helpers for fonts, label sizes and bringing a
// window forward. The label remembers a left press until its release and emits clicked from there;
// the helpers are independent functions that keep no state.
TClickLabel::TClickLabel(QWidget *parent)
    : QLabel(parent)
{
}

void TClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    // Qt sends the release to the label that took the press, wherever the pointer is by then, so
    // the position has to be tested.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

QFont TahomaFont(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

void SetFontPixels(QWidget *widget, int pixels)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    widget->setFont(font);
}

void FitWidthToText(QLabel *label)
{
    const int width = label->sizeHint().width();
    if (width > label->width())
        label->resize(width, label->height());
}

void FitWrappedText(QLabel *label, int maxRight)
{
    int width = label->width();
    // The last pixel column may reach maxRight itself: at x 10 with maxRight 109 the width stops
    // at 100, covering columns 10 to 109.
    while (label->heightForWidth(width) > label->height() && label->x() + width <= maxRight)
        ++width;
    label->resize(width, std::max(label->height(), label->heightForWidth(width)));
}

void BringToFront(QWidget *window)
{
    // Only the minimised flag is cleared, so a window that was maximised comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
