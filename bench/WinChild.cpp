// SPDX-License-Identifier: GPL-3.0-or-later
#include "WinChild.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// A child that has neither reported nor ended by then is taken for hung: a
// window program under Wine spins, for one, when no display can be opened.
constexpr DWORD LimitMilliseconds = 60000;

// A handle closed with its owner.
class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle = nullptr)
        : m_handle(handle)
    {
    }
    OwnedHandle(const OwnedHandle &) = delete;
    OwnedHandle &operator=(const OwnedHandle &) = delete;
    ~OwnedHandle() { Close(); }

    HANDLE Get() const { return m_handle; }
    HANDLE *Put()
    {
        Close();
        return &m_handle;
    }
    void Close()
    {
        if (m_handle && m_handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_handle);
        m_handle = nullptr;
    }

private:
    HANDLE m_handle;
};

HANDLE OpenNullDevice(DWORD access)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return ::CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
}

// Starts the command with the given standard output; the thread handle is
// closed at once. The child inherits its standard handles, and only those:
// the parent makes no other handle inheritable, and runs one child at a time.
bool Start(std::wstring command, HANDLE output, PROCESS_INFORMATION &process)
{
    OwnedHandle input(OpenNullDevice(GENERIC_READ));
    OwnedHandle error(OpenNullDevice(GENERIC_WRITE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output;
    startup.hStdError = error.Get();
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &process))
        return false;
    ::CloseHandle(process.hThread);
    return true;
}

// Waits for the child's end, ending it when the limit passes first. Returns
// whether it ended by itself with status 0.
bool Finish(HANDLE process, DWORD limit)
{
    bool ended = ::WaitForSingleObject(process, limit) == WAIT_OBJECT_0;
    if (!ended) {
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, INFINITE);
    }
    DWORD status = 1;
    ended = ended && ::GetExitCodeProcess(process, &status) && status == 0;
    ::CloseHandle(process);
    return ended;
}

} // namespace

std::wstring OwnPath()
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (n == 0)
            return {};
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    return self;
}

std::wstring OwnFolder()
{
    const std::wstring self = OwnPath();
    return self.substr(0, self.find_last_of(L"\\/") + 1);
}

std::wstring CommandLine(const std::vector<std::wstring> &arguments)
{
    std::wstring line;
    for (const std::wstring &argument : arguments) {
        if (!line.empty())
            line += L' ';
        // Backslashes are literal except before a quote, where they double.
        line += L'"';
        std::size_t backslashes = 0;
        for (const wchar_t c : argument) {
            if (c == L'\\') {
                ++backslashes;
                continue;
            }
            line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, L'\\');
        line += L'"';
    }
    return line;
}

ChildTimes TimeToFirstReport(const std::wstring &command)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    OwnedHandle readEnd, writeEnd;
    if (!::CreatePipe(readEnd.Put(), writeEnd.Put(), &inherit, 0) ||
        !::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0))
        return {};

    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!Start(command, writeEnd.Get(), process))
        return {};
    // Only the child holds the write end now: the read fails once it ends.
    writeEnd.Close();

    // The read blocks; a child that hangs is ended from the side, which
    // breaks the pipe and so the read.
    HANDLE reported = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!reported) {
        Finish(process.hProcess, 0);
        return {};
    }
    std::thread watchdog([&] {
        if (::WaitForSingleObject(reported, LimitMilliseconds) == WAIT_TIMEOUT)
            ::TerminateProcess(process.hProcess, 1);
    });
    char byte = 0;
    DWORD read = 0;
    const bool gotReport = ::ReadFile(readEnd.Get(), &byte, 1, &read, nullptr) && read == 1;
    const auto end = Clock::now();
    ::SetEvent(reported);
    watchdog.join();
    ::CloseHandle(reported);
    // The child leaves at once after its report; waiting for it keeps two
    // samples from overlapping.
    const bool clean = Finish(process.hProcess, LimitMilliseconds);
    if (!gotReport || !clean)
        return {};
    return {std::chrono::duration<double>(end - start).count()};
}

ChildTimes TimeToExit(const std::wstring &command)
{
    OwnedHandle output(OpenNullDevice(GENERIC_WRITE));
    PROCESS_INFORMATION process{};
    const auto start = Clock::now();
    if (!Start(command, output.Get(), process))
        return {};
    const bool clean = Finish(process.hProcess, LimitMilliseconds);
    const auto end = Clock::now();
    if (!clean)
        return {};
    return {std::chrono::duration<double>(end - start).count()};
}

Spread SpreadOf(std::vector<double> samples)
{
    Spread spread;
    if (samples.empty())
        return spread;
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double fraction) {
        const double position = fraction * double(samples.size() - 1);
        const std::size_t below = std::size_t(position);
        const std::size_t above = std::min(below + 1, samples.size() - 1);
        return samples[below] + (position - double(below)) * (samples[above] - samples[below]);
    };
    spread.Median = at(0.5);
    spread.LowerQuartile = at(0.25);
    spread.UpperQuartile = at(0.75);
    spread.Least = samples.front();
    spread.Greatest = samples.back();
    return spread;
}

bool RunInterleaved(int pairs, const std::function<ChildTimes()> &program, const std::function<ChildTimes()> &baseline,
                    PairedRuns &runs)
{
    if (baseline().Failed() || program().Failed())
        return false;
    for (int i = 0; i < pairs; ++i) {
        ChildTimes programTimes, baselineTimes;
        if (i % 2 == 0) {
            baselineTimes = baseline();
            programTimes = program();
        } else {
            programTimes = program();
            baselineTimes = baseline();
        }
        if (programTimes.Failed() || baselineTimes.Failed())
            return false;
        runs.Program.push_back(programTimes);
        runs.Baseline.push_back(baselineTimes);
    }
    return true;
}

void PrintRatios(const char *title, const char *program, const char *baseline, const PairedRuns &runs)
{
    std::vector<double> programSeconds, baselineSeconds, ratios;
    for (std::size_t i = 0; i < runs.Program.size(); ++i) {
        programSeconds.push_back(runs.Program[i].Seconds);
        baselineSeconds.push_back(runs.Baseline[i].Seconds);
        ratios.push_back(runs.Program[i].Seconds / runs.Baseline[i].Seconds);
    }
    const Spread p = SpreadOf(programSeconds), b = SpreadOf(baselineSeconds), r = SpreadOf(ratios);
    std::printf("%s, %zu interleaved pairs:\n", title, runs.Program.size());
    std::printf("  %s: median %.0f ms (quartiles %.0f-%.0f)\n", program, p.Median * 1000, p.LowerQuartile * 1000,
                p.UpperQuartile * 1000);
    std::printf("  %s: median %.0f ms (quartiles %.0f-%.0f)\n", baseline, b.Median * 1000, b.LowerQuartile * 1000,
                b.UpperQuartile * 1000);
    std::printf("  ratio: median %.2f (quartiles %.2f-%.2f, range %.2f-%.2f); best against best %.2f\n", r.Median,
                r.LowerQuartile, r.UpperQuartile, r.Least, r.Greatest, p.Least / b.Least);
}
