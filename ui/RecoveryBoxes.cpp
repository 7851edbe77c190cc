// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryBoxes.h"

#include "Presentation.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

bool AskRestoreBox(QWidget *parent, const QDateTime &changed, const QString &filePath)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(ApplicationTitle),
                    QStringLiteral("Восстановить несохранённые данные?"), QMessageBox::NoButton, parent);
    QString details = QStringLiteral("Последнее изменение: %1").arg(changed.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!filePath.isEmpty())
        details += QStringLiteral("\nФайл: %1").arg(QFileInfo(filePath).fileName());
    box.setInformativeText(details);
    QPushButton *restore = box.addButton(QStringLiteral("Восстановить"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Не восстанавливать"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    return box.clickedButton() == restore;
}

void ShowDamagedRecoveryBox(QWidget *parent, const QStringList &keptAs)
{
    const QString text = keptAs.size() == 1
        ? QStringLiteral("Файл восстановления повреждён и не может быть прочитан. Он сохранён под именем:")
        : QStringLiteral("Файлы восстановления повреждены и не могут быть прочитаны. Они сохранены под именами:");
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(ApplicationTitle), text + u'\n' + keptAs.join(u'\n'),
                    QMessageBox::Ok, parent);
    box.exec();
}
