// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the program speaks, and its texts in it.

#include <QtTest>

#include "InterfaceLanguage.h"
#include "UserSettings.h"

// Checks how the interface language is picked and that the English texts are found. The first test
// maps a system's language list straight to Russian or English. The second stores a setting and
// compares the chosen language with it, or with the system's when the setting names none. The last
// installs the English translation and looks up Russian source texts by context. The stored
// setting is shared state, so it is emptied after each test.
Q_DECLARE_METATYPE(InterfaceLanguage)

class InterfaceLanguageTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void systemLanguages_chooseRussianOrEnglish_data();
    void systemLanguages_chooseRussianOrEnglish();
    void setting_overridesTheSystem_data();
    void setting_overridesTheSystem();
    void englishTranslation_translatesTheWindowsAndMessages_data();
    void englishTranslation_translatesTheWindowsAndMessages();
};

// Qt Test calls this after every data row too, so one row's setting cannot decide the next row's
// language.
void InterfaceLanguageTest::cleanup()
{
    UserSettings().SetInterfaceLanguage(QString());
}

// Expected values follow the whole list: a tag that leads to Russian wins even from second place,
// other real languages give English, and a list with no real language gives Russian.
void InterfaceLanguageTest::systemLanguages_chooseRussianOrEnglish_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<InterfaceLanguage>("language");

    using L = InterfaceLanguage;
    QTest::newRow("Russian") << QStringList{"ru-RU", "ru"} << L::Russian;
    QTest::newRow("Ukrainian") << QStringList{"uk-UA"} << L::Russian;
    QTest::newRow("Belarusian") << QStringList{"be"} << L::Russian;
    // The tag carries a script and a country after the language, and neither keeps it from being
    // recognised.
    QTest::newRow("Kazakh, Cyrillic") << QStringList{"kk-Cyrl-KZ"} << L::Russian;
    QTest::newRow("Russian second") << QStringList{"de-DE", "RU"} << L::Russian;
    // The POSIX form parts the country with an underscore and adds an encoding, so splitting at
    // hyphens alone would miss it.
    QTest::newRow("POSIX name") << QStringList{"ru_RU.UTF-8"} << L::Russian;
    QTest::newRow("English") << QStringList{"en-US", "en"} << L::English;
    QTest::newRow("German and French") << QStringList{"de-DE", "fr"} << L::English;
    QTest::newRow("Konkani is not Kazakh") << QStringList{"kok-IN"} << L::English;
    // "rue" begins with "ru", so the language part has to be compared whole, not as a prefix.
    QTest::newRow("Rusyn is not Russian") << QStringList{"rue"} << L::English;
    // An empty list falls back to Russian, unlike a list that names only other languages.
    QTest::newRow("none") << QStringList{} << L::Russian;
    QTest::newRow("C locale") << QStringList{"C"} << L::Russian;
    QTest::newRow("undetermined") << QStringList{"und", "POSIX"} << L::Russian;
    // "C" names no language and is passed over, so "en-GB" decides. Counting it as a language or
    // stopping at it would confuse this row with the "C locale" one.
    QTest::newRow("undetermined, then English") << QStringList{"C", "en-GB"} << L::English;
}

void InterfaceLanguageTest::systemLanguages_chooseRussianOrEnglish()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(InterfaceLanguage, language);
    QCOMPARE(LanguageForSystem(uiLanguages), language);
}

void InterfaceLanguageTest::setting_overridesTheSystem_data()
{
    QTest::addColumn<QString>("setting");
    // An empty optional means that the setting decides nothing and the system's languages are
    // asked.
    QTest::addColumn<std::optional<InterfaceLanguage>>("language");

    QTest::newRow("English") << "en" << std::optional(InterfaceLanguage::English);
    QTest::newRow("Russian") << "ru" << std::optional(InterfaceLanguage::Russian);
    QTest::newRow("as typed by hand") << " EN " << std::optional(InterfaceLanguage::English);
    QTest::newRow("a language not spoken: the system's") << "de" << std::optional<InterfaceLanguage>();
    QTest::newRow("none: the system's") << "" << std::optional<InterfaceLanguage>();
}

void InterfaceLanguageTest::setting_overridesTheSystem()
{
    QFETCH(QString, setting);
    QFETCH(std::optional<InterfaceLanguage>, language);

    UserSettings().SetInterfaceLanguage(setting);
    // A second UserSettings object reads the value back, so it has to come from the shared store.
    // Blanks around it are gone but its case stays: " EN " comes back as "EN".
    QCOMPARE(UserSettings().InterfaceLanguage(), setting.trimmed());
#ifdef Q_OS_WIN
    // There the installer's choice, which the suite's Wine prefix holds, comes
    // before the system's.
    if (!language)
        QSKIP("the installer's choice stands between the setting and the system's language");
#endif
    // The fallback is worked out from the machine running the test, so the rows without a usable
    // setting pass under any system language.
    QCOMPARE(ChosenInterfaceLanguage(), language.value_or(LanguageForSystem(QLocale::system().uiLanguages())));
}

void InterfaceLanguageTest::englishTranslation_translatesTheWindowsAndMessages_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");

    QTest::newRow("menu") << "TForm1" << "&Файл" << "&File";
    QTest::newRow("help window") << "TForm2" << "Помощь" << "Help";
    QTest::newRow("box") << "SaveChangesBox" << "Сохранить изменения?" << "Save the changes?";
    // The placeholders %1 and %2 have to stand in the translation as well, as the caller fills
    // them in afterwards.
    QTest::newRow("message of a library") << "RecoveryWriter" << "Не удалось записать файл восстановления %1: %2"
                                          << "Cannot write the recovery file %1: %2";
}

void InterfaceLanguageTest::englishTranslation_translatesTheWindowsAndMessages()
{
    QFETCH(QString, context);
    QFETCH(QString, russian);
    QFETCH(QString, english);

    const QByteArray contextBytes = context.toUtf8();
    const QByteArray source = russian.toUtf8();
    InstallProgramTranslation(InterfaceLanguage::English);
    // Without a matching entry translate() returns the source text, so a missing translation shows
    // up here as Russian.
    QCOMPARE(QCoreApplication::translate(contextBytes, source), english);
}

QTEST_GUILESS_MAIN(InterfaceLanguageTest)
#include "test_interfacelanguage.moc"
