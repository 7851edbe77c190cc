// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhaseSummaryWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "IntText.h"
#include "PhaseSummary.h"
#include "SecondaryWindow.h"

namespace {

// Lays the phase summary out as a read-only table with an explanatory note below. The constructor
// builds the fixed parts; each call of Show computes the rows through SummarisePhases and rebuilds
// headings and cells from them, with two more columns while a comparison is present. Making the
// window visible is left to the caller.
QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// The main window owns this one and deletes it with itself, while Qt::Window makes it a window of
// its own instead of a child drawn inside.
TPhaseSummaryWindow::TPhaseSummaryWindow(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window)
    , m_table(new QTableWidget(this))
    , m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("PhaseSummaryWindow"));
    SetUpSecondaryWindow(this);
    setWindowTitle(tr("Сводка по фазам"));
    m_table->setObjectName(QStringLiteral("PhaseSummaryTable"));
    m_table->setAccessibleName(tr("Сводка по фазам"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_note->setWordWrap(true);
    m_note->setText(tr("Фазы начинаются с шагов с комментарием; фон — шаги до первого комментария. Среднее — по "
                       "шагам с показанием, округлено до 0,1 (половины — от нуля); изменение — разность "
                       "округлённых средних фазы и фона."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(m_note);
    resize(820, 360);
}

// Nothing of the input is kept, so a later change of the series appears only after another call.
void TPhaseSummaryWindow::Show(const ChartInput &input)
{
    // Null without a comparison. The same pointer decides about the headings and the cells below,
    // which must gain their extra columns together and in the same order, or values would stand
    // under wrong headings.
    const TPotentialSeries *comparison = input.ComparisonSeries();
    QStringList headings{tr("Шаг"),         tr("Время"),      tr("Показаний"),        tr("Среднее"),
                         tr("Наименьшее"),  tr("Наибольшее"), tr("Изменение от фона")};
    if (comparison)
        headings << tr("Среднее сравнения") << tr("Разница");
    headings << tr("Комментарий");
    const std::vector<PhaseSummaryRow> rows = SummarisePhases(input.Series, comparison);
    // Clearing drops items and headings but keeps the table's dimensions, so both counts are set
    // anew.
    m_table->clear();
    m_table->setColumnCount(int(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setRowCount(int(rows.size()));
    const std::string &separator = input.DecimalSeparator;
    // A missing value leaves its cell empty, so that it cannot be taken for a zero.
    const auto tenths = [&](const std::optional<Tenths> &value) {
        return value ? FromStd(TenthsText(*value, separator)) : QString();
    };
    const auto whole = [](const std::optional<std::int32_t> &value) {
        return value ? QString::number(*value) : QString();
    };
    for (int r = 0; r < int(rows.size()); ++r) {
        const PhaseSummaryRow &row = rows[std::size_t(r)];
        QStringList cells{QString::number(row.FirstStep),
                          FromStd(StepTimeText(row.FirstStep, input.Series.StepSeconds)),
                          QString::number(row.Readings),
                          tenths(row.Mean),
                          whole(row.Least),
                          whole(row.Greatest),
                          tenths(row.Change)};
        if (comparison)
            cells << tenths(row.ComparisonMean) << tenths(row.Difference);
        cells << (row.Background ? tr("фон") : FromStd(row.Comment));
        for (int c = 0; c < int(cells.size()); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // All but the last column, the comment, align right: columns 0 to 6 of 8 without a
            // comparison, 0 to 8 of 10 with one.
            if (c + 1 < int(cells.size()))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes it at the next clear.
            m_table->setItem(r, c, item);
        }
    }
    // Widths are measured from the contents, so this has to follow the filling.
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
}
