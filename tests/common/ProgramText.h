// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include "InterfaceLanguage.h"

// A text as the program shows it in the run's language: the Russian source
// text through the program's translation (common/OperatorsLanguage.cpp), so
// that a Russian run checks the exact Russian text and an English run the
// English one. The context is the class or the translate() context that
// holds the text; n counts for a "%n" text.
inline QString ProgramText(const char *context, const char *source, int n = -1)
{
    return QCoreApplication::translate(context, source, nullptr, n);
}

// A text the program puts together from several of its texts (a list of
// words, a name inside quotes), as it reads whole in the run's language.
inline QString InRunsLanguage(const char *russian, const char *english)
{
    return QString::fromUtf8(InstalledLanguage() == InterfaceLanguage::English ? english : russian);
}
