// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnterPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>

TEnterPressesButton::TEnterPressesButton(QAbstractButton *button, QObject *parent)
    : QObject(parent)
    , m_button(button)
{
}

void TEnterPressesButton::Watch(QObject *control)
{
    control->installEventFilter(this);
}

bool TEnterPressesButton::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // Ctrl+Enter and the like stay free for shortcuts; the keypad flag is no modifier.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    if (m_button->isEnabled())
        m_button->click();
    return true;
}
