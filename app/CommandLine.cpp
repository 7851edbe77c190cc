// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include "ChartExport.h"
#include "Presentation.h"
#include "SeriesFile.h"

namespace {

struct Parser {
    QCommandLineParser Line;
    QCommandLineOption Help = Line.addHelpOption();
    QCommandLineOption Version = Line.addVersionOption();
    QCommandLineOption Export{QStringLiteral("export"),
                              QStringLiteral("Write the chart to <out>: PNG (801 x 395 pixels), SVG or PDF, "
                                             "by the extension; or the series as CSV to a .csv file."),
                              QStringLiteral("out")};
    QCommandLineOption Step{QStringLiteral("step"),
                            QStringLiteral("Show step <n> (1 to 99) as the slider would, instead of the "
                                           "last step."),
                            QStringLiteral("n")};
    QCommandLineOption Fixed{QStringLiteral("fixed"), QStringLiteral("Fix the time scale at the last step, as the check box "
                                                       "\"Зафиксировать График\" does.")};

    Parser()
    {
        // Qt's own options are single-dash words ("-reverse"): read as letters,
        // they would hide our -v and -h.
        Line.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Line.setApplicationDescription(
            QStringLiteral("Opens the series file in the window; with --export, writes its chart as the "
                           "window draws it, or its readings as CSV, without a window."));
        Line.addOption(Export);
        Line.addOption(Step);
        Line.addOption(Fixed);
        Line.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The series file to open or export."),
                                   QStringLiteral("FILE.ilg"));
    }
};

CommandLineRequest Failure(const QString &message)
{
    CommandLineRequest request;
    request.Action = CommandLineRequest::Kind::Error;
    request.Text = message;
    return request;
}

} // namespace

bool IsCommandLineRun(const QStringList &arguments)
{
    // Qt's own options are unknown here and count for nothing; any of ours,
    // valid or not, is a run of the command line.
    Parser parser;
    parser.Line.parse(arguments);
    return !parser.Line.optionNames().isEmpty();
}

CommandLineRequest ParseCommandLine(const QStringList &arguments)
{
    Parser parser;
    if (!parser.Line.parse(arguments))
        return Failure(parser.Line.errorText());

    CommandLineRequest request;
    if (parser.Line.isSet(parser.Help) || parser.Line.isSet(QStringLiteral("help-all"))) {
        request.Action = CommandLineRequest::Kind::Help;
        request.Text = parser.Line.helpText();
        return request;
    }
    if (parser.Line.isSet(parser.Version)) {
        request.Action = CommandLineRequest::Kind::Version;
        request.Text = QStringLiteral("ilvor " ILVOR_VERSION "\n");
        return request;
    }

    const QStringList files = parser.Line.positionalArguments();
    if (files.size() > 1)
        return Failure(QStringLiteral("One series file at a time, not %1").arg(files.size()));

    ExportRequest &exportRequest = request.Export;
    if (!parser.Line.isSet(parser.Export)) {
        if (parser.Line.isSet(parser.Step) || parser.Line.isSet(parser.Fixed))
            return Failure(QStringLiteral("Nothing to do: --export OUT names the file to write"));
        request.Action = CommandLineRequest::Kind::Window;
        request.OpenPath = files.value(0);
        return request;
    }
    exportRequest.OutPath = parser.Line.value(parser.Export);
    if (exportRequest.OutPath.isEmpty())
        return Failure(QStringLiteral("--export needs the name of the file to write"));

    if (files.isEmpty())
        return Failure(QStringLiteral("No series file given: ilvor --export OUT [--step N] [--fixed] FILE.ilg"));
    exportRequest.SeriesPath = files.first();

    if (parser.Line.isSet(parser.Step)) {
        const QString text = parser.Line.value(parser.Step);
        bool ok = false;
        const int step = text.toInt(&ok);
        if (!ok || step < 1 || step > MaxStep)
            return Failure(QStringLiteral("Bad --step \"%1\": the step is a number from 1 to %2").arg(text).arg(MaxStep));
        exportRequest.Step = step;
    }
    exportRequest.Fixed = parser.Line.isSet(parser.Fixed);
    request.Action = CommandLineRequest::Kind::Export;
    return request;
}

int RunExport(const ExportRequest &request, QTextStream &err)
{
    try {
        // A wrong file type is a wrong argument: no need to read anything first.
        const bool csv = QFileInfo(request.OutPath).suffix().compare(u"csv", Qt::CaseInsensitive) == 0;
        if (!csv && !IsChartFileType(request.OutPath)) {
            throw FileError(QStringLiteral("The file type of %1 is not known: use .png, .svg, .pdf or .csv")
                                       .arg(QFileInfo(request.OutPath).fileName()));
        }
        TPotentialSeries series;
        LoadSeries(request.SeriesPath, series);
        if (request.Step != 0)
            series.MoveToStep(request.Step, request.Fixed);
        if (csv)
            WriteCsvFile(request.OutPath, series);
        else
            WriteChartFile(request.OutPath, series, request.Fixed, QLocale().decimalPoint());
        return 0;
    } catch (const FileError &error) {
        err << ErrorBoxText(error.message()) << '\n';
    } catch (const std::exception &error) {
        err << ErrorBoxText(ExceptionText(error)) << '\n';
    }
    err.flush();
    return 1;
}

int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    CommandLineRequest request = ParseCommandLine(arguments);
    switch (request.Action) {
    case CommandLineRequest::Kind::Help:
    case CommandLineRequest::Kind::Version:
        out << request.Text;
        out.flush();
        return 0;
    case CommandLineRequest::Kind::Export:
        return RunExport(request.Export, err);
    case CommandLineRequest::Kind::Window:
        request.Text = QStringLiteral("Nothing to do: --export OUT names the file to write");
        break;
    case CommandLineRequest::Kind::Error:
        break;
    }
    err << ErrorBoxText(request.Text) << '\n';
    err.flush();
    return 1;
}
