// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit3.h"

#include "ClickLabel.h"
#include "LabelFit.h"
#include "Presentation.h"
#include "SecondaryWindow.h"
#include "WindowFont.h"
#include "ui_Unit3.h"

#include <QTextCursor>

#include <initializer_list>

TForm3::TForm3(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    // The form holds the client area; with its frame the window is 317 x 324.
    SetUpSecondaryWindow(this);

    ui->StaticText4->setText(AboutVersionText());
    SetFontPixels(ui->StaticText2, 19);
    SetFontPixels(ui->StaticText1, 53);
    // The designed sizes hold where a caption fits them in our face; a caption
    // that does not gets just the room it needs.
    for (QLabel *caption : std::initializer_list<QLabel *>{ui->StaticText2, ui->StaticText1, ui->StaticText3, ui->StaticText4})
        FitCaption(caption);

    FitWrappedText(ui->Label1, ui->Bevel1->geometry().right() - 8);

    connect(ui->StaticText1, &TClickLabel::clicked, this, &TForm3::StaticText1Click);
    connect(ui->StaticText3, &TClickLabel::clicked, this, &TForm3::StaticText3Click);
}

TForm3::~TForm3() = default;

void TForm3::ShowWindow()
{
    BringToFront(this);
}

void TForm3::StaticText1Click()
{
    // Each credit goes on a line of its own after the memo's first, empty line;
    // appendPlainText would fill that empty line instead.
    QTextCursor cursor(ui->Memo1->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Designed by Quillan"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("For Ormivo exclusively!"));
    ui->Memo1->setTextCursor(cursor);
    ui->Memo1->ensureCursorVisible();
}

void TForm3::StaticText3Click()
{
    ui->Memo1->setVisible(true);
}
