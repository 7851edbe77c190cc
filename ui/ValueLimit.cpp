// SPDX-License-Identifier: GPL-3.0-or-later
#include "ValueLimit.h"

#include <QLineEdit>

namespace {

// Whether after is before with one run of characters taken out.
bool OnlyDeletes(const QString &before, const QString &after)
{
    if (after.size() >= before.size())
        return false;
    qsizetype prefix = 0;
    while (prefix < after.size() && after[prefix] == before[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < after.size() - prefix && after[after.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    return prefix + suffix == after.size();
}

} // namespace

TValueLimit::TValueLimit(QLineEdit *field)
    : QObject(field)
    , m_field(field)
    , m_shown(field->text())
{
    // Text set from code is shown as it is; only the operator's edits are judged.
    connect(field, &QLineEdit::textEdited, this, &TValueLimit::Edited);
    // The field's text rather than the signal's: a change taken back while
    // the edit is reported is still reported afterwards with the edited text.
    connect(field, &QLineEdit::textChanged, this, [this] { m_shown = m_field->text(); });
}

void TValueLimit::Edited(const QString &text)
{
    const QString before = m_shown;
    if (text.size() <= MaxTyped || OnlyDeletes(before, text))
        return;
    // Back to the text before, the cursor where the edit was.
    qsizetype at = 0;
    while (at < before.size() && at < text.size() && before[at] == text[at])
        ++at;
    m_field->setText(before);
    m_field->setCursorPosition(int(at));
}
