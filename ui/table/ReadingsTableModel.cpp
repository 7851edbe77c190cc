// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadingsTableModel.h"

#include <QCoreApplication>
#include <QFont>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "IntText.h"
#include "SeriesDocument.h"
#include "SeriesFile.h"
#include "TabText.h"

namespace {

// Shows the series document as an editable table and turns cell edits, clearing and pasted text
// into lists of step changes. Changes go out through TSeriesDocument::ChangeSteps, and the views
// hear of them when the document's signals come back to StepsChanged and DocumentChanged, not from
// the editing methods themselves. Typed and pasted readings pass through the same ReadingOfCell,
// which Refusal also asks, so verdict and message agree. Rows count from 0 and steps from 1. Text
// is QString on this side and UTF-8 std::string in the series.
QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Besides filling the cell, this is the text ReadingOfCell takes as already shown, so display and
// edit check must keep using the same form.
QString ReadingText(const TPotentialSeries &series, int step)
{
    return series.HasValue(step) ? FromStd(IntToText(series.Values[step])) : QString();
}

// What a refusal quotes of a pasted row: its fields, shortened.
QString Excerpt(const QStringList &row)
{
    constexpr qsizetype Longest = 40;
    // Tabs and line breaks inside fields become single blanks here, so the quoted row stays on one
    // line of the message.
    QString text = row.join(u' ').simplified();
    if (text.size() > Longest)
        text = text.left(Longest) + u'…';
    return text;
}

} // namespace

bool ReadingOfCell(const QString &text, const QString &shown, std::int32_t &value)
{
    // A stored reading may be longer than the typing limit; committing its cell unchanged must
    // still succeed, so exactly the shown text passes whatever its length.
    if (text.size() > MaxTypedValueLength && text != shown)
        return false;
    const std::string typed = text.toStdString();
    // The search also finds nothing in an empty string, so empty and blank-only texts both take
    // this branch.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        value = NoValue;
        return true;
    }
    const std::optional<std::int32_t> converted = ParseValueText(typed);
    if (!converted)
        return false;
    // The output is written only on success; after a refusal the caller's variable holds what it
    // held before.
    value = *converted;
    return true;
}

QString CommentOfCell(const QString &text)
{
    QString comment = text;
    // The pair goes first: replaced singly, CR LF would leave two blanks where one line break
    // stood.
    comment.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    comment.replace(u'\r', u' ');
    comment.replace(u'\n', u' ');
    try {
        return StorableComment(comment);
    } catch (const FileError &) {
        // Without the file's encoding nothing can be judged here; saving will say so.
        return comment;
    }
}

// The document is kept by reference and must outlive the model's use of it. The marked step starts
// at the current one, so the first Changed signal repaints rows only if the step has moved.
TReadingsTableModel::TReadingsTableModel(TSeriesDocument &document, QObject *parent)
    : QAbstractTableModel(parent)
    , m_document(document)
    , m_markedStep(document.CurrentStep())
{
    connect(&m_document, &TSeriesDocument::StepsChanged, this, &TReadingsTableModel::StepsChanged);
    connect(&m_document, &TSeriesDocument::Changed, this, &TReadingsTableModel::DocumentChanged);
}

int TReadingsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a flat table have no rows beneath them; only the root
    // has.
    return parent.isValid() ? 0 : MaxStep;
}

int TReadingsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// Looked up at each call, not stored. HeaderColumns compares pasted titles with these same
// strings, which is how a copied header line is recognised on the way back.
QString TReadingsTableModel::ColumnTitle(int column)
{
    switch (column) {
    case StepColumn:
        return tr("Шаг");
    case TimeColumn:
        return tr("Время");
    case ReadingColumn:
        return tr("УПП");
    case CommentColumn:
        return tr("Комментарий");
    default:
        return {};
    }
}

QVariant TReadingsTableModel::data(const QModelIndex &index, int role) const
{
    // This check guards the array accesses below: the row becomes a step that indexes Comments
    // directly.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const TPotentialSeries &series = m_document.Series();
    const int step = StepOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case StepColumn:
            return step;
        case TimeColumn:
            // The time is worked out from the step number and the series' step length at each
            // request, so there is no stored time to keep in step.
            return FromStd(StepTimeText(step, series.StepSeconds));
        case ReadingColumn:
            return ReadingText(series, step);
        case CommentColumn:
            return FromStd(series.Comments[step]);
        }
        break;
    case Qt::AccessibleTextRole:
        // An empty cell would give assistive tools nothing to read, so absence is put into words;
        // other cells fall through to the displayed text.
        if (index.column() == ReadingColumn && !series.HasValue(step))
            return tr("нет значения");
        if (index.column() == CommentColumn && series.Comments[step].empty())
            return tr("нет комментария");
        return data(index, Qt::DisplayRole).toString();
    case Qt::TextAlignmentRole:
        if (index.column() != CommentColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        break;
    case Qt::FontRole:
        // Compared with the marked step, not the document's current one, so the bold row is the
        // one DocumentChanged last announced.
        if (step == m_markedStep) {
            // Only the weight is set; the view's delegate fills in the face and size from its own
            // font.
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    }
    return {};
}

QVariant TReadingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColumnCount ? QVariant(ColumnTitle(section)) : QVariant();
    // Vertical headers carry step numbers: section 0 is step 1.
    return section >= 0 && section < MaxStep ? QVariant(section + 1) : QVariant();
}

Qt::ItemFlags TReadingsTableModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Step and time follow from the row, so they can't be edited. The two editable columns must
    // match those setData accepts.
    return index.column() == ReadingColumn || index.column() == CommentColumn ? flags | Qt::ItemIsEditable : flags;
}

QString TReadingsTableModel::Refusal(const QModelIndex &index, const QString &text) const
{
    // Comments are not refused: CommentOfCell fits the text to the rules instead.
    if (index.column() != ReadingColumn)
        return {};
    std::int32_t value = 0;
    if (ReadingOfCell(text, ReadingText(m_document.Series(), StepOf(index)), value))
        return {};
    // The text has already failed, so length only picks the message; an overlong text that isn't a
    // number either is reported as too long.
    if (text.size() > MaxTypedValueLength)
        return tr("«%1» — длиннее %n знаков: значение УПП набирается как в поле «Значение УПП».", nullptr,
                  MaxTypedValueLength)
            .arg(text);
    return tr("«%1» — не целое число: значение УПП — целое число, например 12, -5 или $1F.").arg(text);
}

bool TReadingsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString text = value.toString();
    const int step = StepOf(index);
    // An unset optional means the field is left alone. Just one is filled below, so editing a
    // reading doesn't touch the step's comment.
    TStepChange change{step, std::nullopt, std::nullopt};
    if (index.column() == ReadingColumn) {
        std::int32_t reading = 0;
        if (!ReadingOfCell(text, ReadingText(m_document.Series(), step), reading))
            return false;
        change.Value = reading;
    } else if (index.column() == CommentColumn) {
        change.Comment = CommentOfCell(text).toStdString();
    } else {
        return false;
    }
    // The result of ChangeSteps is not passed on: true here means the text was accepted, even if
    // it equals what the cell held.
    m_document.ChangeSteps({change});
    return true;
}

bool TReadingsTableModel::Clear(const QModelIndexList &cells)
{
    // Keyed by step, so several cells of one row merge into one change: the reading and comment
    // cells of step 7 give a single entry with both cleared.
    std::map<int, TStepChange> changes;
    for (const QModelIndex &cell : cells) {
        if (!checkIndex(cell, CheckIndexOption::IndexIsValid))
            continue;
        const int step = StepOf(cell);
        TStepChange &change = changes.try_emplace(step, TStepChange{step, std::nullopt, std::nullopt}).first->second;
        // The two tests are negative on purpose: a step or time cell passes both and so clears
        // reading and comment together.
        if (cell.column() != CommentColumn)
            change.Value = NoValue;
        if (cell.column() != ReadingColumn)
            change.Comment = std::string();
    }
    std::vector<TStepChange> list;
    for (auto &[step, change] : changes)
        list.push_back(std::move(change));
    return m_document.ChangeSteps(list);
}

QString TReadingsTableModel::CopyText(const QModelIndexList &cells) const
{
    // The bounds start inverted, so the first valid cell sets all four; bottom stays -1 if there
    // is none.
    int top = MaxStep, bottom = -1, left = ColumnCount, right = -1;
    for (const QModelIndex &cell : cells) {
        if (!checkIndex(cell, CheckIndexOption::IndexIsValid))
            continue;
        top = std::min(top, cell.row());
        bottom = std::max(bottom, cell.row());
        left = std::min(left, cell.column());
        right = std::max(right, cell.column());
    }
    if (bottom < 0)
        return {};
    QList<QStringList> rows;
    if (left == 0 && right == ColumnCount - 1) {
        QStringList header;
        for (int column = 0; column < ColumnCount; ++column)
            header << ColumnTitle(column);
        rows << header;
    }
    // Unselected cells inside the rectangle are copied too: the reading of step 3 with the comment
    // of step 5 gives three rows of two fields.
    for (int row = top; row <= bottom; ++row) {
        QStringList fields;
        for (int column = left; column <= right; ++column)
            fields << data(index(row, column), Qt::DisplayRole).toString();
        rows << fields;
    }
    return TabText(rows);
}

namespace {

// The columns a header line names, field by field; none when the line is not
// a header of this table's or of a CSV of the series.
std::optional<QList<int>> HeaderColumns(const QStringList &fields)
{
    const auto columnOf = [](const QString &field) -> int {
        const QString title = field.trimmed();
        const auto is = [&title](std::initializer_list<QString> names) {
            return std::any_of(names.begin(), names.end(),
                               [&title](const QString &name) { return title.compare(name, Qt::CaseInsensitive) == 0; });
        };
        using Model = TReadingsTableModel;
        // This table's titles, the spreadsheet CSV's in the interface language
        // and in Russian, and the plain CSV's.
        const auto csv = [](const char *title) { return QCoreApplication::translate("SpreadsheetCsv", title); };
        if (is({Model::ColumnTitle(Model::StepColumn), csv("Шаг"), QStringLiteral("Шаг"), QStringLiteral("step")}))
            return Model::StepColumn;
        if (is({Model::ColumnTitle(Model::TimeColumn), QStringLiteral("Время"), csv("Секунды"), QStringLiteral("Секунды"),
                QStringLiteral("seconds"), QStringLiteral("time")}))
            return Model::TimeColumn;
        if (is({Model::ColumnTitle(Model::ReadingColumn), csv("УПП"), QStringLiteral("УПП"), QStringLiteral("value")}))
            return Model::ReadingColumn;
        if (is({Model::ColumnTitle(Model::CommentColumn), csv("Комментарий"), QStringLiteral("Комментарий"),
                QStringLiteral("Коментарий"), QStringLiteral("comment")}))
            return Model::CommentColumn;
        return -1;
    };
    QList<int> columns;
    for (const QString &field : fields) {
        const int column = columnOf(field);
        // One unknown or repeated title makes the whole line ordinary data, which Paste then
        // treats as its first row.
        if (column < 0 || columns.contains(column))
            return std::nullopt;
        columns << column;
    }
    return columns;
}

} // namespace

QString TReadingsTableModel::Paste(const QModelIndex &at, const QString &text)
{
    const QList<QStringList> rows = ParseTabText(text);
    if (rows.isEmpty())
        return tr("Вставка не выполнена: в буфере обмена нет текста.");
    const std::optional<QList<int>> header = HeaderColumns(rows.first());
    const int firstRow = header ? 1 : 0;
    // Rows are placed by position, even if a step column was pasted: with a header and the cell at
    // step 10, the second line goes to step 10 and the third to 11.
    const int firstStep = at.isValid() ? StepOf(at) : 1;

    // Without a header, from the cell's column on; whole rows from the first
    // column, and a block of readings and comments begun on a step or time
    // cell from the reading's.
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    // On a time cell, two fields land in reading and comment, while three start at the time, whose
    // field is then passed over.
    int firstColumn = at.isValid() ? at.column() : int(ReadingColumn);
    if (width == ColumnCount)
        firstColumn = StepColumn;
    else if (firstColumn < ReadingColumn && width <= 2)
        firstColumn = ReadingColumn;

    const TPotentialSeries &series = m_document.Series();
    std::vector<TStepChange> changes;
    for (qsizetype r = firstRow; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        // Counted from 1 with the header included, to match the pasted rows as the operator sees
        // them.
        const int line = int(r + 1);
        const int step = firstStep + int(r - firstRow);
        if (step > MaxStep)
            return tr("Вставка не выполнена: строка %1 («%2») пришлась бы на шаг %3, а шагов в серии %4.")
                .arg(line)
                .arg(Excerpt(row))
                .arg(step)
                .arg(MaxStep);
        TStepChange change{step, std::nullopt, std::nullopt};
        for (qsizetype f = 0; f < row.size(); ++f) {
            const QString &field = row[f];
            // Fields beyond the header's last title get ColumnCount, so the overflow check below
            // handles them as well.
            const int column = header ? (f < header->size() ? header->at(f) : int(ColumnCount))
                                      : firstColumn + int(f);
            if (column >= ColumnCount) {
                // Trailing tabs produce empty surplus fields, which lose nothing when dropped.
                if (field.isEmpty())
                    continue;
                return tr("Вставка не выполнена: в строке %1 («%2») полей больше, чем столбцов в таблице.")
                    .arg(line)
                    .arg(Excerpt(row));
            }
            if (column == ReadingColumn) {
                std::int32_t value = 0;
                if (!ReadingOfCell(field, ReadingText(series, step), value))
                    return tr("Вставка не выполнена: строка %1 (шаг %2): %3")
                        .arg(line)
                        .arg(step)
                        .arg(Refusal(IndexOfStep(step, ReadingColumn), field));
                // An empty field arrives here as NoValue and clears the reading, whereas a field
                // missing from a short row leaves its column untouched.
                change.Value = value;
            } else if (column == CommentColumn) {
                change.Comment = CommentOfCell(field).toStdString();
            }
        }
        changes.push_back(std::move(change));
    }
    // Reached only when no row was refused; until here changes were merely collected, so the
    // earlier returns leave the document as it was.
    m_document.ChangeSteps(changes);
    return {};
}

void TReadingsTableModel::StepsChanged(int first, int last)
{
    // No roles are named, which tells views that any of them may have changed.
    emit dataChanged(IndexOfStep(first, StepColumn), IndexOfStep(last, ColumnCount - 1));
}

void TReadingsTableModel::DocumentChanged()
{
    const int step = m_document.CurrentStep();
    if (step == m_markedStep)
        return;
    // The mark moves before the signals, because views may ask for the font while handling them
    // and would still find the old row bold.
    const int old = std::exchange(m_markedStep, step);
    emit dataChanged(IndexOfStep(old, StepColumn), IndexOfStep(old, ColumnCount - 1), {Qt::FontRole});
    emit dataChanged(IndexOfStep(step, StepColumn), IndexOfStep(step, ColumnCount - 1), {Qt::FontRole});
}
