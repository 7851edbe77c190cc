// SPDX-License-Identifier: GPL-3.0-or-later
#include "Comparison.h"

#include <QCoreApplication>
#include <QFileDialog>

#include "ExportFile.h"
#include "FileDialogs.h"
#include "FileError.h"
#include "PhaseSummary.h"
#include "SystemErrorText.h"

// Keeps the series read from a second file and emits Changed when one is loaded or dropped.
// OpenDialog runs the caller's handler on acceptance, and LoadChosen takes its path from that same
// dialog, so it needs OpenDialog to have run first. ComparisonDescription puts both series' means
// into a sentence.
TComparison::TComparison(QWidget *window)
    : QObject(window)
    , m_window(window)
{
}

void TComparison::OpenDialog(const QString &folder, const std::function<void()> &confirmed)
{
    if (!m_dialog) {
        m_dialog = MakeFileDialog(m_window, "CompareDialog", QFileDialog::AcceptOpen);
        m_dialog->setWindowTitle(tr("Сравнить с"));
        // Connected only when the dialog is made: the handler of the first call stays, and those
        // passed later are not used.
        connect(m_dialog, &QDialog::accepted, this, confirmed);
    }
    m_dialog->setDirectory(folder);
    m_dialog->open();
}

void TComparison::LoadChosen()
{
    Load(m_dialog->selectedFiles().value(0));
}

void TComparison::Load(const QString &path)
{
    try {
        // When reading throws, the assignment never happens: the earlier comparison stays and
        // Changed is not emitted.
        m_series = ReadComparison(path);
    } catch (const FileError &error) {
        const QString where = error.line() > 0 ? tr("Файл сравнения: %1, строка %2").arg(ShownPath(path)).arg(error.line())
                                               : tr("Файл сравнения: %1").arg(ShownPath(path));
        throw FileError(error.message() + u'\n' + where);
    }
    emit Changed();
}

void TComparison::Remove()
{
    if (!m_series)
        return;
    m_series.reset();
    emit Changed();
}

QString ComparisonDescription(const ChartInput &input)
{
    const TPotentialSeries *comparison = input.ComparisonSeries();
    if (!comparison)
        return {};
    const QString name = QString::fromStdString(input.Comparison->Name);
    // Both means start at step 1, leaving step 0 out, and each runs to its own series' last
    // recorded step.
    const std::optional<Tenths> own = MeanOfSteps(input.Series, 1, LastRecordedStep(input.Series));
    const std::optional<Tenths> other = MeanOfSteps(*comparison, 1, LastRecordedStep(*comparison));
    const std::string &separator = input.DecimalSeparator;
    if (!own || !other) {
        return QCoreApplication::translate("Comparison", "Сравнение с %1, пунктирная линия; средних для сравнения нет.")
            .arg(name);
    }
    // The difference is own minus other: 12.5 against 13.0 gives minus 0.5.
    return QCoreApplication::translate("Comparison",
                                       "Сравнение с %1, пунктирная линия: среднее УПП %2 против %3, разница %4.")
        .arg(name, QString::fromStdString(TenthsText(*own, separator)),
             QString::fromStdString(TenthsText(*other, separator)),
             QString::fromStdString(TenthsText(*own - *other, separator)));
}
