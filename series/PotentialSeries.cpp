// SPDX-License-Identifier: GPL-3.0-or-later
#include "PotentialSeries.h"

#include "IntText.h"

#include <algorithm>

// Keeps readings and comments by step, numbered from 1, with a current step for entry and a last
// step that entry extends. NoValue marks a step without a reading, so zero remains a real reading.
// The free functions turn typed text into values and steps into times.
TPotentialSeries::TPotentialSeries()
{
    Values.fill(NoValue);
}

void TPotentialSeries::Clear()
{
    // CurrentStep is left where it was.
    LastStep = 1;
    Values.fill(NoValue);
    for (auto &comment : Comments)
        comment.clear();
}

void TPotentialSeries::Store(std::int32_t value, std::string_view comment)
{
    Values[CurrentStep] = value;
    Comments[CurrentStep] = comment;
    // At MaxStep the position stays put, so another Store overwrites that step.
    if (CurrentStep < MaxStep)
        ++CurrentStep;
    if (LastStep < CurrentStep)
        LastStep = CurrentStep;
}

bool TPotentialSeries::StoreEntry(std::string_view valueText, std::string_view commentText)
{
    const auto value = ParseValueText(valueText);
    // Text that does not parse leaves the series and the current step untouched.
    if (!value)
        return false;
    Store(*value, commentText);
    return true;
}

void TPotentialSeries::MoveToStep(std::int32_t step, bool fixed)
{
    CurrentStep = std::clamp(step, 1, MaxStep);
    // When fixed, moving past the last step does not extend the series.
    if (!fixed && CurrentStep > LastStep)
        LastStep = CurrentStep;
}

TStepTexts TPotentialSeries::TextsOf(std::int32_t step) const
{
    TStepTexts texts;
    texts.Comment = Comments[step];
    // A missing reading shows as "0", just like a real zero.
    texts.Value = HasValue(step) ? IntToText(Values[step]) : "0";
    texts.Step = IntToText(step);
    return texts;
}

std::int32_t TPotentialSeries::LastReadingStep() const
{
    for (int step = MaxStep; step > 1; --step) {
        if (HasValue(step))
            return step;
    }
    // Also the answer when there are no readings at all.
    return 1;
}

std::string StepTimeText(std::int32_t step, std::int32_t stepSeconds)
{
    // Widened before multiplying to avoid 32-bit overflow; step 7 at 35 seconds is 245, shown as
    // "4:05".
    const std::int64_t seconds = std::int64_t{step} * stepSeconds;
    std::string text = IntToText(seconds / 60) + ':';
    if (seconds % 60 < 10)
        text += '0';
    return text + IntToText(seconds % 60);
}

std::optional<std::int32_t> ParseValueText(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        // Drops spaces anywhere, so "1 000" reads as 1000.
        if (c != ' ')
            compact.push_back(c);
    }
    return TextToInt(compact);
}

int LastRecordedStep(const TPotentialSeries &series)
{
    const int lastStep = std::clamp<int>(series.LastStep, 1, MaxStep);
    // Searches only above LastStep: with LastStep 5 and a comment at 8 the result is 8, otherwise
    // 5 stands even if that step is empty.
    for (int step = MaxStep; step > lastStep; --step) {
        if (series.HasValue(step) || !series.Comments[step].empty())
            return step;
    }
    return lastStep;
}
