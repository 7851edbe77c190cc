// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "PhaseSummary.h"

namespace {

// Turns short lists of steps into series, lets SummarisePhases divide them and compares each phase
// as a line of text. A table row holds the series, an optional comparison series and the expected
// lines. A commented step begins a phase, and the steps before the first comment form the
// background, printed as фон. Series builds the input, while Rows formats the result with Figure
// and Whole.
struct Step {
    int Number;
    std::optional<int> Value;
    const char *Comment = "";
};

// lastStep is independent of the list, so a listed step may lie past it, as step 6 does in a row
// that ends at 4. Steps not listed, or listed without a value, get no reading.
TPotentialSeries Series(const QList<Step> &steps, int lastStep)
{
    TPotentialSeries series;
    for (const Step &step : steps) {
        if (step.Value)
            series.Values[step.Number] = *step.Value;
        series.Comments[step.Number] = step.Comment;
    }
    series.LastStep = lastStep;
    series.CurrentStep = lastStep;
    return series;
}

// An absent figure prints as a dash, which keeps it apart from a real zero, printed as 0.0.
QString Figure(const std::optional<Tenths> &value)
{
    return value ? QString::fromStdString(TenthsText(*value, ".")) : QStringLiteral("-");
}

QString Whole(const std::optional<std::int32_t> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// "first-last comment|фон n mean least greatest change [comparison difference]"
QStringList Rows(const std::vector<PhaseSummaryRow> &rows, bool compared)
{
    QStringList text;
    for (const PhaseSummaryRow &row : rows) {
        QString line = QStringLiteral("%1-%2 %3 n%4 %5 %6 %7 %8")
                           .arg(row.FirstStep)
                           .arg(row.LastStep)
                           .arg(row.Background ? QStringLiteral("фон") : QString::fromStdString(row.Comment))
                           .arg(row.Readings)
                           .arg(Figure(row.Mean), Whole(row.Least), Whole(row.Greatest), Figure(row.Change));
        if (compared)
            line += QStringLiteral(" %1 %2").arg(Figure(row.ComparisonMean), Figure(row.Difference));
        text << line;
    }
    return text;
}

} // namespace

class PhaseSummaryTest : public QObject {
    Q_OBJECT

private slots:
    void summary_data();
    void summary();
};

void PhaseSummaryTest::summary_data()
{
    QTest::addColumn<TPotentialSeries>("series");
    QTest::addColumn<std::optional<TPotentialSeries>>("comparison");
    QTest::addColumn<QStringList>("rows");

    // Typed to match the column, because the table takes a value only of the column's exact type.
    const std::optional<TPotentialSeries> none;
    // 10 + 11 + 13 = 34 over three readings is 11.33, shown as 11.3.
    QTest::newRow("no comments: all background")
        << Series({{1, 10}, {2, 11}, {3, 13}}, 3) << none << QStringList{"1-3 фон n3 11.3 10 13 -"};
    QTest::newRow("fresh series") << Series({}, 1) << none << QStringList{"1-1 фон n0 - - - -"};
    // The change is measured against the background. Without one, even the second phase has none,
    // though both phases have a mean.
    QTest::newRow("comment at step 1: no background, no change")
        << Series({{1, 10, "глаза закрыты"}, {2, 20}, {3, 30, "открыты"}, {4, 41}}, 4) << none
        << QStringList{"1-2 глаза закрыты n2 15.0 10 20 -", "3-4 открыты n2 35.5 30 41 -"};
    // The change of B is 1.0 - 5.0 = -4.0, taken from the background and not from A, which would
    // give -7.0.
    QTest::newRow("adjacent comments")
        << Series({{1, 4}, {2, 6}, {3, 8, "A"}, {4, 10, "B"}, {5, -3}, {6, -4}}, 6) << none
        << QStringList{"1-2 фон n2 5.0 4 6 -", "3-3 A n1 8.0 8 8 3.0", "4-6 B n3 1.0 -4 10 -4.0"};
    // Steps without a reading are left out of the mean; a comment after the
    // last reading still begins a phase, up to itself.
    QTest::newRow("phases without readings")
        << Series({{1, 5}, {2, std::nullopt, "X"}, {4, 7, "Y"}, {6, std::nullopt, "конец"}}, 4) << none
        << QStringList{"1-1 фон n1 5.0 5 5 -", "2-3 X n0 - - - -", "4-5 Y n1 7.0 7 7 2.0", "6-6 конец n0 - - - -"};
    // 49 / 4 = 12.25 becomes 12.3, and -12.25 becomes -12.3. The change is the difference of the
    // rounded means, -24.6; the exact means would give -24.5.
    QTest::newRow("means of halves round away from zero")
        << Series({{1, 12}, {2, 12}, {3, 13}, {4, 12}, {5, -12, "минус"}, {6, -12}, {7, -13}, {8, -12}}, 8) << none
        << QStringList{"1-4 фон n4 12.3 12 13 -", "5-8 минус n4 -12.3 -13 -12 -24.6"};
    QTest::newRow("background without a reading: no change")
        << Series({{2, std::nullopt, "A"}, {3, 9}}, 3) << none
        << QStringList{"1-1 фон n0 - - - -", "2-3 A n1 9.0 9 9 -"};

    // The phases are the current series'; the comparison's steps past its
    // end have no reading, and its own later steps and comments count for nothing.
    QTest::newRow("comparison shorter")
        << Series({{1, 10}, {2, 10}, {3, 10, "A"}, {4, 10}}, 4) << std::optional(Series({{1, 4}}, 1))
        << QStringList{"1-2 фон n2 10.0 10 10 - 4.0 6.0", "3-4 A n2 10.0 10 10 0.0 - -"};
    // The comparison is averaged over the current series' phases: step 1 gives 0, a real reading
    // and so 0.0 rather than a dash, and step 2 gives 5, hence 20.0 - 5.0 = 15.0.
    QTest::newRow("comparison longer")
        << Series({{1, 10}, {2, 20, "B"}}, 2)
        << std::optional(Series({{1, 0, "другое"}, {2, 5}, {3, 7}, {4, 9, "ещё"}, {5, 11}}, 5))
        << QStringList{"1-1 фон n1 10.0 10 10 - 0.0 10.0", "2-2 B n1 20.0 20 20 10.0 5.0 15.0"};
}

void PhaseSummaryTest::summary()
{
    QFETCH(TPotentialSeries, series);
    QFETCH(std::optional<TPotentialSeries>, comparison);
    QFETCH(QStringList, rows);

    // A null pointer stands for no comparison. The flag for Rows comes from the same optional, so
    // the two extra columns are printed exactly when a comparison was passed.
    QCOMPARE(Rows(SummarisePhases(series, comparison ? &*comparison : nullptr), comparison.has_value()), rows);
}

QTEST_APPLESS_MAIN(PhaseSummaryTest)
#include "test_phasesummary.moc"
