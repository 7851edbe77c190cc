// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "ClickLabel.h"
#include "ErrorBox.h"
#include "HelpSite.h"
#include "LabelFit.h"
#include "SecondaryWindow.h"
#include "WindowFont.h"
#include "ui_Unit2.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <initializer_list>

namespace {

// A file by its path in the system's own form, anything else as an address.
QString ShownAddress(const QUrl &address)
{
    return address.isLocalFile() ? QDir::toNativeSeparators(address.toLocalFile()) : address.toDisplayString();
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    // The form holds the client area; with its frame the window is 509 x 544.
    SetUpSecondaryWindow(this);

    SetFontPixels(ui->StaticText2, 19);
    SetFontPixels(ui->StaticText1, 27);
    for (QLabel *caption : std::initializer_list<QLabel *>{ui->StaticText2, ui->StaticText1, ui->StaticText4})
        FitCaption(caption);

    FitWrappedText(ui->Label1, ui->Bevel1->geometry().right() - 8);

    QPalette link = ui->Label2->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ui->Label2->setPalette(link);
    // A link for the keyboard as well: Tab reaches it, Enter or Space opens it.
    ui->Label2->setFocusPolicy(Qt::StrongFocus);
    ui->RichEdit1->setAccessibleName(tr("Текст помощи"));
    connect(ui->Label2, &TClickLabel::clicked, this, &TForm2::Label2Click);
}

TForm2::~TForm2() = default;

void TForm2::ShowWindow()
{
    // Read at each showing, so that a changed setting shows without a restart.
    ShowAddress(HelpSiteAddress());
    BringToFront(this);
}

void TForm2::ShowAddress(const QUrl &address)
{
    m_address = address;
    const QString shown = ShownAddress(address);
    const bool guide = address.isLocalFile() && QFileInfo(address.toLocalFile()) == QFileInfo(InstalledGuidePath());
    ui->Label2->setText(guide ? tr("Руководство пользователя") : shown);
    ui->Label2->setToolTip(shown);
    FitWidthToText(ui->Label2);
    ui->Label2->setAccessibleName(tr("Сайт с описанием программы: %1").arg(shown));
}

void TForm2::Label2Click()
{
    const QString shown = ShownAddress(m_address);
    if (m_address.isLocalFile() && !QFileInfo(m_address.toLocalFile()).isFile()) {
        ShowErrorBox(this, tr("Файл помощи не найден: %1").arg(shown));
        return;
    }
    if (!m_address.isValid() || !QDesktopServices::openUrl(m_address))
        ShowErrorBox(this, tr("Не удалось открыть адрес помощи %1: в системе нет программы, которая его откроет")
                               .arg(shown));
}
