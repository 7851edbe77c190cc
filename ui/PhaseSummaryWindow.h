// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include "ChartInput.h"

class QLabel;
class QTableWidget;

// The phase summary of the window's series in a window of its own: one row a
// phase, with the comparison's means and the difference while one is shown.
// Escape closes it; it is kept for the next showing.
class TPhaseSummaryWindow : public QWidget {
    Q_OBJECT

public:
    explicit TPhaseSummaryWindow(QWidget *mainWindow);

    // The summary of the input anew.
    void Show(const ChartInput &input);

private:
    QTableWidget *m_table;
    QLabel *m_note;
};
