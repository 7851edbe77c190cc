// SPDX-License-Identifier: GPL-3.0-or-later
#include "Presentation.h"

#include <QCoreApplication>

#include <new>

QString ErrorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

QString ExceptionText(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QCoreApplication::translate("Presentation", "Недостаточно памяти");
    return QString::fromUtf8(error.what());
}

QString MainWindowCaption()
{
    return QStringLiteral("Ormivo ILVOR Vidaz Software v.") + QString::fromUtf8(ProgramVersion);
}

QString AboutVersionText()
{
    return QStringLiteral("ver. ") + QString::fromUtf8(ProgramVersion);
}

