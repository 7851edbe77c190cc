// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include "PotentialSeries.h"

class QLineEdit;

// The value field's limit binds what the operator types, not what the field
// shows: a stored reading of any length appears whole, while an edit that
// would leave more than MaxTyped characters is taken back, unless it only
// deletes text.
class TValueLimit : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxTyped = MaxTypedValueLength;

    explicit TValueLimit(QLineEdit *field);

private:
    void Edited(const QString &text);

    QLineEdit *m_field;
    // The text before an edit: the field tells of the edit before it tells
    // of the change of text.
    QString m_shown;
};
