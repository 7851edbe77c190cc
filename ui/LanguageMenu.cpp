// SPDX-License-Identifier: GPL-3.0-or-later
#include "LanguageMenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QMessageBox>

#include "InterfaceLanguage.h"
#include "Presentation.h"
#include "UserSettings.h"

// Builds the submenu that picks the interface language for the next start. Each action carries its
// language code at the end of its object name; choosing one writes that code to the settings and
// shows a notice, and opening the submenu reads the setting back to place the check mark.
void AddLanguageMenu(QMenu *menu, QWidget *parent)
{
    QMenu *languages = menu->addMenu(QCoreApplication::translate("LanguageMenu", "&Язык интерфейса"));
    languages->setObjectName(QStringLiteral("LanguageMenu"));
    // An action group is exclusive by default, so checking one language unchecks the other.
    auto *group = new QActionGroup(languages);
    // Each language by its own name, which its reader finds in any interface.
    const struct {
        InterfaceLanguage Language;
        const char16_t *Name;
    } choices[] = {{InterfaceLanguage::Russian, u"Русский"}, {InterfaceLanguage::English, u"English"}};
    for (const auto &choice : choices) {
        QAction *action = languages->addAction(QString::fromUtf16(choice.Name));
        action->setObjectName(QStringLiteral("LanguageItem_") + LanguageCode(choice.Language));
        action->setCheckable(true);
        group->addAction(action);
        // The handler runs long after the table of choices is gone, so it captures its own copy of
        // the language.
        const InterfaceLanguage language = choice.Language;
        QObject::connect(action, &QAction::triggered, parent, [parent, language] {
            UserSettings().SetInterfaceLanguage(LanguageCode(language));
            QMessageBox box(QMessageBox::Information, QString::fromUtf8(ApplicationTitle),
                            QCoreApplication::translate(
                                "LanguageMenu", "Язык интерфейса сменится при следующем запуске программы."),
                            QMessageBox::Ok, parent);
            box.exec();
        });
    }
    // Read as the menu opens: another window may have chosen since.
    QObject::connect(languages, &QMenu::aboutToShow, languages, [group] {
        const QString next = LanguageCode(ChosenInterfaceLanguage());
        // setChecked does not emit triggered, so placing the mark neither writes the settings nor
        // shows the notice. Matching by ending works while no code is the ending of another.
        for (QAction *action : group->actions())
            action->setChecked(action->objectName().endsWith(next));
    });
}
