// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fresh child processes timed from their spawn, and the spread of the
// samples, for the benchmarks of the Windows build (run under Wine there).

#include <functional>
#include <string>
#include <vector>

// The running program's path, and its folder with the trailing backslash.
std::wstring OwnPath();
std::wstring OwnFolder();

// The program's path followed by its arguments, each quoted as the C runtime
// and Qt split a command line.
std::wstring CommandLine(const std::vector<std::wstring> &arguments);

// A child's run: the wall-clock seconds measured, negative when it failed.
// (Wine's GetProcessTimes for another process gives the caller's own times,
// so a child's processor time cannot be had from its parent there.)
struct ChildTimes {
    double Seconds = -1;

    bool Failed() const { return Seconds < 0; }
};

// Starts the command, its standard output a pipe and its standard input and
// error the null device, and measures the seconds from the spawn to the first
// byte the child writes to the pipe; then waits for the child's end. Fails
// when the child could not start, wrote nothing, did not end with status 0 or
// took longer than the limit (it is ended then).
ChildTimes TimeToFirstReport(const std::wstring &command);

// Starts the command and measures the seconds from the spawn to its end;
// fails when it could not start, ended with a status other than 0 or took
// longer than the limit (it is ended then).
ChildTimes TimeToExit(const std::wstring &command);

struct Spread {
    double Median = 0;
    double LowerQuartile = 0;
    double UpperQuartile = 0;
    double Least = 0;
    double Greatest = 0;
};

// The median, the quartiles (linear between the order statistics) and the
// extremes of the samples; all zero for none.
Spread SpreadOf(std::vector<double> samples);

// A benchmark's samples: the program's runs and the baseline's, pair by pair.
struct PairedRuns {
    std::vector<ChildTimes> Program;
    std::vector<ChildTimes> Baseline;
};

// One untimed run of each (the file cache warmed for both), then the two
// alternately, one pair at a time and in turns which goes first, so that both
// see the same load on the machine. False as soon as a run fails.
bool RunInterleaved(int pairs, const std::function<ChildTimes()> &program, const std::function<ChildTimes()> &baseline,
                    PairedRuns &runs);

// Prints the medians and quartiles of both, and the spread of the pairs'
// ratios. A slow spell of the machine lasts longer than a pair, and mostly
// cancels in its ratio.
void PrintRatios(const char *title, const char *program, const char *baseline, const PairedRuns &runs);
