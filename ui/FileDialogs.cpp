// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialogs.h"

#include "SeriesFile.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>

namespace {

// Qt completes the name again when the dialog's folder has been listed, which
// may come after the dialog has closed (a slow disk, or the file a save has
// just made): a list shown while its dialog is not goes again at once.
class CompletionListGuard : public QObject {
public:
    CompletionListGuard(QFileDialog *dialog, QWidget *list)
        : QObject(list)
        , m_dialog(dialog)
        , m_list(list)
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hidden once it is shown: hiding it while it is being shown would
        // leave it on the screen.
        if (watched == m_list && event->type() == QEvent::Show && !m_dialog->isVisible())
            QMetaObject::invokeMethod(m_list, &QWidget::hide, Qt::QueuedConnection);
        return false;
    }

private:
    QFileDialog *m_dialog;
    QWidget *m_list;
};

} // namespace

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
    for (QCompleter *completer : dialog->findChildren<QCompleter *>())
        new CompletionListGuard(dialog, completer->popup());
    QObject::connect(dialog, &QDialog::finished, parent, [dialog, parent] {
        for (QCompleter *completer : dialog->findChildren<QCompleter *>())
            completer->popup()->hide();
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
