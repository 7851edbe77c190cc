// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

// Widens a one-line label to its whole caption, as captions sized themselves in
// the designer; a caption that already fits keeps the designed size.
void FitWidthToText(QLabel *label);

// Widens and heightens a one-line label until its caption, ink included, fits
// inside it; a caption that already fits keeps the designed size.
void FitCaption(QLabel *label);

// Widens a word-wrapped label, no further right than maxRight, until its caption
// takes no more lines than designed, and lets it grow downwards if that is not
// enough: a face wider than the designed one would otherwise cut the caption.
void FitWrappedText(QLabel *label, int maxRight);
