// SPDX-License-Identifier: GPL-3.0-or-later
#include "Protocol.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <vector>

#include "ChartDraw.h"
#include "ChartExport.h"
#include "IntText.h"
#include "PhaseSummary.h"
#include "QtCanvas.h"

namespace {

using namespace ChartLayout;

// A PDF's resolution: fine enough for the text's placement, which goes by
// whole device units.
constexpr int PdfDpi = 600;

// The protocol's margin on every side, wider only where a printer cannot
// print that near the edge.
constexpr double MarginMm = 15;

// The protocol records the whole experiment: its chart stands at the last
// step that holds a reading, whichever step the window shows, and that step
// is the last one, as when the saved file is read back: the window's
// protocol and the file's are the same.
TPotentialSeries WholeExperiment(const TPotentialSeries &series)
{
    TPotentialSeries whole = series;
    int last = std::clamp<int>(series.LastStep, 1, MaxStep);
    for (int step = MaxStep; step >= 1; --step) {
        if (series.HasValue(step)) {
            last = step;
            break;
        }
    }
    whole.CurrentStep = last;
    whole.LastStep = last;
    return whole;
}

// The part of the page the protocol takes, in the painter's coordinates
// (which start at the device's own margins): the page less the protocol's.
QRectF ProtocolArea(const QPagedPaintDevice &device)
{
    const QPageLayout page = device.pageLayout();
    const int dpi = device.logicalDpiX();
    const double perMm = dpi / 25.4;
    const QMarginsF mm = ProtocolMargins(page);
    const QRectF full = page.fullRectPixels(dpi);
    const QRectF paint = page.paintRectPixels(dpi);
    return full.marginsRemoved(QMarginsF(mm.left() * perMm, mm.top() * perMm, mm.right() * perMm, mm.bottom() * perMm))
        .translated(-paint.topLeft());
}

// One row of a table: its cells, the first of which a row cut by a page's
// foot shows again, and its comment, which wraps.
struct Row {
    QStringList Cells;
    QString Comment;
};

// A table of the protocol: its columns' headings (the comment's last), which
// of them are aligned left, and its rows.
struct Table {
    QStringList Headings;
    QList<bool> Left;
    std::vector<Row> Rows;
};

QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Minutes and seconds from the start: step 2 is 0:12.
QString TimeText(int step, int stepSeconds)
{
    return FromStd(StepTimeText(step, stepSeconds));
}

QString Whole(std::int64_t value)
{
    return FromStd(IntToText(value));
}

QString Tenth(const std::optional<Tenths> &value, const std::string &separator)
{
    return value ? FromStd(TenthsText(*value, separator)) : QString();
}

// Every step that holds a reading or a comment: step, time from the start,
// reading and comment; with a comparison its reading and the difference too.
Table StepsTable(const ChartInput &input)
{
    const TPotentialSeries &series = input.Series;
    const TPotentialSeries *comparison = input.ComparisonSeries();
    Table table;
    table.Headings = QStringList{QCoreApplication::translate("Protocol", "Шаг"), QCoreApplication::translate("Protocol", "Время"), QCoreApplication::translate("Protocol", "УПП")};
    if (comparison)
        table.Headings << QCoreApplication::translate("Protocol", "Сравнение") << QCoreApplication::translate("Protocol", "Разница");
    table.Headings << QCoreApplication::translate("Protocol", "Комментарий");
    table.Left = {false, true};
    for (int step = 1; step <= MaxStep; ++step) {
        const std::string &comment = series.Comments[step];
        if (!series.HasValue(step) && comment.empty())
            continue;
        Row row{{QString::number(step), TimeText(step, series.StepSeconds),
                 series.HasValue(step) ? Whole(series.Values[step]) : QString()},
                FromStd(comment)};
        if (comparison) {
            const bool both = series.HasValue(step) && comparison->HasValue(step);
            row.Cells << (comparison->HasValue(step) ? Whole(comparison->Values[step]) : QString())
                      << (both ? Whole(std::int64_t{series.Values[step]} - comparison->Values[step]) : QString());
        }
        table.Rows.push_back(std::move(row));
    }
    return table;
}

// The phase summary: one row a phase, its steps, time, readings, mean, least
// and greatest value and change from the background, and with a comparison
// its mean and the difference.
Table SummaryTable(const ChartInput &input)
{
    const TPotentialSeries *comparison = input.ComparisonSeries();
    const std::string &separator = input.DecimalSeparator;
    Table table;
    table.Headings = QStringList{QCoreApplication::translate("Protocol", "Шаги"), QCoreApplication::translate("Protocol", "Время"), QCoreApplication::translate("Protocol", "Число"), QCoreApplication::translate("Protocol", "Среднее"),
                                 QCoreApplication::translate("Protocol", "Мин."), QCoreApplication::translate("Protocol", "Макс."), QCoreApplication::translate("Protocol", "От фона")};
    if (comparison)
        table.Headings << QCoreApplication::translate("Protocol", "Сравн.") << QCoreApplication::translate("Protocol", "Разница");
    table.Headings << QCoreApplication::translate("Protocol", "Комментарий");
    table.Left = {false, true};
    const auto whole = [](const std::optional<std::int32_t> &value) { return value ? Whole(*value) : QString(); };
    for (const PhaseSummaryRow &phase : SummarisePhases(input.Series, comparison)) {
        Row row{{QStringLiteral("%1–%2").arg(phase.FirstStep).arg(phase.LastStep),
                 TimeText(phase.FirstStep, input.Series.StepSeconds), QString::number(phase.Readings),
                 Tenth(phase.Mean, separator), whole(phase.Least), whole(phase.Greatest),
                 Tenth(phase.Change, separator)},
                phase.Background ? QCoreApplication::translate("Protocol", "фон") : FromStd(phase.Comment)};
        if (comparison)
            row.Cells << Tenth(phase.ComparisonMean, separator) << Tenth(phase.Difference, separator);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

// "name.ilg · изменён 17.12.2026 16:20 · показаний: 40, УПП от -10 до 30", the
// name shortened in its middle should the whole not fit the width.
QString HeaderText(const ProtocolSource &source, const ChartInput &input, const QFontMetricsF &metrics, double width)
{
    const TPotentialSeries &series = input.Series;
    int count = 0;
    std::int32_t least = 0;
    std::int32_t greatest = 0;
    for (int step = 1; step <= MaxStep; ++step) {
        if (!series.HasValue(step))
            continue;
        const std::int32_t value = series.Values[step];
        least = count == 0 ? value : std::min(least, value);
        greatest = count == 0 ? value : std::max(greatest, value);
        ++count;
    }
    QString rest;
    if (source.Modified.isValid())
        rest += QCoreApplication::translate("Protocol", " · изменён ") + source.Modified.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    rest += QCoreApplication::translate("Protocol", " · показаний: %1").arg(count);
    if (count > 0)
        rest += QCoreApplication::translate("Protocol", ", УПП от %1 до %2").arg(FromStd(IntToText(least)), FromStd(IntToText(greatest)));
    if (input.Comparison)
        rest += QCoreApplication::translate("Protocol", " · сравнение: %1").arg(FromStd(input.Comparison->Name));
    const QString name = source.FileName.isEmpty() ? QCoreApplication::translate("Protocol", "без имени") : source.FileName;
    const double room = std::max(width - metrics.horizontalAdvance(rest), width / 4);
    return metrics.elidedText(name, Qt::ElideMiddle, room) + rest;
}

// Lays the protocol out page by page; run once to count the pages, then
// again with a painter to paint them.
class Layout {
public:
    Layout(QPagedPaintDevice &device, const ProtocolSource &source, const ChartInput &input)
        : m_device(device)
        , m_input(input)
        , m_mm(device.logicalDpiY() / 25.4)
        , m_area(ProtocolArea(device))
        , m_width(m_area.width())
        , m_height(m_area.height())
    {
        const QFont face = QtCanvas::ChartFont();
        m_body = face;
        m_body.setPointSizeF(10);
        m_bold = m_body;
        m_bold.setBold(true);
        m_small = face;
        m_small.setPointSizeF(9);
        m_header = HeaderText(source, input, QFontMetricsF(m_bold, &device), m_width);

        const QFontMetricsF body(m_body, &device);
        m_line = body.lineSpacing();
        m_gap = 3 * m_mm;
        m_pad = 0.8 * m_mm;
        m_footerTop = m_height - QFontMetricsF(m_small, &device).height();
        m_bottom = m_footerTop - 2 * m_mm;
        m_steps = Columns(StepsTable(input), {QStringLiteral("99"), QStringLiteral("9:54")});
        m_summary = Columns(SummaryTable(input), {});
    }

    // The number of pages, having painted them when there is a painter.
    int Run(QPainter *painter, int pages)
    {
        m_painter = painter;
        if (m_painter)
            m_painter->translate(m_area.topLeft());
        m_pages = pages;
        m_page = 1;
        m_table = &m_steps;
        StartPage();
        // The chart across the page's width, as the window draws it.
        const double chartHeight = m_width * SurfaceHeight / SurfaceWidth;
        if (m_painter)
            PaintChart(*m_painter, QRectF(0, m_y, m_width, chartHeight), m_input);
        m_y += chartHeight + 5 * m_mm;
        TableHeading();
        if (m_steps.Rows.empty())
            Text(m_body, 0, m_y + m_pad, QCoreApplication::translate("Protocol", "Нет ни показаний, ни комментариев."));
        for (const Row &row : m_steps.Rows)
            TableRow(row);

        // The summary after the table of steps, its title and note kept with
        // its heading and first row.
        m_table = &m_summary;
        m_y += 4 * m_mm;
        const QStringList note = Wrapped(QCoreApplication::translate("Protocol", "Фазы начинаются с шагов с комментарием, фон — шаги до первого "
                                            "комментария. Число — показаний в фазе. Среднее — по шагам с "
                                            "показанием, округлено до 0,1 "
                                            "(половины — от нуля); изменение и разница — разности округлённых "
                                            "средних."),
                                         m_small, m_width);
        const double smallLine = QFontMetricsF(m_small, &m_device).lineSpacing();
        if (m_y + m_line * 3 + smallLine * double(note.size()) + 3 * m_pad > m_bottom)
            NewPage();
        Text(m_bold, 0, m_y, QCoreApplication::translate("Protocol", "Сводка по фазам"));
        m_y += m_line;
        for (const QString &line : note) {
            Text(m_small, 0, m_y, line);
            m_y += smallLine;
        }
        m_y += m_pad;
        TableHeading();
        for (const Row &row : m_summary.Rows)
            TableRow(row);
        EndPage();
        return m_page;
    }

private:
    // A table with the place and width of each column: each as wide as its
    // heading or its widest cell (or the widest text given for it).
    struct Laid : Table {
        std::vector<double> X;
        std::vector<double> Width;
        double CommentX = 0;
        double CommentWidth = 0;
    };

    Laid Columns(Table table, const QStringList &widest) const
    {
        const QFontMetricsF body(m_body, &m_device);
        const QFontMetricsF bold(m_bold, &m_device);
        Laid laid;
        static_cast<Table &>(laid) = std::move(table);
        double x = 0;
        for (qsizetype c = 0; c + 1 < laid.Headings.size(); ++c) {
            double width = std::max(bold.horizontalAdvance(laid.Headings[c]), body.horizontalAdvance(widest.value(c)));
            for (const Row &row : laid.Rows)
                width = std::max(width, body.horizontalAdvance(row.Cells.value(c)));
            laid.X.push_back(x);
            laid.Width.push_back(width);
            x += width + m_gap;
        }
        laid.CommentX = x;
        laid.CommentWidth = std::max(m_width - x, m_width / 4);
        return laid;
    }

    QStringList Wrapped(const QString &text, const QFont &font, double width) const
    {
        QTextLayout layout(text, font, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        return lines;
    }

    void StartPage()
    {
        const QFontMetricsF bold(m_bold, &m_device);
        Text(m_bold, 0, 0, m_header);
        m_y = bold.height() + 1 * m_mm;
        Rule(m_y, 0.3);
        m_y += 3 * m_mm;
    }

    void EndPage()
    {
        if (!m_painter)
            return;
        const QString foot = QCoreApplication::translate("Protocol", "стр. %1 из %2").arg(m_page).arg(m_pages);
        Text(m_small, (m_width - QFontMetricsF(m_small, &m_device).horizontalAdvance(foot)) / 2, m_footerTop, foot);
    }

    void NewPage()
    {
        EndPage();
        if (m_painter)
            m_device.newPage();
        ++m_page;
        StartPage();
    }

    // A page that goes on with the table under its heading again.
    void NextPage()
    {
        NewPage();
        TableHeading();
    }

    void TableHeading()
    {
        const Laid &table = *m_table;
        const QFontMetricsF bold(m_bold, &m_device);
        for (qsizetype c = 0; c + 1 < table.Headings.size(); ++c) {
            const double x = table.X[std::size_t(c)];
            const double right = x + table.Width[std::size_t(c)] - bold.horizontalAdvance(table.Headings[c]);
            Text(m_bold, table.Left.value(c, false) ? x : right, m_y, table.Headings[c]);
        }
        Text(m_bold, table.CommentX, m_y, table.Headings.last());
        m_y += m_line + m_pad;
        Rule(m_y, 0.2);
    }

    // A row's first line holds its cells; the comment's lines follow on, and
    // a row that meets the page's foot goes on over the next page under its
    // first cell again.
    void TableRow(const Row &row)
    {
        QStringList lines = Wrapped(row.Comment, m_body, m_table->CommentWidth);
        if (lines.isEmpty())
            lines << QString();

        if (m_y + m_pad + m_line > m_bottom)
            NextPage();
        m_y += m_pad;
        Cells(row, true);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (m_y + m_line > m_bottom) {
                NextPage();
                m_y += m_pad;
                Cells(row, false);
            }
            Text(m_body, m_table->CommentX, m_y, lines[i]);
            m_y += m_line;
        }
        m_y += m_pad;
        Rule(m_y, 0.1);
    }

    void Cells(const Row &row, bool whole)
    {
        const Laid &table = *m_table;
        const QFontMetricsF body(m_body, &m_device);
        const qsizetype shown = whole ? std::min(row.Cells.size(), qsizetype(table.X.size())) : 1;
        for (qsizetype c = 0; c < shown; ++c) {
            const double x = table.X[std::size_t(c)];
            const QString &cell = row.Cells[c];
            const double right = x + table.Width[std::size_t(c)] - body.horizontalAdvance(cell);
            Text(m_body, table.Left.value(c, false) ? x : right, m_y, cell);
        }
    }

    // Text with its line's top at y.
    void Text(const QFont &font, double x, double y, const QString &text)
    {
        if (!m_painter || text.isEmpty())
            return;
        m_painter->setFont(font);
        m_painter->setPen(Qt::black);
        m_painter->drawText(QPointF(x, y + QFontMetricsF(font, &m_device).ascent()), text);
    }

    // A line across the page, its width in millimetres.
    void Rule(double y, double width)
    {
        if (!m_painter)
            return;
        m_painter->setPen(QPen(Qt::black, width * m_mm));
        m_painter->drawLine(QPointF(0, y), QPointF(m_width, y));
    }

    QPagedPaintDevice &m_device;
    const ChartInput &m_input;
    QString m_header;
    QFont m_body;
    QFont m_bold;
    QFont m_small;
    double m_mm;
    QRectF m_area;
    double m_width;
    double m_height;
    double m_line = 0;
    double m_gap = 0;
    double m_pad = 0;
    double m_footerTop = 0;
    double m_bottom = 0;
    Laid m_steps;
    Laid m_summary;
    const Laid *m_table = nullptr;

    QPainter *m_painter = nullptr;
    int m_pages = 0;
    int m_page = 1;
    double m_y = 0;
};

} // namespace

ProtocolSource ProtocolSourceOfFile(const QString &path)
{
    const QFileInfo file(path);
    return {file.fileName(), file.lastModified()};
}

QMarginsF ProtocolMargins(const QPageLayout &page)
{
    QPageLayout inMm = page;
    inMm.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = inMm.minimumMargins();
    return QMarginsF(std::max(MarginMm, least.left()), std::max(MarginMm, least.top()),
                     std::max(MarginMm, least.right()), std::max(MarginMm, least.bottom()));
}

bool PaintProtocol(QPagedPaintDevice &device, const ProtocolSource &source, const ChartInput &input)
{
    const TPotentialSeries whole = WholeExperiment(input.Series);
    // The layout keeps a reference: the input it draws lives as long as it does.
    const ChartInput wholeInput = input.Over(whole);
    Layout layout(device, source, wholeInput);
    const int pages = layout.Run(nullptr, 0);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    layout.Run(&painter, pages);
    return painter.end();
}

QPageLayout ProtocolPdfLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
}

QByteArray ProtocolPdfBytes(const ProtocolSource &source, const ChartInput &input)
{
    return ProtocolPdfBytes(source, input, ProtocolPdfLayout());
}

QByteArray ProtocolPdfBytes(const ProtocolSource &source, const ChartInput &input, const QPageLayout &layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(PdfDpi);
        pdf.setCreator(QStringLiteral("ILVOR"));
        pdf.setTitle(source.FileName.isEmpty() ? QCoreApplication::translate("Protocol", "без имени") : source.FileName);
        pdf.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), ProtocolMargins(layout),
                                      QPageLayout::Millimeter));
        painted = PaintProtocol(pdf, source, input);
    }
    buffer.close();
    if (!painted)
        bytes.clear();
    return bytes;
}
