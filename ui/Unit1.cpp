// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include "ChartWords.h"
#include "ChartDraw.h"
#include "ChartOutputCommands.h"
#include "Comparison.h"
#include "PhaseSummaryWindow.h"
#include "SecondaryWindow.h"
#include "CommentValidator.h"
#include "EnterPressesButton.h"
#include "FileDialogs.h"
#include "ErrorBox.h"
#include "FieldBrowsing.h"
#include "FileError.h"
#include "FileIdentity.h"
#include "LabelFit.h"
#include "LanguageMenu.h"
#include "Presentation.h"
#include "QtCanvas.h"
#include "ReadingsWindow.h"
#include "RecoveryBoxes.h"
#include "RefusedEntryCue.h"
#include "RecoverySession.h"
#include "RecoveryStart.h"
#include "ReplaceFileBox.h"
#include "SaveChangesBox.h"
#include "SecondaryWindow.h"
#include "SeriesFile.h"
#include "TrackBarStyle.h"
#include "Unit2.h"
#include "Unit3.h"
#include "UserSettings.h"
#include "ValueLimit.h"
#include "WindowCascade.h"
#include "WindowChannel.h"
#include "WindowFont.h"
#include "ui_Unit1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QCloseEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <optional>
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

// The file name field of a file dialog.
QLineEdit *NameField(QFileDialog *dialog)
{
    return dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
}

// Offers the name in the dialog's name field alone: a file of that name picked
// out in the list would stay the choice over a name typed without the
// field's focus.
void OfferName(QFileDialog *dialog, const QString &name)
{
    dialog->selectFile(name);
    // Offering no name leaves none: selectFile keeps the one before.
    if (QLineEdit *field = NameField(dialog); field && name.isEmpty())
        field->clear();
    if (auto *list = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView")))
        list->selectionModel()->clearSelection();
}

// Opens the dialog with its offered name selected, so that typing replaces it.
void SelectName(QFileDialog *dialog)
{
    if (QLineEdit *field = NameField(dialog))
        field->selectAll();
}

// The recent list's entry: its number as the mnemonic, the path as it is.
QString RecentItemText(int number, const QString &path)
{
    return QStringLiteral("&%1 %2").arg(number).arg(QDir::toNativeSeparators(path).replace(u'&', QStringLiteral("&&")));
}

// Whether the title bar of a window at this frame geometry would lie on a
// screen, far enough to be taken and dragged.
bool TitleOnAScreen(const QRect &frame)
{
    constexpr int TitleHeight = 20;
    constexpr int TitleWidth = 100;
    const QRect title(frame.x(), frame.y(), frame.width(), TitleHeight);
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(title);
        if (shared.height() >= TitleHeight && shared.width() >= std::min(TitleWidth, frame.width()))
            return true;
    }
    return false;
}

// The frame's corner for a window kept at this place (the frame's corner and
// the client's size), set off from the program's other windows that stand
// there already, by the height of their title bar.
QPoint CornerClearOfOtherWindows(const QRect &kept)
{
    const QList<WindowFrame> others = RunningWindowFrames();
    if (others.isEmpty())
        return kept.topLeft();
    // This window's frame, drawn by the same window manager, is as theirs.
    QMargins margins;
    QList<QPoint> corners;
    for (const WindowFrame &other : others) {
        corners << other.Corner;
        if (other.Margins.top() > margins.top())
            margins = other.Margins;
    }
    // Where the window manager tells no frame (the title bar the system's own).
    const int offset =
        margins.top() > 0 ? margins.top() : QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect frame(kept.topLeft(), kept.size().grownBy(margins));
    const QScreen *screen = QGuiApplication::screenAt(frame.topLeft() + QPoint(frame.width() / 2, offset / 2));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return CascadedCorner(frame, corners, offset, screen->availableGeometry());
}

// The series file a drag carries: one local file whose name ends in ".ilg" in
// any letter case; otherwise empty.
QString DraggedSeriesFile(const QMimeData *data)
{
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    return IsSeriesFileName(path) ? path : QString();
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

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::TForm1>())
    , m_comparison(new TComparison(this))
{
    // Set before the controls exist, so that no change has to reach them.
    setFont(WindowFont(11));
    ui->setupUi(this);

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
    m_refusedEntryCue = new TRefusedEntryCue(ui->Edit2);
    // Every comment a series file holds, not QLineEdit's 32767 characters.
    ui->Edit1->setMaxLength(int(MaxCommentLength));

    // A click on the chart gives it the focus, for Ctrl+C; Enter there stores the
    // entry as it does in the fields, so the click does not interrupt typing.
    auto *enter = new TEnterPressesButton(ui->BitBtn1, this);
    for (QWidget *control : std::initializer_list<QWidget *>{ui->Edit2, ui->Edit1, ui->TrackBar1, ui->CheckBox1,
                                                             ui->BitBtn1, ui->PaintBox1})
        enter->Watch(control);

    // The same keys on every system; the fields' own text undo gives way to them.
    ui->UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    ui->RedoItem->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The keys of other programs beside the window's own: the menu shows F2,
    // the first; Exit had none.
    ui->N2->setShortcuts({QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::Key_O)});
    ui->N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    setAcceptDrops(true);
    for (QLineEdit *field : {ui->Edit2, ui->Edit1})
        field->installEventFilter(this);

    Connect();
    m_output = new ChartOutputCommands(this, m_document,
                                       {ui->ExportChartItem, ui->ExportCsvItem, ui->ExportProtocolItem, ui->PreviewItem,
                                        ui->PrintItem, ui->CopyChartItem, ui->PaintBox1},
                                       [this] { return LastFolder(); });
    m_output->SetComparison(m_comparison);

    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    // Centred, but never with the title bar off a screen smaller than the window.
    const QRect desktop = screen()->availableGeometry();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), desktop);
    move(std::max(centred.x(), desktop.x()), std::max(centred.y(), desktop.y()));

    FormCreate();
    // The help and about windows are made at their first showing: nothing of
    // them is seen before, and the first paint need not wait for them.
}

TForm1::~TForm1()
{
    // The table reads the document, which goes before the window's children.
    delete m_readingsWindow;
}

std::function<void()> TForm1::Handler(void (TForm1::*handler)())
{
    return Reporting(this, [this, handler] { (this->*handler)(); });
}

void TForm1::Connect()
{
    const auto on = [this](void (TForm1::*handler)()) { return Handler(handler); };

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
    connect(ui->N4, &QAction::triggered, this, on(&TForm1::N4Click));
    connect(ui->N6, &QAction::triggered, this, on(&TForm1::N6Click));
    connect(ui->N7, &QAction::triggered, this, on(&TForm1::N7Click));
    ui->N5->addSeparator();
    AddLanguageMenu(ui->N5, this);
    connect(ui->UndoItem, &QAction::triggered, this, on(&TForm1::UndoItemClick));
    connect(ui->RedoItem, &QAction::triggered, this, on(&TForm1::RedoItemClick));
    connect(ui->ClearStepItem, &QAction::triggered, this, on(&TForm1::ClearStepItemClick));
    connect(ui->ReadingsTableItem, &QAction::triggered, this, on(&TForm1::ReadingsTableItemClick));
    connect(ui->CompareItem, &QAction::triggered, this, on(&TForm1::CompareItemClick));
    connect(ui->RemoveComparisonItem, &QAction::triggered, this, on(&TForm1::RemoveComparisonItemClick));
    connect(ui->PhaseSummaryItem, &QAction::triggered, this, on(&TForm1::PhaseSummaryItemClick));
    connect(m_comparison, &TComparison::Changed, this, [this] {
        ui->RemoveComparisonItem->setEnabled(m_comparison->Series() != nullptr);
        RedrawClick();
    });
    // Read as the menu opens: another window may have changed the list since.
    connect(ui->N1, &QMenu::aboutToShow, this, on(&TForm1::RecentMenuAboutToShow));

    // The view follows the document, whatever changed it.
    connect(&m_document, &TSeriesDocument::Changed, this, &TForm1::ShowStep);
    connect(&m_document, &TSeriesDocument::FixedChanged, this, [this](bool fixed) {
        const QSignalBlocker quiet(ui->CheckBox1);
        ui->CheckBox1->setChecked(fixed);
        RedrawClick();
    });
    connect(&m_document, &TSeriesDocument::FilePathChanged, this, &TForm1::ShowTitle);
    connect(&m_document, &TSeriesDocument::ModifiedChanged, this, &TForm1::ShowTitle);
    connect(&m_document, &TSeriesDocument::CanUndoChanged, ui->UndoItem, &QAction::setEnabled);
    connect(&m_document, &TSeriesDocument::CanRedoChanged, ui->RedoItem, &QAction::setEnabled);
}

// The window's file is the one the series was last opened from or saved to;
// none after New and after a failed Open.
void TForm1::ShowTitle()
{
    const QString path = m_document.FilePath();
    setWindowFilePath(path);
    // Qt puts its modified marker at "[*]"; doubled, one in the name stays text.
    const QString name = QFileInfo(path).fileName().replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const QString caption = MainWindowCaption();
    setWindowTitle(path.isEmpty() ? caption + QStringLiteral("[*]") : name + QStringLiteral("[*] — ") + caption);
    setWindowModified(m_document.IsModified());
}

void TForm1::ShowStep()
{
    const TStepTexts texts = m_document.StepTexts();
    ui->Edit1->setText(FromStd(texts.Comment));
    ui->Edit2->setText(FromStd(texts.Value));
    ui->Label1->setText(FromStd(texts.Step));
    {
        const QSignalBlocker quiet(ui->TrackBar1);
        ui->TrackBar1->setValue(m_document.CurrentStep());
    }
    RedrawClick();
}

// Whether a command that would discard the series may go on now. With unsaved
// changes the operator decides; "Сохранить" runs the save dialog at once, and
// the command goes on only if the series was saved: never after a cancelled or
// failed save.
bool TForm1::MaybeSave()
{
    if (!m_document.IsModified())
        return true;
    switch (AskSaveChangesBox(this)) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        return SaveAs();
    default:
        return false;
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool mayClose = false;
    ReportErrors(this, [this, &mayClose] { mayClose = MaybeSave(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    KeepPlacement();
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

bool TForm1::IsHistoryKey(const QKeyEvent *event) const
{
    const QKeySequence key(event->keyCombination());
    return ui->UndoItem->shortcuts().contains(key) || ui->RedoItem->shortcuts().contains(key);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Undo and redo keys belong to the series' history even in the fields:
    // the override is refused, so the menu's shortcut takes the key, and the
    // key itself never reaches the field's own text undo.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
        && IsHistoryKey(static_cast<QKeyEvent *>(event))) {
        event->ignore();
        return true;
    }
    // The slider's keys browse from the fields too; the fields' own use of
    // them gives way. Accepting the override brings the key here as a press.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const std::optional<int> step =
            BrowseTarget(*static_cast<QKeyEvent *>(event), *ui->TrackBar1, m_document.Series().LastStep);
        if (step) {
            event->accept();
            if (type == QEvent::KeyPress)
                ReportErrors(this, [this, step] { BrowseToStep(*step); });
            return true;
        }
    }
    // The fields take dragged text; a dragged series file is the window's
    // wherever it is dropped.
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
    ReportErrors(this, [this, path] {
        if (!ShownElsewhere(path) && MaybeSave())
            LoadSeriesFile(path);
    });
}

bool TForm1::ShownElsewhere(const QString &path)
{
    const std::optional<RunningWindow> shown = RunningWindowShowing(path);
    if (!shown)
        return false;
    HandForegroundTo(*shown);
    return true;
}

void TForm1::HandForegroundTo(const RunningWindow &window)
{
    // The window activated last is the one in front. While the keyboard is
    // still with a window of this program on its way out (the dialog that
    // named the file, or its completion list), the window manager has yet
    // to give it back to this one: the other window is asked once it has, or
    // in a second at most.
    const QWindow *focus = QGuiApplication::focusWindow();
    if (!focus || focus == windowHandle() || (focus->isVisible() && focus->type() != Qt::Popup)) {
        BringForward(window);
        return;
    }
    auto *waiting = new QObject(this);
    const auto ask = [waiting, window] {
        if (waiting->property("asked").toBool())
            return;
        waiting->setProperty("asked", true);
        waiting->deleteLater();
        BringForward(window);
    };
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, waiting, [this, ask](QWindow *now) {
        if (now && now == windowHandle())
            ask();
    });
    QTimer::singleShot(1000, waiting, ask);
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
    connect(m_recovery.get(), &RecoverySession::Failed, this, [this](const QString &message) {
        ShowErrorBox(this, message);
    });

    // The orphans' locks go before the boxes below wait for the operator.
    const RecoveryStartOutcome outcome =
        ResolveOrphans(m_recovery->ClaimOrphans(), *m_recovery, [this](const RecoveryState &state) {
            return AskRestoreBox(this, state.Changed, state.FilePath);
        });
    if (outcome.Restored)
        m_document.Restore(outcome.Restored->Series, outcome.Restored->Fixed, outcome.Restored->FilePath,
                           outcome.Restored->FileStamp);
    if (!outcome.KeptAs.isEmpty())
        ShowDamagedRecoveryBox(this, outcome.KeptAs);
    if (!outcome.NotRemoved.isEmpty())
        ShowErrorBox(this, outcome.NotRemoved.join(QStringLiteral(".\n")));
    if (outcome.Restored)
        FocusValueField();
    m_recovery->Follow(m_document);
}

QString TForm1::KeepUnsaved()
{
    if (m_recovery)
        return m_recovery->Settle();
    if (m_document.IsModified())
        return tr("Не удалось сохранить несохранённые показания: файл восстановления не открыт");
    return {};
}

QString TForm1::LeaveUnsaved()
{
    KeepPlacement();
    const QString error = KeepUnsaved();
    m_recovery.reset();
    return error;
}

void TForm1::ShowWhereLeft()
{
    const std::optional<WindowPlacement> placement = UserSettings().MainWindowPlacement();
    if (placement && TitleOnAScreen(placement->Geometry)) {
        resize(placement->Geometry.size());
        move(CornerClearOfOtherWindows(placement->Geometry));
    }
    if (placement && placement->Maximized)
        showMaximized();
    else
        show();
}

void TForm1::KeepPlacement()
{
    const QRect place = NormalPlace(this);
    if (place.isValid())
        UserSettings().SetMainWindowPlacement({place, isMaximized()});
    if (m_readingsWindow && m_readingsWindow->isVisible())
        m_readingsWindow->KeepPlacement();
}

QString TForm1::LastFolder() const
{
    return UserSettings().DialogFolder();
}

void TForm1::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ReportErrors(this, [this] { FormActivate(); });
}

void TForm1::FormCreate()
{
    ui->PaintBox1->setFont(QtCanvas::ChartFont());
    ShowStep();
    ShowTitle();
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
    // In words too, whether or not the chart is on the screen to be painted.
    const ChartInput shown = ShownChart();
    QString description = ChartDescription(shown);
    const QString compared = ComparisonDescription(shown);
    if (!compared.isEmpty())
        description += u' ' + compared;
    ui->PaintBox1->SetDescription(description);
    if (m_phaseSummary && m_phaseSummary->isVisible())
        m_phaseSummary->Show(shown);
}

ChartInput TForm1::ShownChart() const
{
    return WindowChartInput(m_document, m_comparison);
}

void TForm1::CompareItemClick()
{
    m_comparison->OpenDialog(LastFolder(), Handler(&TForm1::CompareDialogCanClose));
}

void TForm1::CompareDialogCanClose()
{
    m_comparison->LoadChosen();
}

void TForm1::RemoveComparisonItemClick()
{
    m_comparison->Remove();
}

void TForm1::PhaseSummaryItemClick()
{
    if (!m_phaseSummary)
        m_phaseSummary = new TPhaseSummaryWindow(this);
    m_phaseSummary->Show(ShownChart());
    BringToFront(m_phaseSummary);
}

void TForm1::PaintBox1Paint()
{
    {
        QPainter painter(ui->PaintBox1);
        QtCanvas canvas(painter);
        DrawChart(ShownChart(), canvas);
    }
    if (!std::exchange(m_chartShown, true))
        emit ChartShown();
}

void TForm1::CheckBox1Click()
{
    m_document.SetFixed(ui->CheckBox1->isChecked());
}

void TForm1::BitBtn1Click()
{
    // Stored, the document moves on and the view follows; not stored, the
    // typed text stays for correcting.
    if (!m_document.StoreEntry(ui->Edit2->text(), ui->Edit1->text()))
        m_refusedEntryCue->Show();
    FocusValueField();
}

void TForm1::TrackBar1Change()
{
    // Typed text not stored gives way to the step's own, even without a move.
    m_document.MoveToStep(ui->TrackBar1->value());
    FocusValueField();
}

void TForm1::BrowseToStep(int step)
{
    // As a move of the slider to the step: typed text not stored gives way.
    m_document.MoveToStep(step);
    FocusValueField();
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
    m_document.Clear();
    FocusValueField();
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
        connect(OpenDialog1, &QDialog::accepted, this, Handler(&TForm1::OpenDialog1CanClose));
    }
    // The name last chosen stays in the field.
    OpenDialog1->setDirectory(LastFolder());
    OpenDialog1->open();
    SelectName(OpenDialog1);
}

void TForm1::N3Click()
{
    SaveAs();
}

// The save dialog until a name is confirmed that may be written, or until it is
// cancelled; a name refused brings the dialog back with that name as typed.
// True once the series is saved; a failed write throws, for the error box.
bool TForm1::SaveAs()
{
    QFileDialog *dialog = SaveDialog();
    for (;;) {
        SelectName(dialog);
        if (dialog->exec() != QDialog::Accepted)
            return false;
        const QString chosen = dialog->selectedFiles().value(0);
        const QString path = SeriesFileName(chosen);
        if (!MayReplace(path)) {
            OfferName(dialog, chosen);
            continue;
        }
        m_lastSaveName = QFileInfo(chosen).fileName();
        SaveFile(path);
        return true;
    }
}

void TForm1::SaveFile(const QString &path)
{
    try {
        m_document.Save(path);
    } catch (const FileError &error) {
        throw error.About(path);
    }
    UserSettings().NoteSeriesFile(path);
}

QFileDialog *TForm1::SaveDialog()
{
    if (!SaveDialog1)
        SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
    const QFileInfo own(m_document.FilePath());
    if (!own.fileName().isEmpty()) {
        SaveDialog1->setDirectory(own.absoluteDir().exists() ? own.absolutePath() : LastFolder());
        OfferName(SaveDialog1, own.fileName());
    } else {
        // The name last chosen, unless its file exists, as after New: a new
        // series is not offered to go over an earlier one.
        const QString folder = LastFolder();
        SaveDialog1->setDirectory(folder);
        const bool exists = !m_lastSaveName.isEmpty() && QFileInfo::exists(SeriesFileName(QDir(folder).filePath(m_lastSaveName)));
        OfferName(SaveDialog1, exists ? QString() : m_lastSaveName);
    }
    return SaveDialog1;
}

bool TForm1::MayReplace(const QString &path)
{
    if (SameFile(path, m_document.FilePath())) {
        // Its own file, unless someone else has changed it since.
        switch (m_document.FileOnDisk()) {
        case TSeriesDocument::FileState::AsLastSeen:
            return true;
        case TSeriesDocument::FileState::Changed:
            return AskReplaceFileBox(this, SaveDialog1->windowTitle(), path, ReplaceReason::ChangedOnDisk);
        case TSeriesDocument::FileState::Gone:
            return AskReplaceFileBox(this, SaveDialog1->windowTitle(), path, ReplaceReason::Gone);
        }
    }
    const QFileInfo target(path);
    if (!target.exists() || target.isDir())
        return true;
    return AskReplaceFileBox(this, SaveDialog1->windowTitle(), path);
}

void TForm1::OpenDialog1CanClose()
{
    const QString path = OpenDialog1->selectedFiles().value(0);
    if (!ShownElsewhere(path))
        LoadSeriesFile(path);
}

void TForm1::LoadSeriesFile(const QString &path)
{
    try {
        m_document.Load(path);
    } catch (const FileError &error) {
        // The view shows what is left of a failed load before the error box
        // stands over it: the old readings are gone.
        FocusValueField();
        throw error.About(path);
    } catch (...) {
        FocusValueField();
        throw;
    }
    UserSettings().NoteSeriesFile(path);
    FocusValueField();
}

void TForm1::RecentMenuAboutToShow()
{
    ui->RecentMenu->clear();
    const QStringList files = UserSettings().RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction *item = ui->RecentMenu->addAction(RecentItemText(i + 1, path));
        item->setData(path);
        connect(item, &QAction::triggered, this, Reporting(this, [this, path] { OpenRecentFile(path); }));
    }
    ui->RecentMenu->menuAction()->setEnabled(!files.isEmpty());
}

void TForm1::OpenRecentFile(const QString &path)
{
    if (ShownElsewhere(path) || !MaybeSave())
        return;
    try {
        LoadSeriesFile(path);
    } catch (...) {
        // Gone: out of the list, after the error box's usual words.
        if (!QFileInfo::exists(path))
            UserSettings().RemoveRecentFile(path);
        throw;
    }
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

void TForm1::UndoItemClick()
{
    m_document.Undo();
    FocusValueField();
}

void TForm1::RedoItemClick()
{
    m_document.Redo();
    FocusValueField();
}

void TForm1::ReadingsTableItemClick()
{
    if (!m_readingsWindow)
        m_readingsWindow = new TReadingsWindow(m_document, {ui->UndoItem, ui->RedoItem}, this);
    m_readingsWindow->ShowWindow();
}

void TForm1::ClearStepItemClick()
{
    // The step stays the current one, without its reading and its comment.
    m_document.ClearSteps({m_document.CurrentStep()}, true, true);
    FocusValueField();
}
