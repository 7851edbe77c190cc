// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaintBox.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Supplies a widget that leaves its drawing to listeners of paint(), emitted from within the paint
// event. An accessibility factory, installed by the first box constructed, presents it as a chart;
// for other class names it returns null, which lets Qt go on looking.
QAccessibleInterface *ChartAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(TPaintBox::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Chart);
    return nullptr;
}

} // namespace

TPaintBox::TPaintBox(QWidget *parent)
    : QWidget(parent)
{
    // A static local is initialised once, so further boxes do not install the factory again.
    static const bool chartRole = (QAccessible::installFactory(ChartAccessible), true);
    Q_UNUSED(chartRole);
}

void TPaintBox::SetDescription(const QString &description)
{
    // Qt announces the change itself (from 6.4); an unchanged text says nothing.
    if (description == accessibleDescription())
        return;
    setAccessibleDescription(description);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    emit paint();
}
