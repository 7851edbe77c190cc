// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fresh child processes timed from their spawn, and the spread of the
// samples, for the benchmarks of the Windows build (run under Wine there).

#include <string>
#include <vector>

// The running program's path, and its folder with the trailing backslash.
std::wstring OwnPath();
std::wstring OwnFolder();

// The program's path followed by its arguments, each quoted as the C runtime
// and Qt split a command line.
std::wstring CommandLine(const std::vector<std::wstring> &arguments);

// Starts the command, its standard output a pipe and its standard input and
// error the null device, and returns the seconds from the spawn to the first
// byte the child writes to the pipe; then waits for the child's end. Negative
// when the child could not start, wrote nothing or took longer than the limit
// (it is ended then).
double SecondsToFirstReport(const std::wstring &command);

// Starts the command and returns the seconds from the spawn to its end;
// negative when it could not start, ended with a status other than 0 or took
// longer than the limit (it is ended then).
double SecondsToExit(const std::wstring &command);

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
