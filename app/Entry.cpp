// SPDX-License-Identifier: GPL-3.0-or-later
#include "Entry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

#include "CommandLine.h"
#include "Presentation.h"
#include "QtCanvas.h"
#include "Unit1.h"

namespace {

QStringList Arguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Standard error carries only the command's own messages; Qt's remarks about
// the session (no runtime folder, for one) would be mistaken for them.
void KeepSevereMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The export and the other command-line requests: no window, so no display.
int RunWithoutWindow(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepSevereMessages);
    // The PDF writer lays out its fonts in hash order: a seed of its own in
    // every process would give the same chart different bytes on every run.
    QHashSeed::setDeterministicGlobalSeed();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ilvor"));
    InstallChartFonts();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCommandLine(QGuiApplication::arguments(), out, err, isatty(STDERR_FILENO) == 1);
}

// The window, with the series file named on the command line opened in it.
int RunWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    // Parsed only now: the application takes out the arguments that are Qt's own.
    const CommandLineRequest request = ParseCommandLine(QApplication::arguments());
    if (request.Action != CommandLineRequest::Kind::Window) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunCommandLine(QApplication::arguments(), out, err, isatty(STDERR_FILENO) == 1);
    }
    InstallChartFonts();
    TForm1 form;
    form.show();
    // From the event loop, so that the boxes have a running program under them
    // and closing the window then ends it. Readings a crash left come back
    // first; a file then opened asks before it replaces them.
    const QString path = request.OpenPath;
    QMetaObject::invokeMethod(&form, [&form, path] {
        form.StartRecovery();
        if (!path.isEmpty())
            form.OpenFile(path);
    }, Qt::QueuedConnection);
    return app.exec();
}

} // namespace

int RunEntry(int argc, char *argv[])
{
    if (IsCommandLineRun(Arguments(argc, argv)))
        return RunWithoutWindow(argc, argv);
    return RunWindow(argc, argv);
}
