// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

namespace Ui {
class TForm2;
}

// The help window: how to work with the program, and a link to the user
// guide or the site the settings name (HelpSiteAddress). It lives as long as
// its parent; closing it only hides it.
class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    // Shows the window, or brings it to the front when it is already open.
    void ShowWindow();

private slots:
    void Label2Click();

private:
    void ShowAddress(const QUrl &address);

    std::unique_ptr<Ui::TForm2> ui;
    QUrl m_address;
};
