#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

#include "CommandLine.h"
#include "ErrorBox.h"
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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ilvor"));
    InstallChartFonts();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCommandLine(QGuiApplication::arguments(), out, err);
}

int RunWindow(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(ApplicationTitle));
    InstallChartFonts();
    TForm1 form;
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (IsCommandLineRun(Arguments(argc, argv)))
        return RunWithoutWindow(argc, argv);
    return RunWindow(argc, argv);
}
