// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintBox.h"

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    emit paint();
}
