// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class QAbstractSlider;
class QKeyEvent;

// Browsing from the value and comment fields with the slider's own keys, so
// that correcting an earlier step takes no trip to the slider: Up and Down one
// step forward and back, Page Up and Page Down a page (on this slider Up and
// Page Up go forward), Ctrl+End to the last step and Ctrl+Home to the first.
//
// The step the key takes the slider to, clamped to its range, or none when
// the key is not one of these and belongs to the field.
std::optional<int> BrowseTarget(const QKeyEvent &key, const QAbstractSlider &slider, int lastStep);
