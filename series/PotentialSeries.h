// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Marker of a step without a reading. A reading of exactly this value (possible
// only from a file) is indistinguishable from no reading.
inline constexpr std::int32_t NoValue = 101010;
inline constexpr int MaxStep = 99;
// The most characters the operator types for a reading: the value field's and
// the readings table's limit. A stored reading of any length is shown whole.
inline constexpr int MaxTypedValueLength = 3;

// What the window shows for a step after moving to it.
struct TStepTexts {
    std::string Comment;
    std::string Value;
    std::string Step;
};

// The whole data of an experiment: one reading and one comment per step 1..99
// (slot 0 is reset with the others and otherwise unused). Comments are UTF-8.
struct TPotentialSeries {
    std::array<std::int32_t, MaxStep + 1> Values;
    std::array<std::string, MaxStep + 1> Comments;
    std::int32_t CurrentStep = 1;
    std::int32_t LastStep = 1;
    std::int32_t StepSeconds = 6;

    TPotentialSeries();

    void Clear();

    // The entry rule: stores the reading and comment at CurrentStep and
    // advances to the next step, which LastStep reaches at least; at MaxStep it
    // stays there, so that the next entry overwrites it.
    void Store(std::int32_t value, std::string_view comment);

    // Store for the typed value text. When the text does not convert, nothing
    // changes and it returns false: the reading being corrected stays as it
    // was, so a typo never destroys a reading.
    bool StoreEntry(std::string_view valueText, std::string_view commentText);

    // The step is the slider position; anything outside 1..MaxStep is clamped.
    // Unless fixed, LastStep reaches it at least.
    void MoveToStep(std::int32_t step, bool fixed);

    // What the window shows for a step 1..MaxStep, without moving to it.
    TStepTexts TextsOf(std::int32_t step) const;

    bool HasValue(int step) const { return Values[step] != NoValue; }

    // The last step as reading the series' file gives it: the highest step
    // with a reading, else 1.
    std::int32_t LastReadingStep() const;
};

// The time of a step from the start as minutes and seconds: step 2 is "0:12".
std::string StepTimeText(std::int32_t step, std::int32_t stepSeconds);

// Removes every space, then applies the program's integer conversion.
std::optional<std::int32_t> ParseValueText(std::string_view text);

// The last step an experiment spans: the highest step that holds a reading or
// a comment, and LastStep at least (within 1..MaxStep).
int LastRecordedStep(const TPotentialSeries &series);
