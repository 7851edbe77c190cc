// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include "SeriesFile.h"

#include <QAbstractItemView>
#include <QCompleter>

// Qt's own file dialog everywhere, whatever the desktop's theme offers: the one
// that is tested. Its name completion list is a window of its own, which an
// Enter that confirms the name can leave open over the main window, taking
// every key that follows; it goes with the dialog, and the keys go back to
// the main window even where no window manager hands them over.
QFileDialog *MakeDialog(QWidget *parent, const char *name)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QObject::connect(dialog, &QDialog::finished, parent, [dialog, parent] {
        for (QCompleter *completer : dialog->findChildren<QCompleter *>()) {
            if (completer->popup())
                completer->popup()->hide();
        }
        parent->activateWindow();
    });
    return dialog;
}

QFileDialog *MakeFileDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode)
{
    QFileDialog *dialog = MakeDialog(parent, name);
    dialog->setAcceptMode(mode);
    // Any name is taken as it is: a missing file to open is for the reader to
    // report, and saving replaces a file without asking.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilter(QStringLiteral("Ormivo ILVOR(G) Files (*.%1)").arg(QLatin1String(SeriesFileExtension)));
    return dialog;
}
