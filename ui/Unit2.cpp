// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit2.h"

#include "ClickLabel.h"
#include "HelpSiteAddress.h"
#include "LabelFit.h"
#include "SecondaryWindow.h"
#include "WindowFont.h"
#include "ui_Unit2.h"

#include <QDesktopServices>
#include <QUrl>

#include <initializer_list>

const char HelpSiteAddress[] = ILVOR_HELP_SITE_ADDRESS;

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

    ui->Label2->setText(QString::fromUtf8(HelpSiteAddress));
    QPalette link = ui->Label2->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ui->Label2->setPalette(link);
    FitWidthToText(ui->Label2);
    // A link for the keyboard as well: Tab reaches it, Enter or Space opens it.
    ui->Label2->setFocusPolicy(Qt::StrongFocus);
    ui->Label2->setAccessibleName(tr("Сайт с описанием программы: %1").arg(QString::fromUtf8(HelpSiteAddress)));
    ui->RichEdit1->setAccessibleName(tr("Текст помощи"));
    connect(ui->Label2, &TClickLabel::clicked, this, &TForm2::Label2Click);
}

TForm2::~TForm2() = default;

void TForm2::ShowWindow()
{
    BringToFront(this);
}

void TForm2::Label2Click()
{
    // Whether a browser opened is not the program's business: nothing is reported.
    QDesktopServices::openUrl(QUrl(QString::fromUtf8(HelpSiteAddress)));
}
