// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

// Keeps the comment field to what a series file stores faithfully: whatever is
// typed or pasted loses its line breaks and the characters Windows-1251 lacks,
// and keeps everything else, the cursor staying after the same kept text.
class TCommentValidator : public QValidator {
    Q_OBJECT

public:
    explicit TCommentValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
};
