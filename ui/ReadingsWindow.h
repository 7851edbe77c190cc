// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QTableView;
class TReadingsTableModel;
class TSeriesDocument;

// "Таблица показаний": every step of the series at once, beside the main
// window, edited, cleared, copied and pasted like a spreadsheet's column. The
// row chosen is the document's current step, as a move of the slider makes
// it; edits leave the current step where it is. It follows the document
// whatever changes it. Closing it only hides it; Escape closes it.
class TReadingsWindow : public QWidget {
    Q_OBJECT

public:
    // The history's commands, shared with the main window, work here too.
    TReadingsWindow(TSeriesDocument &document, const QList<QAction *> &historyActions, QWidget *parent);
    ~TReadingsWindow() override;

    // Shows the window where it was left in this run or the last one, else
    // beside the main window, wholly on the screen; or brings it to the front.
    void ShowWindow();

    // Where the window stands now, for the next start.
    void KeepPlacement();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void ShowCurrentStep();
    void RowChosen(const QModelIndex &current);
    void ClearCells();
    void CopyCells();
    void PasteCells();
    // The reason an edit or a paste was refused, at the cell and in words a
    // screen reader speaks; empty takes the last one away.
    void ShowRefusal(const QModelIndex &cell, const QString &reason);

    TSeriesDocument &m_document;
    TReadingsTableModel *m_model;
    QTableView *m_view;
    QLabel *m_message;
    bool m_placed = false;
};
