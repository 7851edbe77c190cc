// SPDX-License-Identifier: GPL-3.0-or-later
#include "FieldBrowsing.h"

#include <QAbstractSlider>
#include <QKeyEvent>

#include <algorithm>

// Turns a key press into the slider position it asks for, and leaves moving the slider to the
// caller. Plain arrow and page keys count from the slider's present value, Ctrl+Home and Ctrl+End
// ignore it, and other combinations give none.
std::optional<int> BrowseTarget(const QKeyEvent &key, const QAbstractSlider &slider, int lastStep)
{
    // The keypad's keys with Num Lock off are the same keys.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // With inverted controls Up lowers the value: from 10 with a single step of 1, Up gives 9 and
    // Down 11.
    const int forward = slider.invertedControls() ? -1 : 1;
    int target = 0;
    if (modifiers == Qt::NoModifier) {
        switch (key.key()) {
        case Qt::Key_Up:
            target = slider.value() + forward * slider.singleStep();
            break;
        case Qt::Key_Down:
            target = slider.value() - forward * slider.singleStep();
            break;
        case Qt::Key_PageUp:
            target = slider.value() + forward * slider.pageStep();
            break;
        case Qt::Key_PageDown:
            target = slider.value() - forward * slider.pageStep();
            break;
        default:
            return std::nullopt;
        }
    } else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_End) {
        target = lastStep;
    } else if (modifiers == Qt::ControlModifier && key.key() == Qt::Key_Home) {
        target = slider.minimum();
    } else {
        return std::nullopt;
    }
    // A page of 10 down from 3 reaches -7, which a minimum of 0 turns into 0.
    return std::clamp(target, slider.minimum(), slider.maximum());
}
