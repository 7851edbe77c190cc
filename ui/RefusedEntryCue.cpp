// SPDX-License-Identifier: GPL-3.0-or-later
#include "RefusedEntryCue.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>

TRefusedEntryCue::TRefusedEntryCue(QLineEdit *field)
    : QObject(field)
    , m_field(field)
{
    // A text put there from elsewhere (another step, undo) is no longer the refused one.
    connect(field, &QLineEdit::textChanged, this, &TRefusedEntryCue::Clear);
}

void TRefusedEntryCue::Show()
{
    QApplication::beep();
    if (!m_shown) {
        m_shown = true;
        m_ownPalette = m_field->testAttribute(Qt::WA_SetPalette);
        m_palette = m_field->palette();
        m_description = m_field->accessibleDescription();
        // The field in the highlight pair and its selection the other way round,
        // so that the selected refused text stays legible on the mark.
        QPalette marked = m_palette;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            marked.setColor(group, QPalette::Base, m_palette.color(group, QPalette::Highlight));
            marked.setColor(group, QPalette::Text, m_palette.color(group, QPalette::HighlightedText));
            marked.setColor(group, QPalette::Highlight, m_palette.color(group, QPalette::Text));
            marked.setColor(group, QPalette::HighlightedText, m_palette.color(group, QPalette::Base));
        }
        m_field->setPalette(marked);
        qApp->installEventFilter(this);
    }
    m_field->setAccessibleDescription(tr("Значение «%1» не сохранено: нужно целое число").arg(m_field->text()));
    QAccessibleEvent alert(m_field, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void TRefusedEntryCue::Clear()
{
    if (!m_shown)
        return;
    m_shown = false;
    qApp->removeEventFilter(this);
    // A palette the field only inherited is inherited again, following the theme.
    m_field->setPalette(m_ownPalette ? m_palette : QPalette());
    m_field->setAccessibleDescription(m_description);
}

bool TRefusedEntryCue::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        Clear();
    return false;
}
