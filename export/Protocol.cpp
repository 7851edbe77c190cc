// SPDX-License-Identifier: GPL-3.0-or-later
#include "Protocol.h"

#include <QCoreApplication>
#include <QBuffer>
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
// step that holds a reading, whichever step the window shows.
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
    whole.LastStep = std::max<int>(whole.LastStep, last);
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

// One row of the table: a step that holds a reading or a comment.
struct Row {
    int Step;
    QString Time;
    QString Value;
    QString Comment;
};

QString FromStd(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::vector<Row> TableRows(const TPotentialSeries &series)
{
    std::vector<Row> rows;
    for (int step = 1; step <= MaxStep; ++step) {
        const std::string &comment = series.Comments[step];
        if (!series.HasValue(step) && comment.empty())
            continue;
        rows.push_back({step, FromStd(StepTimeText(step, series.StepSeconds)),
                        series.HasValue(step) ? FromStd(IntToText(series.Values[step])) : QString(),
                        FromStd(comment)});
    }
    return rows;
}

// "name.ilg · изменён 17.12.2026 16:20 · показаний: 40, УПП от -10 до 30", the
// name shortened in its middle should the whole not fit the width.
QString HeaderText(const ProtocolSource &source, const TPotentialSeries &series, const QFontMetricsF &metrics,
                   double width)
{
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
        , m_rows(TableRows(input.Series))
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
        m_header = HeaderText(source, input.Series, QFontMetricsF(m_bold, &device), m_width);

        const QFontMetricsF body(m_body, &device);
        const QFontMetricsF bold(m_bold, &device);
        m_line = body.lineSpacing();
        m_gap = 3 * m_mm;
        m_pad = 0.8 * m_mm;
        // Each column as wide as its heading or its widest cell.
        m_stepWidth = std::max(bold.horizontalAdvance(Heading(0)), body.horizontalAdvance(QStringLiteral("99")));
        m_timeWidth = std::max(bold.horizontalAdvance(Heading(1)), body.horizontalAdvance(QStringLiteral("9:54")));
        m_valueWidth = bold.horizontalAdvance(Heading(2));
        for (const Row &row : m_rows)
            m_valueWidth = std::max(m_valueWidth, body.horizontalAdvance(row.Value));
        m_commentX = m_stepWidth + m_timeWidth + m_valueWidth + 3 * m_gap;
        m_commentWidth = std::max(m_width - m_commentX, m_width / 4);
        m_footerTop = m_height - QFontMetricsF(m_small, &device).height();
        m_bottom = m_footerTop - 2 * m_mm;
    }

    // The number of pages, having painted them when there is a painter.
    int Run(QPainter *painter, int pages)
    {
        m_painter = painter;
        if (m_painter)
            m_painter->translate(m_area.topLeft());
        m_pages = pages;
        m_page = 1;
        StartPage();
        // The chart across the page's width, as the window draws it.
        const double chartHeight = m_width * SurfaceHeight / SurfaceWidth;
        if (m_painter)
            PaintChart(*m_painter, QRectF(0, m_y, m_width, chartHeight), m_input);
        m_y += chartHeight + 5 * m_mm;
        TableHeading();
        if (m_rows.empty())
            Text(m_body, 0, m_y + m_pad, QCoreApplication::translate("Protocol", "Нет ни показаний, ни комментариев."));
        for (const Row &row : m_rows)
            TableRow(row);
        EndPage();
        return m_page;
    }

private:
    static QString Heading(int column)
    {
        static const char *const headings[] = {QT_TRANSLATE_NOOP("Protocol", "Шаг"), QT_TRANSLATE_NOOP("Protocol", "Время"),
                                               QT_TRANSLATE_NOOP("Protocol", "УПП"),
                                               QT_TRANSLATE_NOOP("Protocol", "Комментарий")};
        return QCoreApplication::translate("Protocol", headings[column]);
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

    void NextPage()
    {
        EndPage();
        if (m_painter)
            m_device.newPage();
        ++m_page;
        StartPage();
        TableHeading();
    }

    void TableHeading()
    {
        const double right = m_stepWidth;
        Text(m_bold, right - QFontMetricsF(m_bold, &m_device).horizontalAdvance(Heading(0)), m_y, Heading(0));
        Text(m_bold, m_stepWidth + m_gap, m_y, Heading(1));
        const double valueRight = m_commentX - m_gap;
        Text(m_bold, valueRight - QFontMetricsF(m_bold, &m_device).horizontalAdvance(Heading(2)), m_y,
             Heading(2));
        Text(m_bold, m_commentX, m_y, Heading(3));
        m_y += m_line + m_pad;
        Rule(m_y, 0.2);
    }

    // A row's first line holds the step, the time and the reading; the
    // comment's lines follow on, and a row that meets the page's foot goes
    // on over the next page under the step's number again.
    void TableRow(const Row &row)
    {
        QTextLayout layout(row.Comment, m_body, &m_device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_commentWidth);
            lines << row.Comment.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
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
            Text(m_body, m_commentX, m_y, lines[i]);
            m_y += m_line;
        }
        m_y += m_pad;
        Rule(m_y, 0.1);
    }

    void Cells(const Row &row, bool whole)
    {
        const QFontMetricsF body(m_body, &m_device);
        const QString step = QString::number(row.Step);
        Text(m_body, m_stepWidth - body.horizontalAdvance(step), m_y, step);
        if (!whole)
            return;
        Text(m_body, m_stepWidth + m_gap, m_y, row.Time);
        Text(m_body, m_commentX - m_gap - body.horizontalAdvance(row.Value), m_y, row.Value);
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
    std::vector<Row> m_rows;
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
    double m_stepWidth = 0;
    double m_timeWidth = 0;
    double m_valueWidth = 0;
    double m_commentX = 0;
    double m_commentWidth = 0;
    double m_footerTop = 0;
    double m_bottom = 0;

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
