// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingsWindow.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "CommentValidator.h"
#include "ReadingsTableModel.h"
#include "SecondaryWindow.h"
#include "SeriesDocument.h"
#include "SeriesFile.h"
#include "UserSettings.h"
#include "ValueLimit.h"
#include "WindowFont.h"

namespace {

// Shows the document's series as an editable table and keeps its current row and the document's
// current step together. Edits pass through CellDelegate, which asks the model for a reason to
// refuse the text before anything is written; clearing, copying and pasting go to the model
// directly. Reasons from edits and pastes end in ShowRefusal, which displays and announces them.
// The window's place is taken from the settings at its first showing and written back when it is
// hidden.
constexpr char CellProperty[] = "readingsCell";

// The cells' editors: a reading cell takes what the value field takes, a
// comment cell what the comment field takes. A text the cell refuses keeps
// the editor open, with the reason told; Escape gives the edit up.
class CellDelegate : public QStyledItemDelegate {
public:
    using Refused = std::function<void(const QModelIndex &, const QString &)>;

    // The model is held by reference and must outlive the delegate. The callback also receives
    // empty reasons, which mean that the text was accepted.
    CellDelegate(const TReadingsTableModel &model, Refused refused, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_refused(std::move(refused))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        if (index.column() == TReadingsTableModel::ReadingColumn) {
            new TValueLimit(editor);
        } else {
            editor->setValidator(new TCommentValidator(editor));
            editor->setMaxLength(int(MaxCommentLength));
        }
        editor->setAccessibleName(TReadingsTableModel::ColumnTitle(index.column()));
        // The event filter is given only the editor, so the editor carries its cell with it. A
        // persistent index follows the cell if rows are inserted or removed meanwhile.
        editor->setProperty(CellProperty, QVariant::fromValue(QPersistentModelIndex(index)));
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        // Checked here as well as in the event filter, because an edit can also be committed
        // without one of its keys, for instance when the editor loses the focus.
        const QString reason = m_model.Refusal(index, text);
        // Called for an accepted text too: the empty reason takes an earlier message away.
        m_refused(index, reason);
        if (reason.isEmpty())
            model->setData(index, text, Qt::EditRole);
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // These are the keys with which the base class would commit the text and close the
            // editor, so the text is checked before it sees them.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                const QModelIndex index = editor->property(CellProperty).value<QPersistentModelIndex>();
                const QString reason = m_model.Refusal(index, editor->text());
                if (!reason.isEmpty()) {
                    // Nothing changes; the text stays for correcting.
                    m_refused(index, reason);
                    editor->selectAll();
                    // Reporting the key as handled keeps it from the base class, and so the editor
                    // stays open.
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const TReadingsTableModel &m_model;
    Refused m_refused;
};

QAction *AddCommand(QWidget *owner, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, owner);
    action->setShortcut(key);
    // Adding the action to the widget makes its shortcut work and also lists it in the widget's
    // context menu, in the order of the calls.
    owner->addAction(action);
    return action;
}

} // namespace

// The document is held by reference and must outlive the window. The history actions are only
// listed in the table's menu and stay with their owner.
TReadingsWindow::TReadingsWindow(TSeriesDocument &document, const QList<QAction *> &historyActions, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_document(document)
    , m_model(new TReadingsTableModel(document, this))
    , m_view(new QTableView(this))
    , m_message(new QLabel(this))
{
    setObjectName(QStringLiteral("ReadingsWindow"));
    SetUpSecondaryWindow(this);
    setWindowTitle(tr("Таблица показаний"));

    m_view->setObjectName(QStringLiteral("ReadingsTable"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CellDelegate(
        *m_model, [this](const QModelIndex &cell, const QString &reason) { ShowRefusal(cell, reason); }, m_view));
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    // Tab then leaves the table for the next control instead of walking through the cells.
    m_view->setTabKeyNavigation(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One height for every row, taken from the font, spares measuring the rows by their contents.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    // Room for six digits is the base of the column widths, each raised to its heading's width if
    // that is larger. If the digits take 60 pixels, this is 72, and the columns get at least 56,
    // 72 and 84.
    const int digits = m_view->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
    m_view->setColumnWidth(TReadingsTableModel::StepColumn,
                           std::max(digits / 2 + 20, m_view->horizontalHeader()->sectionSizeHint(0)));
    m_view->setColumnWidth(TReadingsTableModel::TimeColumn,
                           std::max(digits, m_view->horizontalHeader()->sectionSizeHint(1)));
    m_view->setColumnWidth(TReadingsTableModel::ReadingColumn,
                           std::max(digits + 12, m_view->horizontalHeader()->sectionSizeHint(2)));
    m_view->setAccessibleName(tr("Таблица показаний"));
    m_view->setAccessibleDescription(tr("Шаги серии: время от начала, значение УПП и комментарий. "
                                        "Enter или F2 — изменить, Delete — очистить, Ctrl+C — копировать, "
                                        "Ctrl+V — вставить, Escape — закрыть окно."));
    // Enter starts editing, as F2 does.
    connect(m_view, &QAbstractItemView::activated, this, [this](const QModelIndex &cell) {
        // Activation also reaches cells that cannot be edited; those are passed over.
        if (cell.flags() & Qt::ItemIsEditable)
            m_view->edit(cell);
    });

    m_message->setObjectName(QStringLiteral("ReadingsMessage"));
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_view);
    layout->addWidget(m_message);

    QAction *clear = AddCommand(m_view, tr("&Очистить"), QKeySequence(Qt::Key_Delete));
    clear->setObjectName(QStringLiteral("ClearCellsItem"));
    QAction *copy = AddCommand(m_view, tr("&Копировать"), QKeySequence::Copy);
    copy->setObjectName(QStringLiteral("CopyCellsItem"));
    QAction *paste = AddCommand(m_view, tr("&Вставить"), QKeySequence::Paste);
    paste->setObjectName(QStringLiteral("PasteCellsItem"));
    QAction *row = AddCommand(m_view, tr("Выделить &строку"), QKeySequence(Qt::SHIFT | Qt::Key_Space));
    auto *separator = new QAction(m_view);
    separator->setSeparator(true);
    m_view->addAction(separator);
    m_view->addActions(historyActions);
    // With this policy Qt builds the context menu from the actions added to the table, so no menu
    // has to be kept here.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(clear, &QAction::triggered, this, &TReadingsWindow::ClearCells);
    connect(copy, &QAction::triggered, this, &TReadingsWindow::CopyCells);
    connect(paste, &QAction::triggered, this, &TReadingsWindow::PasteCells);
    connect(row, &QAction::triggered, this, [this] { m_view->selectRow(m_view->currentIndex().row()); });

    // The selection model comes into being with setModel, so this connection has to follow it; a
    // later setModel would bring a new one without the connection.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &TReadingsWindow::RowChosen);
    // The two directions do not chase each other: RowChosen does nothing when the step is already
    // current, and ShowCurrentStep leaves the current index alone when its row is right.
    connect(&m_document, &TSeriesDocument::Changed, this, &TReadingsWindow::ShowCurrentStep);

    resize(460, 560);
    setMinimumSize(240, 180);
    ShowCurrentStep();
}

TReadingsWindow::~TReadingsWindow() = default;

void TReadingsWindow::ShowWindow()
{
    // Only a hidden window is placed; one already open stays where the operator put it.
    if (isHidden()) {
        std::optional<QRect> kept;
        bool maximized = false;
        // After the first showing the window's own position and size count, and the settings are
        // not read again. With neither source, the placing function gets no geometry to restore.
        if (m_placed) {
            kept = QRect(pos(), size());
        } else if (const std::optional<WindowPlacement> placement = UserSettings().TableWindowPlacement()) {
            kept = placement->Geometry;
            maximized = placement->Maximized;
        }
        PlaceBesideMainWindow(this, kept);
        m_placed = true;
        // Set after the placing, so that the window has a normal geometry to return to from
        // maximised.
        if (maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    m_view->setFocus();
    ShowCurrentStep();
}

void TReadingsWindow::KeepPlacement()
{
    // A window that has not been shown yet has no place of its own, and writing one would replace
    // the place kept from an earlier run.
    if (!m_placed)
        return;
    // The normal place is stored beside the maximised flag, so the next showing can restore both.
    const QRect place = NormalPlace(this);
    if (place.isValid())
        UserSettings().SetTableWindowPlacement({place, isMaximized()});
}

void TReadingsWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hide events come from the window system, as when the window is minimised; only a
    // hide by the program itself stores the place.
    if (!event->spontaneous())
        KeepPlacement();
}

void TReadingsWindow::ShowCurrentStep()
{
    const QModelIndex current = m_view->currentIndex();
    // The operator's column is kept when the step changes; without a current cell it is the
    // reading column.
    const int column = current.isValid() ? current.column() : int(TReadingsTableModel::ReadingColumn);
    const QModelIndex wanted = m_model->IndexOfStep(m_document.CurrentStep(), column);
    // When the row is already right the selection is not touched, so a selection of several cells
    // survives a change of the document.
    if (!current.isValid() || current.row() != wanted.row())
        m_view->selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(wanted);
}

void TReadingsWindow::RowChosen(const QModelIndex &current)
{
    // An invalid index arrives when the table has no current cell, and it names no step to move
    // to.
    if (current.isValid() && TReadingsTableModel::StepOf(current) != m_document.CurrentStep())
        m_document.MoveToStep(TReadingsTableModel::StepOf(current));
}

void TReadingsWindow::ClearCells()
{
    QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        cells << m_view->currentIndex();
    // Takes away the message of an earlier refusal, which would otherwise remain beside the
    // cleared cells.
    ShowRefusal({}, {});
    m_model->Clear(cells);
}

void TReadingsWindow::CopyCells()
{
    QModelIndexList cells = m_view->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        cells << m_view->currentIndex();
    const QString text = m_model->CopyText(cells);
    // With nothing to copy the clipboard keeps what it had.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TReadingsWindow::PasteCells()
{
    // At the selection's first cell, as a spreadsheet pastes.
    QModelIndex at = m_view->currentIndex();
    // Finds the topmost, then leftmost, among the current cell and the selected ones. With rows 4
    // to 6 of columns 2 and 3 selected and the current cell at row 6, column 3, the paste starts
    // at row 4, column 2.
    for (const QModelIndex &cell : m_view->selectionModel()->selectedIndexes()) {
        if (!at.isValid() || cell.row() < at.row() || (cell.row() == at.row() && cell.column() < at.column()))
            at = cell;
    }
    // An empty result from Paste hides the message, any other text is shown as the reason.
    ShowRefusal(at, m_model->Paste(at, QGuiApplication::clipboard()->text()));
}

void TReadingsWindow::ShowRefusal(const QModelIndex &cell, const QString &reason)
{
    m_message->setText(reason);
    // The label takes up room in the layout only while there is a reason to show.
    m_message->setVisible(!reason.isEmpty());
    if (reason.isEmpty())
        return;
    if (cell.isValid()) {
        // The rectangle is in the viewport's coordinates, hence the mapping through the viewport.
        // Given to the tooltip as well, it makes the tip go once the pointer leaves the cell.
        const QRect place = m_view->visualRect(cell);
        QToolTip::showText(m_view->viewport()->mapToGlobal(place.bottomLeft()), reason, m_view->viewport(), place);
    }
    // Spoken at once: as an alert, and as the description of the editor that
    // keeps the refused text; the table's own description stays.
    QWidget *focused = focusWidget();
    // During an edit the focus is on the cell's editor; when it is on the table itself, only the
    // alert below is sent.
    if (focused && focused != m_view) {
        focused->setAccessibleDescription(reason);
        QAccessibleEvent described(focused, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
    QAccessibleEvent alert(m_message, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
