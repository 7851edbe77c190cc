// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryBoxes.h"

#include "Presentation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

// Asks and reports through modal message boxes captioned with the application title. Each call
// builds its box on the stack and blocks in exec() until the operator answers, so nothing is kept
// between calls. The question hands its answer back as a bool, while the damage report only
// informs.
bool AskRestoreBox(QWidget *parent, const QDateTime &changed, const QString &filePath)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    QCoreApplication::translate("RecoveryBoxes", "Восстановить несохранённые данные?"), QMessageBox::NoButton, parent);
    QString details = QCoreApplication::translate("RecoveryBoxes", "Последнее изменение: %1").arg(changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!filePath.isEmpty())
        details += u'\n' + QCoreApplication::translate("RecoveryBoxes", "Файл: %1").arg(QFileInfo(filePath).fileName());
    box.setInformativeText(details);
    QPushButton *restore = box.addButton(QCoreApplication::translate("RecoveryBoxes", "Восстановить"), QMessageBox::AcceptRole);
    // QMessageBox finds no escape button among an accept and a destructive role, so Escape gives
    // no answer; a reject role here would turn it into a refusal.
    box.addButton(QCoreApplication::translate("RecoveryBoxes", "Не восстанавливать"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

void ShowDamagedRecoveryBox(QWidget *parent, const QStringList &keptAs)
{
    // Exactly one name takes the singular wording, any other count the plural.
    const QString text = keptAs.size() == 1
        ? QCoreApplication::translate("RecoveryBoxes", "Файл восстановления повреждён и не может быть прочитан. Он сохранён под именем:")
        : QCoreApplication::translate("RecoveryBoxes", "Файлы восстановления повреждены и не могут быть прочитаны. Они сохранены под именами:");
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle), text + u'\n' + keptAs.join(u'\n'),
                    QMessageBox::Ok, parent);
    box.exec();
}
