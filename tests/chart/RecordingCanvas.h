// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A canvas that draws nothing and keeps every call and setting in order, one
// line of text per call, so tests compare whole sequences and get readable diffs.

#include <QString>
#include <QStringList>

#include "Canvas.h"

class RecordingCanvas final : public ChartCanvas {
public:
    QStringList Calls;

    void SetPenColor(Rgb c) override { Add(QStringLiteral("pen color %1").arg(Text(c))); }
    void SetPenWidth(int width) override { Add(QStringLiteral("pen width %1").arg(width)); }
    void SetPenStyle(PenStyle style) override { Add(QStringLiteral("pen style %1").arg(Text(style))); }
    void SetBrushColor(Rgb c) override { Add(QStringLiteral("brush %1").arg(Text(c))); }
    void SetFontSize(int points) override { Add(QStringLiteral("font size %1").arg(points)); }
    void SetFontStyle(bool bold, bool underline) override
    {
        QStringList style;
        if (bold)
            style << QStringLiteral("bold");
        if (underline)
            style << QStringLiteral("underline");
        Add(QStringLiteral("font style %1").arg(style.isEmpty() ? QStringLiteral("plain") : style.join(u' ')));
    }
    void SetFontColor(Rgb c) override { Add(QStringLiteral("font color %1").arg(Text(c))); }

    void MoveTo(int x, int y) override { Add(QStringLiteral("move %1 %2").arg(x).arg(y)); }
    void LineTo(int x, int y) override { Add(QStringLiteral("line %1 %2").arg(x).arg(y)); }
    void Rectangle(int x1, int y1, int x2, int y2) override
    {
        Add(QStringLiteral("rect %1 %2 %3 %4").arg(x1).arg(y1).arg(x2).arg(y2));
    }
    void TextOut(int x, int y, std::string_view text) override
    {
        Add(QStringLiteral("text %1 %2 %3").arg(x).arg(y).arg(QString::fromUtf8(text.data(), qsizetype(text.size()))));
    }

    // The calls from the first one equal to from up to, not including, the next
    // one equal to to after it (to the end when to is empty or never comes).
    QStringList Between(const QString &from, const QString &to = {}) const
    {
        const qsizetype start = Calls.indexOf(from);
        if (start < 0)
            return {};
        const qsizetype end = to.isEmpty() ? -1 : Calls.indexOf(to, start + 1);
        return Calls.mid(start, end < 0 ? -1 : end - start);
    }

    // The calls that start with prefix, in order.
    QStringList Starting(const QString &prefix) const
    {
        QStringList found;
        for (const QString &call : Calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }

    static QString Text(Rgb c) { return QStringLiteral("%1,%2,%3").arg(c.R).arg(c.G).arg(c.B); }

private:
    void Add(const QString &call) { Calls << call; }

    static QString Text(PenStyle style)
    {
        switch (style) {
        case PenStyle::Solid:
            return QStringLiteral("solid");
        case PenStyle::Dot:
            return QStringLiteral("dot");
        case PenStyle::DashDotDot:
            return QStringLiteral("dashdotdot");
        case PenStyle::Dash:
            return QStringLiteral("dash");
        }
        return QStringLiteral("?");
    }
};
