// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Tab-separated text as spreadsheets put it on the clipboard: fields between
// tabs, rows ended by LF or CR LF (a last row may lack its end), and a field
// that holds a tab, a line break or a quote written in double quotes with its
// quotes doubled.

// The rows of the text; a field opened by a quote runs to the quote that
// closes it, tabs and line breaks inside included.
QList<QStringList> ParseTabText(const QString &text);

// The rows as text, each ended by the system's line end, fields quoted where
// they must be.
QString TabText(const QList<QStringList> &rows);
