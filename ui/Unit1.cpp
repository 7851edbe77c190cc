#include "Unit1.h"

#include "ChartDraw.h"
#include "CommentFilter.h"
#include "EnterKey.h"
#include "ErrorBox.h"
#include "FormTools.h"
#include "QtCanvas.h"
#include "SeriesFile.h"
#include "Unit2.h"
#include "Unit3.h"
#include "ui_Unit1.h"

#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <exception>
#include <initializer_list>

namespace {

// The client area the controls need: the chart's frame ends at 827 x 539, and
// the margins match the frame's 8 pixels on the left.
constexpr int ClientWidth = 835;
constexpr int ClientHeight = 547;

QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string ToStd(const QString &text)
{
    return text.toUtf8().toStdString();
}

QFileDialog *MakeFileDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setAcceptMode(mode);
    // Any name is taken as it is: a missing file to open is for the reader to
    // report, and saving replaces a file without asking.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setNameFilter(QStringLiteral("Ormivo ILVOR(G) Files (*.ilg)"));
    return dialog;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    // Set before the controls exist, so that no change has to reach them.
    setFont(TahomaFont(11));
    ui->setupUi(this);
    ReportError = [this](const QString &message) { ShowErrorBox(this, message); };

    SetFontPixels(ui->Edit2, 19);
    SetFontPixels(ui->Label1, 21);
    SetFontPixels(ui->Label4, 21);

    // Captions were laid out for Tahoma; a wider face must not cut them.
    for (QLabel *label : {ui->StaticText1, ui->Label2, ui->Label3, ui->Label4})
        FitWidthToText(label);
    // The step number grows to the right as its designer label did, up to two digits.
    const int twoDigits = QFontMetrics(ui->Label1->font()).horizontalAdvance(QStringLiteral("99"));
    ui->Label1->resize(std::max(ui->Label1->width(), twoDigits), ui->Label1->height());
    ui->CheckBox1->resize(std::max(ui->CheckBox1->width(), ui->CheckBox1->sizeHint().width()), ui->CheckBox1->height());

    QPalette white = ui->CheckBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->CheckBox1->setPalette(white);

    ui->BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->Edit1->setValidator(new TCommentValidator(ui->Edit1));

    auto *enter = new TEnterPressesButton(ui->BitBtn1, this);
    for (QWidget *control : std::initializer_list<QWidget *>{ui->Edit2, ui->Edit1, ui->TrackBar1, ui->CheckBox1, ui->BitBtn1})
        enter->Watch(control);

    Connect();

    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Centred, but never with the title bar off a screen smaller than the window.
    const QRect desktop = screen()->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop);
    move(std::max(centred.x(), desktop.x()), std::max(centred.y(), desktop.y()));

    FormCreate();

    m_form2 = new TForm2(this);
    m_form3 = new TForm3(this);
}

TForm1::~TForm1() = default;

void TForm1::Run(void (TForm1::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        ReportError(QString::fromUtf8(error.what()));
    }
}

void TForm1::Connect()
{
    const auto on = [this](void (TForm1::*handler)()) { return [this, handler] { Run(handler); }; };

    connect(ui->PaintBox1, &TPaintBox::paint, this, on(&TForm1::PaintBox1Paint));
    connect(ui->Redraw, &QPushButton::clicked, this, on(&TForm1::RedrawClick));
    connect(ui->CheckBox1, &QCheckBox::toggled, this, on(&TForm1::CheckBox1Click));
    connect(ui->BitBtn1, &QPushButton::clicked, this, on(&TForm1::BitBtn1Click));

    // A position set from code reports itself only through valueChanged, and
    // only when it changes. A user action reports through actionTriggered too;
    // when it moves the position, valueChanged follows and does the work.
    connect(ui->TrackBar1, &QSlider::valueChanged, this, on(&TForm1::TrackBar1Change));
    connect(ui->TrackBar1, &QSlider::actionTriggered, this, on(&TForm1::TrackBar1Action));
    // The end of a drag, or a click on the thumb that did not move it.
    connect(ui->TrackBar1, &QSlider::sliderReleased, this, on(&TForm1::TrackBar1Change));

    connect(ui->N8, &QAction::triggered, this, on(&TForm1::N8Click));
    connect(ui->N2, &QAction::triggered, this, on(&TForm1::N2Click));
    connect(ui->N3, &QAction::triggered, this, on(&TForm1::N3Click));
    connect(ui->N4, &QAction::triggered, this, on(&TForm1::N4Click));
    connect(ui->N6, &QAction::triggered, this, on(&TForm1::N6Click));
    connect(ui->N7, &QAction::triggered, this, on(&TForm1::N7Click));
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Run(&TForm1::FormActivate);
}

void TForm1::FormCreate()
{
    m_series = TPotentialSeries();
    ui->PaintBox1->setFont(QtCanvas::ChartFont());
}

void TForm1::FormActivate()
{
    FocusValueField();
}

void TForm1::FocusValueField()
{
    ui->Edit2->setFocus();
    ui->Edit2->selectAll();
}

void TForm1::RedrawClick()
{
    // Painting happens only in the paint event; this one runs at once.
    ui->PaintBox1->repaint();
}

void TForm1::PaintBox1Paint()
{
    QPainter painter(ui->PaintBox1);
    QtCanvas canvas(painter);
    DrawChart(m_series, ui->CheckBox1->isChecked(), canvas, ToStd(QLocale().decimalPoint()));
}

void TForm1::CheckBox1Click()
{
    RedrawClick();
}

void TForm1::BitBtn1Click()
{
    if (!m_series.StoreEntry(ToStd(ui->Edit2->text()), ToStd(ui->Edit1->text()))) {
        FocusValueField();
        return;
    }
    ui->TrackBar1->setValue(m_series.CurrentStep);
}

void TForm1::TrackBar1Change()
{
    const TStepTexts texts = m_series.MoveToStep(ui->TrackBar1->value(), ui->CheckBox1->isChecked());
    ui->Edit1->setText(FromStd(texts.Comment));
    ui->Edit2->setText(FromStd(texts.Value));
    ui->Label1->setText(FromStd(texts.Step));
    FocusValueField();
    RedrawClick();
}

void TForm1::TrackBar1Action()
{
    // The slider already stands where the action takes it; when that is where
    // it was, no valueChanged will follow, yet the action still counts.
    if (ui->TrackBar1->sliderPosition() == ui->TrackBar1->value())
        TrackBar1Change();
}

void TForm1::N8Click()
{
    m_series.Clear();
    ui->TrackBar1->setValue(1);
    RedrawClick();
}

void TForm1::N4Click()
{
    close();
}

void TForm1::N2Click()
{
    if (!OpenDialog1) {
        OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
        connect(OpenDialog1, &QDialog::accepted, this, [this] { Run(&TForm1::OpenDialog1CanClose); });
    }
    OpenDialog1->open();
}

void TForm1::N3Click()
{
    if (!SaveDialog1) {
        SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
        connect(SaveDialog1, &QDialog::accepted, this, [this] { Run(&TForm1::SaveDialog1CanClose); });
    }
    SaveDialog1->open();
}

void TForm1::OpenDialog1CanClose()
{
    const QString name = OpenDialog1->selectedFiles().value(0);
    // Cleared first: a load that fails keeps what was read before the failure.
    m_series.Clear();
    ReadSeriesFile(name, m_series);
    m_series.CurrentStep = m_series.LastStep;
    ui->TrackBar1->setValue(m_series.LastStep);
    RedrawClick();
}

void TForm1::SaveDialog1CanClose()
{
    WriteSeriesFile(SeriesFileName(SaveDialog1->selectedFiles().value(0)), m_series);
}

void TForm1::N6Click()
{
    m_form2->ShowWindow();
}

void TForm1::N7Click()
{
    m_form3->ShowWindow();
}
