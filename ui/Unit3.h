// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TForm3;
}

// The about window: product name and version, with a credit that clicks on the
// large product name reveal. It lives as long as its parent; closing it only
// hides it, so the credits stay.
class TForm3 : public QWidget {
    Q_OBJECT

public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // Shows the window, or brings it to the front when it is already open.
    void ShowWindow();

private slots:
    void StaticText1Click();
    void StaticText3Click();

private:
    std::unique_ptr<Ui::TForm3> ui;
};
