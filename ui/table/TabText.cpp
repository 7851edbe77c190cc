// SPDX-License-Identifier: GPL-3.0-or-later
#include "TabText.h"

namespace {

// Converts between clipboard text and rows of fields. ParseTabText walks the text once, gathering
// characters into a field and fields into a row; TabText writes the reverse, quoting the fields
// that walk would otherwise split or misread. A quote is special only at a field's start, so 5"6
// is written and read bare.
bool NeedsQuotes(const QString &field)
{
    return field.contains(u'\t') || field.contains(u'\n') || field.contains(u'\r') || field.startsWith(u'"');
}

} // namespace

QList<QStringList> ParseTabText(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Set after a quoted field closes, even an empty one, so a last row holding only "" is kept.
    bool fieldStarted = false;
    qsizetype i = 0;
    const qsizetype size = text.size();
    const auto endRow = [&] {
        row << field;
        rows << row;
        row.clear();
        field.clear();
        fieldStarted = false;
    };
    while (i < size) {
        const QChar c = text[i];
        if (!fieldStarted && field.isEmpty() && c == u'"') {
            // Quoted: up to the quote not doubled; what follows it up to the
            // next tab or line end is kept as it stands.
            ++i;
            // A quote that is never closed takes in the rest of the text.
            while (i < size) {
                if (text[i] == u'"') {
                    if (i + 1 < size && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            fieldStarted = true;
            continue;
        }
        if (c == u'\t') {
            row << field;
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF is consumed as one end; taken apart it would add an empty row.
            i += c == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? 2 : 1;
            endRow();
        } else {
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    // Takes a last row lacking its line end; after a final line end nothing is pending, so no
    // extra row appears.
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        endRow();
    return rows;
}

QString TabText(const QList<QStringList> &rows)
{
#ifdef Q_OS_WIN
    const QString lineEnd = QStringLiteral("\r\n");
#else
    const QString lineEnd = QStringLiteral("\n");
#endif
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += u'\t';
            const QString &field = row[i];
            if (NeedsQuotes(field))
                text += u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
            else
                text += field;
        }
        text += lineEnd;
    }
    return text;
}
