#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

#include "PotentialSeries.h"

class QFileDialog;
class TForm2;
class TForm3;

namespace Ui {
class TForm1;
}

// The main window: the operator types readings and comments step by step,
// browses the steps with the slider and watches the chart. It owns the one
// series of the run and the help and about windows.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const TPotentialSeries &Series() const { return m_series; }

    // Receives the message of every error that leaves a handler; the standard
    // error box unless replaced.
    std::function<void(const QString &message)> ReportError;

    // The file dialogs, made at the first Open or Save and then kept, so that
    // each opens again with the name and folder last chosen in it.
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    // Every handler runs through here, so that no error crosses the event loop.
    void Run(void (TForm1::*handler)());
    void Connect();

    void FormCreate();
    void FormActivate();
    void RedrawClick();
    void PaintBox1Paint();
    void CheckBox1Click();
    void BitBtn1Click();
    void TrackBar1Change();
    void TrackBar1Action();
    void N8Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N6Click();
    void N7Click();
    void OpenDialog1CanClose();
    void SaveDialog1CanClose();

    void FocusValueField();

    std::unique_ptr<Ui::TForm1> ui;
    TPotentialSeries m_series;
    TForm2 *m_form2 = nullptr;
    TForm3 *m_form3 = nullptr;
};
