// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QString>

#include <cstdint>

class TSeriesDocument;

// The series as a table, one row per step 1..MaxStep: the step, its time from
// the start, its reading (empty for none) and its comment. It reads the
// document and changes it only through its commands, holding nothing of the
// series itself; every change of the document reaches the views as the rows
// it touched, and the current step's row is shown bold.
class TReadingsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { StepColumn, TimeColumn, ReadingColumn, CommentColumn, ColumnCount };

    explicit TReadingsTableModel(TSeriesDocument &document, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A reading or comment cell's text, by the cells' rules: one entry in the
    // history, the current step staying; false, changing nothing, when the
    // text is refused (see Refusal).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    static int StepOf(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex IndexOfStep(int step, int column) const { return index(step - 1, column); }

    // Why the text would be refused in the cell, in the operator's words;
    // empty when it would be taken.
    QString Refusal(const QModelIndex &index, const QString &text) const;

    // Clears what the cells hold as one entry in the history: a reading cell
    // its reading, a comment cell its comment, a step or time cell the whole
    // step. False when nothing was there to clear.
    bool Clear(const QModelIndexList &cells);

    // The cells as tab-separated text, as a spreadsheet copies them: the
    // rectangle they span, row by row; whole rows after the header line.
    QString CopyText(const QModelIndexList &cells) const;

    // Pastes tab-separated text with its first cell at the cell given: one
    // column or more from the cell's column on, or, after a header line of
    // this table's (or of the spreadsheet CSV's) titles, the columns it names.
    // Step and time cells are the rows' own and are passed over. All or
    // nothing, as one entry in the history: the refusal's message, naming the
    // row and its text, or empty when pasted.
    QString Paste(const QModelIndex &at, const QString &text);

    // The column titles, which the header line of a copy holds.
    static QString ColumnTitle(int column);

private:
    void StepsChanged(int first, int last);
    void DocumentChanged();

    TSeriesDocument &m_document;
    // The row shown as the current step's, so that a move announces both.
    int m_markedStep;
};

// The reading a cell's text gives: the value field's rule (at most
// MaxTypedValueLength characters unless it is the text the step already
// shows, blanks removed, the program's integer conversion); an empty text
// makes the step one without a reading (NoValue). False when refused.
bool ReadingOfCell(const QString &text, const QString &shown, std::int32_t &value);

// The comment a cell's text gives: what the comment field keeps of it (no
// line break, nothing Windows-1251 lacks, at most MaxCommentLength
// characters), a line break inside standing as a blank.
QString CommentOfCell(const QString &text);
