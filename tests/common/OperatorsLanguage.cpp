// SPDX-License-Identifier: GPL-3.0-or-later
// The window tests speak the language the program would choose for the run's
// interface languages (LANGUAGE, which the suite sets: Russian, or English for
// the English runs), with the program's own translations. Under Wine the
// system's language is Wine's English: those runs stay Russian.

#include <QCoreApplication>
#include <QLocale>

#include "InterfaceLanguage.h"

namespace {

void InstallOperatorsLanguage()
{
#ifdef Q_OS_WIN
    const InterfaceLanguage language = InterfaceLanguage::Russian;
#else
    const InterfaceLanguage language = LanguageForSystem(QLocale::system().uiLanguages());
#endif
    InstallProgramTranslation(language);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallOperatorsLanguage)
