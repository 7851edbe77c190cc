// SPDX-License-Identifier: GPL-3.0-or-later
#include "Entry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QSessionManager>
#include <QTextStream>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
#endif

#include "CommandLine.h"
#include "EndSignals.h"
#include "FileIdentity.h"
#include "FilePath.h"
#include "ForegroundRequest.h"
#include "InterfaceLanguage.h"
#include "Presentation.h"
#include "SecondaryWindow.h"
#include "StandardStream.h"
#include "Unit1.h"
#include "WindowChannel.h"

namespace {

// The arguments as the system gave them, Qt's own options among them, read
// before any application object: a file name that is not UTF-8 still names
// its file (Qt's own list replaces such bytes).
QStringList Arguments(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // argv is in the ANSI code page, which has no letter for many a name:
    // the wide command line has them all.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QStringList arguments;
    int count = 0;
    if (wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        ::LocalFree(wide);
    }
    return arguments;
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << PathFromNative(QByteArray(argv[i]));
    return arguments;
#endif
}

bool StandardErrorIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

// Standard error carries only the command's own messages; Qt's remarks about
// the session (no runtime folder, for one) would be mistaken for them.
void KeepSevereMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The program's texts and Qt's own in the operator's language, for the
// command line: its texts are made again once they can be translated.
CommandLineRequest InOperatorsLanguage(const QStringList &arguments)
{
    const InterfaceLanguage language = ChosenInterfaceLanguage();
    InstallProgramTranslation(language);
    InstallToolkitTranslation(language);
    return ParseCommandLine(arguments);
}

// The export and the other command-line requests: no window, so no display.
int RunWithoutWindow(const QStringList &arguments, int argc, char *argv[])
{
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // On Windows the system's own platform needs no display and draws the
    // chart's text with the faces the window has; offscreen knows none.
    qInstallMessageHandler(KeepSevereMessages);
    // The PDF writer lays out its fonts in hash order: a seed of its own in
    // every process would give the same chart different bytes on every run.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ilvor"));
    const CommandLineRequest request = InOperatorsLanguage(arguments);
    StandardStream output(StandardStream::Channel::Output);
    StandardStream error(StandardStream::Channel::Error);
    output.open(QIODevice::WriteOnly);
    error.open(QIODevice::WriteOnly);
    QTextStream out(&output);
    QTextStream err(&error);
    return RunCommandLine(request, out, err, StandardErrorIsTerminal());
}

// A command line that cannot be run, told before anything needs a display.
int ReportCommandLineError(const QStringList &arguments, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const CommandLineRequest request = InOperatorsLanguage(arguments);
    WriteErrorLine(ErrorBoxText(request.Text));
    return 1;
}

// While the application connects to the display, Qt's fatal message about a
// missing or unreachable one would end the program with an abort and a core
// dump: one line of our own and status 1 instead.
void ReportNoDesktop(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        KeepSevereMessages(type, context, message);
        return;
    }
    WriteErrorLine(QCoreApplication::translate(
        "Entry", "ilvor: окну нужен сеанс рабочего стола, а открыть дисплей здесь нельзя; "
                 "ilvor --export OUT FILE.ilg запишет график и без него"));
    std::_Exit(1);
}

// A message of the window's that no box may show, the program ending.
void ReportOnStandardError(const QString &message)
{
    if (message.isEmpty())
        return;
    WriteErrorLine(ErrorBoxText(message));
}

// Where the window stands, for a later start to set its own off from it.
WindowFrame StandingFrame(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return {NormalPlace(window).topLeft(), handle ? handle->frameMargins() : QMargins()};
}

// The window, with the series file named on the command line, if any, opened in it.
int RunWindow(const QString &path, int argc, char *argv[])
{
    // As for the command line: the window's PDFs, the chart's and the
    // protocol's, are then the command line's very bytes.
    QHashSeed::setDeterministicGlobalSeed();
    const QtMessageHandler previous = qInstallMessageHandler(ReportNoDesktop);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // Before the window, whose texts are translated as it is made; Qt's own
    // wait for the first of its dialogs.
    const InterfaceLanguage language = ChosenInterfaceLanguage();
    InstallProgramTranslation(language);
    // A file that a running window shows already: that window comes to the
    // front, and this start ends without a window of its own.
    if (const std::optional<RunningWindow> shown = path.isEmpty() ? std::nullopt : RunningWindowShowing(path)) {
        BringForward(*shown);
        return 0;
    }
    TForm1 form;
    // The session ends without a question: a box that is up is abandoned,
    // whatever is unsaved stays in the recovery file for the next start, and
    // the program ends by the signal it got.
    EndSignalNotifier endSignals;
    QObject::connect(&endSignals, &EndSignalNotifier::Received, &form, [&form](int signal) {
        ReportOnStandardError(form.LeaveUnsaved());
        EndBySignal(signal);
    });
    // Asked to save at a logout, which may yet be cancelled: the recovery file
    // is brought up to date and the window stays as it is.
    // Qt 6.4 itself only emits the request: it closes no window, so the
    // unsaved-changes question never comes up then.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager &) { ReportOnStandardError(form.KeepUnsaved()); }, Qt::DirectConnection);
    QString error;
    if (!endSignals.Install(&error))
        ReportOnStandardError(error);
    form.ShowWhereLeft();
    // Later starts are answered once the window is on the screen; the file it
    // shows is the one in its title, which follows Open and Save.
    TWindowChannel channel;
    QObject::connect(&form, &TForm1::ChartShown, &channel, [&form, &channel] {
        QString failure;
        const bool listening = channel.Listen(
            form.winId(), [&form](const QString &path) { return SameFile(path, form.windowFilePath()); },
            [&form] { ComeForwardAsAsked(&form); }, &failure);
        // Without it the window works on; a later start opens a window of its own.
        if (!listening)
            qWarning("%s", qUtf8Printable(failure));
        channel.TellPlace([&form] { return StandingFrame(&form); });
    }, Qt::SingleShotConnection);
    // From the event loop, so that the boxes have a running program under them
    // and closing the window then ends it. Readings a crash left come back
    // first; a file then opened asks before it replaces them. Qt's own texts
    // appear only in its dialogs and boxes, none of which comes before this.
    const auto start = [&form, path, language] {
        InstallToolkitTranslation(language);
        form.StartRecovery();
        if (!path.isEmpty())
            form.OpenFile(path);
    };
    if (path.isEmpty()) {
        // The empty chart needs none of it: the folder's scan and the lock,
        // written through to the disk, wait until the operator sees the window.
        QObject::connect(&form, &TForm1::ChartShown, &form, start,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    } else {
        QMetaObject::invokeMethod(&form, start, Qt::QueuedConnection);
    }
    return app.exec();
}

// What the command line asks for, from the program's start to its end.
int Run(const QStringList &arguments, const CommandLineRequest &request, int argc, char *argv[])
{
    using Kind = CommandLineRequest::Kind;
    if (request.Action == Kind::Error)
        return ReportCommandLineError(arguments, argc, argv);
    const bool commandLine = request.Action != Kind::Window;
    // Held from before any thread starts, so that every thread holds them
    // too: what the command line began is finished (a batch stops early and
    // says so), and only then does a signal that came meanwhile end it.
    if (commandLine)
        HoldEndSignals();
    // A write beyond the file size limit then fails with EFBIG and is reported
    // like a full disk, instead of the signal ending the program and taking
    // the unsaved series with it.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    int status = 1;
    try {
        status = commandLine ? RunWithoutWindow(arguments, argc, argv) : RunWindow(request.OpenPath, argc, argv);
    } catch (const std::exception &error) {
        // The handlers report their own; this is what escaped start-up or shut-down.
        WriteErrorLine(FailureText(error));
    }
    if (commandLine) {
        std::fflush(stdout);
        std::fflush(stderr);
        ReleaseEndSignals();
    }
    return status;
}

} // namespace

int RunEntry(int argc, char *argv[])
{
    const QStringList arguments = Arguments(argc, argv);
    return Run(arguments, ParseCommandLine(arguments), argc, argv);
}

#ifdef Q_OS_WIN

namespace {

// The command line after its first argument, as the wide command line has it.
std::wstring ArgumentsAfterProgram()
{
    const wchar_t *line = ::GetCommandLineW();
    // The program's name ends at its closing quote, or at the first blank.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

// The window program beside this one, with the same arguments; not waited for.
int StartWindowProgram()
{
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()));
        if (n == 0)
            return 1;
        if (n < self.size()) {
            self.resize(n);
            break;
        }
        self.resize(self.size() * 2);
    }
    const std::wstring program = self.substr(0, self.find_last_of(L"\\/") + 1) + L"ilvor.exe";
    std::wstring command = L"\"" + program + L"\" " + ArgumentsAfterProgram();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process)) {
        WriteErrorLine(QCoreApplication::translate("Entry", "ilvor: не удалось запустить %1: ошибка %2")
                           .arg(QString::fromStdWString(program))
                           .arg(::GetLastError()));
        return 1;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return 0;
}

} // namespace

int RunConsoleEntry(int argc, char *argv[])
{
    const QStringList arguments = Arguments(argc, argv);
    const CommandLineRequest request = ParseCommandLine(arguments);
    if (request.Action == CommandLineRequest::Kind::Window)
        return StartWindowProgram();
    // The messages are UTF-8, file names in any script among them.
    const UINT codePage = ::GetConsoleOutputCP();
    if (codePage != 0)
        ::SetConsoleOutputCP(CP_UTF8);
    const int status = Run(arguments, request, argc, argv);
    if (codePage != 0)
        ::SetConsoleOutputCP(codePage);
    return status;
}

#endif
