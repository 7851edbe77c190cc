// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

#include "ChartInput.h"

class QFileDialog;
class QWidget;

// The series the window's chart is compared with: read from a series file
// once and kept as read, whatever happens to the file afterwards. It is
// nobody's document: nothing of it is saved, undone or recovered, and it
// stays across New and Open until removed.
class TComparison : public QObject {
    Q_OBJECT

public:
    // The open dialog is the window's child, made at its first use.
    explicit TComparison(QWidget *window);

    // None while nothing is compared.
    std::shared_ptr<const ChartComparison> Series() const { return m_series; }

    // The series file dialog, in the folder given; confirmed runs once the
    // operator has chosen a file, and should call LoadChosen.
    void OpenDialog(const QString &folder, const std::function<void()> &confirmed);
    void LoadChosen();
    // Reads the file as the comparison. Throws FileError naming the file, on a
    // line of its own under the reader's message, and keeps the comparison
    // there was.
    void Load(const QString &path);
    void Remove();

signals:
    void Changed();

private:
    QWidget *m_window;
    QFileDialog *m_dialog = nullptr;
    std::shared_ptr<const ChartComparison> m_series;
};

// In words, for the chart's accessible description: which file the chart is
// compared with and how the two differ (the difference of their means);
// empty without a comparison.
QString ComparisonDescription(const ChartInput &input);
