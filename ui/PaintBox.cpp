#include "PaintBox.h"

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    emit paint();
}
