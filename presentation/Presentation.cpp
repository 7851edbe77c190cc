// SPDX-License-Identifier: GPL-3.0-or-later
#include "Presentation.h"

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}
