// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClickLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace {

// Every such label can be pressed, as a click would; one that the keyboard
// reaches is a link, the others read as labels do. Both go by the label's state
// when asked, not when the interface was made.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(TClickLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
        // Declares clicked() a controlling signal, so objects connected to it are reported to
        // assistive technology as controlled by this label.
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QAccessible::Role role() const override
    {
        // Tests the Tab bit alone: Qt::StrongFocus contains it and gives a link, while
        // Qt::ClickFocus does not and stays static text.
        return (widget()->focusPolicy() & Qt::TabFocus) ? QAccessible::Link : QAccessible::StaticText;
    }

    QString text(QAccessible::Text type) const override
    {
        // A name set on the widget wins; only without one does the label's own text serve as the
        // name.
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(type);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        // Emits the signal by name, with no mouse event, so the press state and the position play
        // no part here.
        if (actionName == pressAction())
            QMetaObject::invokeMethod(widget(), "clicked");
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *ClickLabelFactory(const QString &className, QObject *object)
{
    // Qt asks with the names of base classes too, so a subclass of the label is matched here. Null
    // leaves the object to other factories.
    if (className != QLatin1String(TClickLabel::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new ClickLabelAccessible(static_cast<TClickLabel *>(object));
}

} // namespace

TClickLabel::TClickLabel(QWidget *parent)
    : QLabel(parent)
{
    // The function-local static installs the factory once, with the first label; the comma
    // expression merely gives it a value.
    static const bool linkRole = (QAccessible::installFactory(ClickLabelFactory), true);
    Q_UNUSED(linkRole);
}

void TClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Enter on the numeric pad carries KeypadModifier and must still click; with Ctrl, Shift
        // or Alt the key goes to QLabel instead.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        // A held key clicks once: its repeats are accepted but emit nothing.
        if (!event->isAutoRepeat())
            emit clicked();
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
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
    // The mouse stays grabbed during a press, so a release outside the label arrives here too and
    // must be ruled out by position.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a handler finds the press already finished.
    m_pressed = false;
    event->accept();
    if (click)
        emit clicked();
}

void TClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}
