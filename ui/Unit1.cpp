// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ChartDraw.h"
#include "ChartExport.h"
#include "CommentValidator.h"
#include "EnterPressesButton.h"
#include "ErrorBox.h"
#include "LabelFit.h"
#include "Presentation.h"
#include "QtCanvas.h"
#include "RecoveryBoxes.h"
#include "RecoverySession.h"
#include "SaveChangesBox.h"
#include "SeriesFile.h"
#include "TrackBarStyle.h"
#include "Unit2.h"
#include "Unit3.h"
#include "ValueLimit.h"
#include "WindowFont.h"
#include "ui_Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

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
    dialog->setNameFilter(QStringLiteral("Ormivo ILVOR(G) Files (*.ilg)"));
    return dialog;
}

const QString PngFilter = QStringLiteral("PNG (*.png)");
const QString PngTwiceFilter = QStringLiteral("PNG, 2× (*.png)");
const QString SvgFilter = QStringLiteral("SVG (*.svg)");
const QString PdfFilter = QStringLiteral("PDF (*.pdf)");
const QString CsvFilter = QStringLiteral("CSV (*.csv)");

// The extension a filter stands for: "PNG, 2× (*.png)" gives "png".
QString FilterSuffix(const QString &filter)
{
    return filter.section(u'.', -1).chopped(1);
}

// A name chosen without an extension gets the one of its filter.
QString WithSuffix(const QString &path, const QString &suffix)
{
    return QFileInfo(path).suffix().isEmpty() ? path + u'.' + suffix : path;
}

// A save dialog for the exports; unlike the series file's, it asks before
// replacing a file.
QFileDialog *MakeExportDialog(QWidget *parent, const char *name, const QStringList &filters)
{
    QFileDialog *dialog = MakeDialog(parent, name);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters(filters);
    // The extension goes on before the dialog checks for a file to replace.
    dialog->setDefaultSuffix(FilterSuffix(filters.first()));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString &filter) { dialog->setDefaultSuffix(FilterSuffix(filter)); });
    return dialog;
}

// The series file a drag carries: one local file whose name ends in ".ilg" in
// any letter case; otherwise empty.
QString DraggedSeriesFile(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return path.endsWith(QStringLiteral(".ilg"), Qt::CaseInsensitive) ? path : QString();
}

// Takes a drag of a series file, always as a copy: after a move the program the
// file came from would delete it.
bool AcceptSeriesDrop(QDropEvent *event)
{
    if (DraggedSeriesFile(event->mimeData()).isEmpty() || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

bool HoldsAnything(const TPotentialSeries &series)
{
    for (int step = 1; step <= MaxStep; ++step) {
        if (series.HasValue(step) || !series.Comments[step].empty())
            return true;
    }
    return false;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    // Set before the controls exist, so that no change has to reach them.
    setFont(WindowFont(11));
    ui->setupUi(this);
    m_caption = windowTitle();

    SetFontPixels(ui->Edit2, 19);
    SetFontPixels(ui->Label1, 21);
    SetFontPixels(ui->Label4, 21);

    // Captions are laid out for a narrower face; a wider one must not cut them.
    for (QLabel *label : {ui->StaticText1, ui->Label2, ui->Label3, ui->Label4})
        FitWidthToText(label);
    // The step number grows to the right, as an auto-sized label does, up to two digits.
    const int twoDigits = QFontMetrics(ui->Label1->font()).horizontalAdvance(QStringLiteral("99"));
    ui->Label1->resize(std::max(ui->Label1->width(), twoDigits), ui->Label1->height());
    ui->CheckBox1->resize(std::max(ui->CheckBox1->width(), ui->CheckBox1->sizeHint().width()), ui->CheckBox1->height());

    // White behind the caption, as on the chart it lies on; a button's own
    // background would be the window's grey.
    QPalette white = ui->CheckBox1->palette();
    white.setColor(QPalette::Window, Qt::white);
    ui->CheckBox1->setPalette(white);
    ui->CheckBox1->setBackgroundRole(QPalette::Window);
    ui->CheckBox1->setAutoFillBackground(true);

    TTrackBarStyle::Apply(ui->TrackBar1);
    // Where no screen scales, the style's 16-pixel image is all of the icon the
    // button ever draws; the larger sizes of the whole icon would be decoded for
    // nothing before the first paint.
    ui->BitBtn1->setIcon(qApp->devicePixelRatio() > 1 ? style()->standardIcon(QStyle::SP_DialogOkButton)
                                                      : QIcon(style()->standardPixmap(QStyle::SP_DialogOkButton)));
    ui->Edit1->setValidator(new TCommentValidator(ui->Edit1));
    new TValueLimit(ui->Edit2);
    // Every comment a series file holds, not QLineEdit's 32767 characters.
    ui->Edit1->setMaxLength(int(MaxCommentLength));

    // A click on the chart gives it the focus, for Ctrl+C; Enter there stores the
    // entry as it does in the fields, so the click does not interrupt typing.
    auto *enter = new TEnterPressesButton(ui->BitBtn1, this);
    for (QWidget *control : std::initializer_list<QWidget *>{ui->Edit2, ui->Edit1, ui->TrackBar1, ui->CheckBox1,
                                                             ui->BitBtn1, ui->PaintBox1})
        enter->Watch(control);

    setAcceptDrops(true);
    for (QLineEdit *field : {ui->Edit2, ui->Edit1})
        field->installEventFilter(this);

    Connect();

    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Centred, but never with the title bar off a screen smaller than the window.
    const QRect desktop = screen()->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop);
    move(std::max(centred.x(), desktop.x()), std::max(centred.y(), desktop.y()));

    FormCreate();
    SetDocument(QString(), false);
    // The help and about windows are made at their first showing: nothing of
    // them is seen before, and the first paint need not wait for them.
}

TForm1::~TForm1()
{
    // The print dialog uses the printer, and the members go before the children.
    delete PrintDialog;
}

void TForm1::Run(void (TForm1::*handler)())
{
    Run([this, handler] { (this->*handler)(); });
}

void TForm1::Run(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &error) {
        // Kept before the box waits for the operator: a failed load's steps too.
        KeepRecovery();
        ShowErrorBox(this, ExceptionText(error));
        return;
    }
    KeepRecovery();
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
    connect(ui->TrackBar1, &QSlider::actionTriggered, this, on(&TForm1::TrackBar1ActionTriggered));
    // The end of a drag, or a click on the thumb that did not move it.
    connect(ui->TrackBar1, &QSlider::sliderReleased, this, on(&TForm1::TrackBar1Change));

    connect(ui->N8, &QAction::triggered, this, on(&TForm1::N8Click));
    connect(ui->N2, &QAction::triggered, this, on(&TForm1::N2Click));
    connect(ui->N3, &QAction::triggered, this, on(&TForm1::N3Click));
    connect(ui->ExportChartItem, &QAction::triggered, this, on(&TForm1::ExportChartItemClick));
    connect(ui->ExportCsvItem, &QAction::triggered, this, on(&TForm1::ExportCsvItemClick));
    connect(ui->PrintItem, &QAction::triggered, this, on(&TForm1::PrintItemClick));
    connect(ui->N4, &QAction::triggered, this, on(&TForm1::N4Click));
    connect(ui->N6, &QAction::triggered, this, on(&TForm1::N6Click));
    connect(ui->N7, &QAction::triggered, this, on(&TForm1::N7Click));

    auto *copyChart = new QShortcut(QKeySequence::Copy, ui->PaintBox1);
    copyChart->setObjectName(QStringLiteral("CopyChartShortcut"));
    copyChart->setContext(Qt::WidgetShortcut);
    connect(copyChart, &QShortcut::activated, this, on(&TForm1::CopyChartShortcutActivated));
}

// The window's file is the one the series was last opened from or saved to;
// none after New and after a failed Open.
void TForm1::SetDocument(const QString &path, bool modified)
{
    setWindowFilePath(path);
    // Qt puts its modified marker at "[*]"; doubled, one in the name stays text.
    const QString name = QFileInfo(path).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(path.isEmpty() ? m_caption + QStringLiteral("[*]") : name + QStringLiteral("[*] — ") + m_caption);
    setWindowModified(modified);
}

// Whether a command that would discard the series may go on now. With unsaved
// changes the operator decides; "Сохранить" runs the save dialog at once, and
// the command goes on only if the series was saved: never after a cancelled or
// failed save.
bool TForm1::MaybeSave()
{
    if (!isWindowModified())
        return true;
    switch (AskSaveChangesBox(this)) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        // The dialog's acceptance saves, as for the menu's Save, and reports a
        // failure itself; a failed save leaves the series unsaved.
        return SaveDialog()->exec() == QDialog::Accepted && !isWindowModified();
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    Run([this, &mayClose] { mayClose = MaybeSave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved or given up: nothing is left to recover.
    if (m_recovery) {
        m_recovery->Remove();
        m_recovery.reset();
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptSeriesDrop(event);
}

void TForm1::dragMoveEvent(QDragMoveEvent *event)
{
    AcceptSeriesDrop(event);
}

void TForm1::dropEvent(QDropEvent *event)
{
    if (!AcceptSeriesDrop(event))
        return;
    // Once the drop is over: the question and an error box wait for the
    // operator, and the program the file came from would wait with them.
    const QString path = DraggedSeriesFile(event->mimeData());
    QMetaObject::invokeMethod(this, [this, path] { OpenFile(path); }, Qt::QueuedConnection);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The fields take dragged text; a dragged series file is the window's
    // wherever it is dropped.
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!DraggedSeriesFile(drop->mimeData()).isEmpty()) {
            if (type == QEvent::Drop)
                dropEvent(drop);
            else
                AcceptSeriesDrop(drop);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::OpenFile(const QString &path)
{
    Run([this, path] {
        if (MaybeSave())
            LoadSeriesFile(path);
    });
}

void TForm1::StartRecovery()
{
    m_recovery = std::make_unique<RecoverySession>();
    QString error;
    if (!m_recovery->Open(&error)) {
        m_recovery.reset();
        ShowErrorBox(this, error);
        return;
    }
    // From the writer's thread; shown once the window's thread gets to it.
    m_recovery->Failed = [this](const QString &message) {
        QMetaObject::invokeMethod(this, [this, message] { ShowErrorBox(this, message); }, Qt::QueuedConnection);
    };

    std::vector<OrphanRecovery> orphans = m_recovery->ClaimOrphans();
    QStringList keptAs;
    bool restored = false;
    for (OrphanRecovery &orphan : orphans) {
        if (!orphan.State) {
            const QString aside = RecoveryFolder::SetAside(orphan);
            keptAs << (aside.isEmpty() ? orphan.Path : aside);
            continue;
        }
        // The window holds one series: older runs wait for the next start.
        if (restored)
            continue;
        if (AskRestoreBox(this, orphan.State->Changed, orphan.State->FilePath)) {
            Restore(*orphan.State);
            m_recovery->Adopt(std::move(orphan));
            restored = true;
        } else {
            RecoveryFolder::Discard(orphan);
        }
    }
    orphans.clear();
    KeepRecovery();
    if (!keptAs.isEmpty())
        ShowDamagedRecoveryBox(this, keptAs);
}

void TForm1::Restore(const RecoveryState &state)
{
    m_series = state.Series;
    {
        const QSignalBlocker quiet(ui->CheckBox1);
        ui->CheckBox1->setChecked(state.Fixed);
    }
    {
        const QSignalBlocker quiet(ui->TrackBar1);
        ui->TrackBar1->setValue(m_series.CurrentStep);
    }
    TrackBar1Change();
    SetDocument(state.FilePath, true);
}

void TForm1::KeepRecovery()
{
    if (!m_recovery)
        return;
    if (isWindowModified())
        m_recovery->Store({m_series, ui->CheckBox1->isChecked(), windowFilePath(), {}});
    else
        m_recovery->Remove();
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
    {
        QPainter painter(ui->PaintBox1);
        QtCanvas canvas(painter);
        DrawChart(m_series, ui->CheckBox1->isChecked(), canvas, ToStd(QLocale().decimalPoint()));
    }
    if (!std::exchange(m_chartShown, true))
        emit ChartShown();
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
    setWindowModified(true);
    ui->TrackBar1->setValue(m_series.CurrentStep);
}

void TForm1::TrackBar1Change()
{
    const int lastStep = m_series.LastStep;
    const TStepTexts texts = m_series.MoveToStep(ui->TrackBar1->value(), ui->CheckBox1->isChecked());
    if (m_series.LastStep > lastStep)
        setWindowModified(true);
    ui->Edit1->setText(FromStd(texts.Comment));
    ui->Edit2->setText(FromStd(texts.Value));
    ui->Label1->setText(FromStd(texts.Step));
    FocusValueField();
    RedrawClick();
}

void TForm1::TrackBar1ActionTriggered()
{
    // The slider already stands where the action takes it; when that is where
    // it was, no valueChanged will follow, yet the action still counts.
    if (ui->TrackBar1->sliderPosition() == ui->TrackBar1->value())
        TrackBar1Change();
}

void TForm1::N8Click()
{
    if (!MaybeSave())
        return;
    m_series.Clear();
    ui->TrackBar1->setValue(1);
    RedrawClick();
    SetDocument(QString(), false);
}

void TForm1::N4Click()
{
    close();
}

void TForm1::N2Click()
{
    if (!MaybeSave())
        return;
    if (!OpenDialog1) {
        OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
        connect(OpenDialog1, &QDialog::accepted, this, [this] { Run(&TForm1::OpenDialog1CanClose); });
    }
    OpenDialog1->open();
}

void TForm1::N3Click()
{
    SaveDialog()->open();
}

QFileDialog *TForm1::SaveDialog()
{
    if (!SaveDialog1) {
        SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
        connect(SaveDialog1, &QDialog::accepted, this, [this] { Run(&TForm1::SaveDialog1CanClose); });
    }
    return SaveDialog1;
}

void TForm1::OpenDialog1CanClose()
{
    LoadSeriesFile(OpenDialog1->selectedFiles().value(0));
}

void TForm1::LoadSeriesFile(const QString &path)
{
    try {
        LoadSeries(path, m_series);
    } catch (...) {
        // Steps read from a broken file are kept nowhere else: worth the
        // question only if there are any.
        // The window shows what is left in memory, before the error box
        // stands over it: the old readings are gone.
        TrackBar1Change();
        SetDocument(QString(), HoldsAnything(m_series));
        throw;
    }
    ui->TrackBar1->setValue(m_series.CurrentStep);
    RedrawClick();
    SetDocument(path, false);
}

void TForm1::SaveDialog1CanClose()
{
    const QString path = SeriesFileName(SaveDialog1->selectedFiles().value(0));
    WriteSeriesFile(path, m_series);
    SetDocument(path, false);
}

void TForm1::ExportChartItemClick()
{
    if (!ExportChartDialog) {
        ExportChartDialog = MakeExportDialog(this, "ExportChartDialog", {PngFilter, PngTwiceFilter, SvgFilter, PdfFilter});
        connect(ExportChartDialog, &QDialog::accepted, this, [this] { Run(&TForm1::ExportChartDialogCanClose); });
    }
    ExportChartDialog->open();
}

void TForm1::ExportChartDialogCanClose()
{
    // The type goes by the name's extension; the filter adds one where the name has none.
    const QString filter = ExportChartDialog->selectedNameFilter();
    const QString path = WithSuffix(ExportChartDialog->selectedFiles().value(0), FilterSuffix(filter));
    WriteChartFile(path, m_series, ui->CheckBox1->isChecked(), QLocale().decimalPoint(),
                   filter == PngTwiceFilter ? 2 : 1);
}

void TForm1::ExportCsvItemClick()
{
    if (!ExportCsvDialog) {
        ExportCsvDialog = MakeExportDialog(this, "ExportCsvDialog", {CsvFilter});
        connect(ExportCsvDialog, &QDialog::accepted, this, [this] { Run(&TForm1::ExportCsvDialogCanClose); });
    }
    ExportCsvDialog->open();
}

void TForm1::ExportCsvDialogCanClose()
{
    WriteCsvFile(WithSuffix(ExportCsvDialog->selectedFiles().value(0), FilterSuffix(CsvFilter)), m_series);
}

void TForm1::PrintItemClick()
{
    if (!PrintDialog) {
        // Not with the window: a printer asks the print system for its settings.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Landscape);
        PrintDialog = new QPrintDialog(m_printer.get(), this);
        PrintDialog->setObjectName(QStringLiteral("PrintDialog"));
        connect(PrintDialog, &QDialog::accepted, this, [this] { Run(&TForm1::PrintDialogCanClose); });
    }
    PrintDialog->open();
}

void TForm1::PrintDialogCanClose()
{
    QPrinter &printer = *PrintDialog->printer();
    const auto failed = [&printer] {
        const QString file = printer.outputFileName();
        return FileError(file.isEmpty()
                                    ? QStringLiteral("Cannot print the chart on %1").arg(printer.printerName())
                                    : QStringLiteral("Cannot print the chart to %1").arg(QFileInfo(file).fileName()));
    };
    QPainter painter;
    if (!painter.begin(&printer))
        throw failed();
    // The painter starts at the printable area's corner; the chart fills as
    // much of it as its proportions allow.
    PaintChart(painter, QRectF(0, 0, printer.width(), printer.height()), m_series, ui->CheckBox1->isChecked(),
               QLocale().decimalPoint());
    if (!painter.end())
        throw failed();
}

void TForm1::CopyChartShortcutActivated()
{
    QGuiApplication::clipboard()->setImage(
        RenderChartImage(m_series, ui->CheckBox1->isChecked(), QLocale().decimalPoint()));
}

void TForm1::N6Click()
{
    if (!m_form2)
        m_form2 = new TForm2(this);
    m_form2->ShowWindow();
}

void TForm1::N7Click()
{
    if (!m_form3)
        m_form3 = new TForm3(this);
    m_form3->ShowWindow();
}
