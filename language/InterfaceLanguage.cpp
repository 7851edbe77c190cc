// SPDX-License-Identifier: GPL-3.0-or-later
#include "InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "UserSettings.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <atomic>

namespace {

// Chooses the language the program speaks, loads the matching Qt translators and finds the
// separator for CSV fields. The choice falls through the settings file, on Windows the installer's
// registry value, then the system's interface languages; the first two go through
// LanguageFromCode, so text it does not know counts as no choice. InstallProgramTranslation
// records its language in g_installed, an atomic, so InstalledLanguage can be read from another
// thread without a lock.
std::atomic<InterfaceLanguage> g_installed{InterfaceLanguage::Russian};

// Where the operator is likely to read Russian best.
bool ReadsRussian(QStringView language)
{
    for (const char *code : {"ru", "uk", "be", "kk"}) {
        if (language.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The language part of a BCP 47 or POSIX name ("en-US", "ru_RU.UTF-8");
// empty where it names none ("C", "POSIX", "und").
QStringView LanguagePart(QStringView name)
{
    qsizetype end = 0;
    while (end < name.size() && name[end].isLetter())
        ++end;
    const QStringView language = name.first(end);
    // "ru_RU.UTF-8" stops at the underscore and passes as "ru"; "C" is too short and "POSIX" too
    // long, so only "und" has to be ruled out by name.
    if (language.size() < 2 || language.size() > 3 || language.compare(u"und", Qt::CaseInsensitive) == 0)
        return {};
    return language;
}

#ifdef Q_OS_WIN
// The installer's choice: for the current user's copy, else for the computer's.
std::optional<InterfaceLanguage> InstallersLanguage()
{
    for (const char *key : {"HKEY_CURRENT_USER\\Software\\ilvor", "HKEY_LOCAL_MACHINE\\Software\\ilvor"}) {
        // A missing key or value reads as an empty string, which names no language, so the loop
        // goes on to the computer's key.
        const QSettings installed(QString::fromLatin1(key), QSettings::NativeFormat);
        if (const auto language = LanguageFromCode(installed.value(QStringLiteral("Language")).toString()))
            return language;
    }
    return std::nullopt;
}
#endif

bool Install(const QString &name, const QString &folder)
{
    // installTranslator takes no ownership, and a translator must outlive its use: the application
    // as parent keeps it until exit. One that fails to load or install is deleted at once.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace

InterfaceLanguage LanguageForSystem(const QStringList &uiLanguages)
{
    // Russian wins at any position: "en-US", "uk-UA" gives Russian, "de-DE" alone gives English,
    // and "C" alone leaves named false and gives Russian.
    bool named = false;
    for (const QString &name : uiLanguages) {
        const QStringView language = LanguagePart(name);
        if (ReadsRussian(language))
            return InterfaceLanguage::Russian;
        named = named || !language.isEmpty();
    }
    return named ? InterfaceLanguage::English : InterfaceLanguage::Russian;
}

std::optional<InterfaceLanguage> LanguageFromCode(QStringView code)
{
    code = code.trimmed();
    if (code.compare(u"ru", Qt::CaseInsensitive) == 0)
        return InterfaceLanguage::Russian;
    if (code.compare(u"en", Qt::CaseInsensitive) == 0)
        return InterfaceLanguage::English;
    return std::nullopt;
}

QString LanguageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("ru");
}

InterfaceLanguage ChosenInterfaceLanguage()
{
    if (const auto chosen = LanguageFromCode(UserSettings().InterfaceLanguage()))
        return *chosen;
#ifdef Q_OS_WIN
    if (const auto installed = InstallersLanguage())
        return *installed;
#endif
    return LanguageForSystem(QLocale::system().uiLanguages());
}

InterfaceLanguage InstalledLanguage()
{
    return g_installed;
}

char SystemListSeparator()
{
#ifdef Q_OS_WIN
    wchar_t list[8] = {};
    // The returned length counts the closing null, so 2 means exactly one character. Longer
    // separators, blanks, control characters, non-ASCII ones and the quote, which CSV uses around
    // fields, fall through to the locale's rule.
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLIST, list, 8) == 2 && list[0] > L' ' && list[0] < 0x7f
        && list[0] != L'"')
        return char(list[0]);
#endif
    return ListSeparatorFor(QLocale::system());
}

char ListSeparatorFor(const QLocale &locale)
{
    // With a decimal comma, a number such as 1,5 would be split in two by a comma separator.
    return locale.decimalPoint() == u"," ? ';' : ',';
}

void InstallProgramTranslation(InterfaceLanguage language)
{
    g_installed = language;
    // The Russian one holds only the plural forms of counted texts.
    Install(QStringLiteral("ilvor_") + LanguageCode(language), QStringLiteral(":/translations"));
}

bool InstallToolkitTranslation(InterfaceLanguage language)
{
    if (language == InterfaceLanguage::English)
        return true;
    return Install(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
