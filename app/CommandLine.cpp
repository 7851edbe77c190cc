// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include "ExportFile.h"
#include "FileError.h"
#include "PotentialSeries.h"
#include "Presentation.h"
#include "SystemErrorText.h"

namespace {

// Qt's own options: those QGuiApplication, QApplication, QCoreApplication and
// the X11 platform take out of the arguments, in Qt 6.
constexpr const char *QtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "geometry", "icon", "title", "session", "style", "stylesheet", "display", "name",
    "visual", "qmljsdebugger"};
constexpr const char *QtFlags[] = {"reverse", "testability", "widgetcount", "qdevel", "qdebug",
                                   "nograb", "dograb", "sync"};

// Known so that it counts for nothing, and hidden from the help.
void AddQtOption(QCommandLineParser &line, const char *name, bool hasValue)
{
    QCommandLineOption option(QString::fromLatin1(name));
    if (hasValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    line.addOption(option);
}

struct Parser {
    QCommandLineParser Line;
    QCommandLineOption Help = Line.addHelpOption();
    QCommandLineOption Version = Line.addVersionOption();
    QCommandLineOption Export{QStringLiteral("export"),
                              QStringLiteral("Write the chart to <out>: PNG (801 x 395 pixels), SVG or PDF, "
                                             "by the extension; or the series as CSV to a .csv file. --format "
                                             "chooses the type instead of the extension."),
                              QStringLiteral("out")};
    QCommandLineOption Protocol{QStringLiteral("protocol"),
                                QStringLiteral("Write the protocol to <out.pdf>: A4 PDF pages with the file's name and "
                                               "date, the chart and the table of steps with their comments, as "
                                               "\"Экспорт протокола (PDF)...\" writes it."),
                                QStringLiteral("out.pdf")};
    QCommandLineOption Step{QStringLiteral("step"),
                            QStringLiteral("Show step <n> (1 to 99) as the slider would, instead of the "
                                           "last step."),
                            QStringLiteral("n")};
    QCommandLineOption Fixed{QStringLiteral("fixed"), QStringLiteral("Fix the time scale at the last step, as the check box "
                                                       "\"Зафиксировать График\" does.")};
    QCommandLineOption ExportDir{QStringLiteral("export-dir"),
                                 QStringLiteral("Write <outdir>/<name>.<type> for every series file given, a folder "
                                                "standing for its .ilg files, in one run; <outdir> is made if missing."),
                                 QStringLiteral("outdir")};
    QCommandLineOption Compare{
        QStringLiteral("compare"),
        QCoreApplication::translate("CommandLine",
                                    "Сравнить с файлом серии <ref.ilg> для --export, --protocol и --export-dir: его "
                                    "кривая идёт под кривой серии, на одной шкале с ней; протокол и сводка "
                                    "добавляют его показания, средние и разницу."),
        QStringLiteral("ref.ilg")};
    QCommandLineOption Summary{
        QStringLiteral("summary"),
        QCoreApplication::translate(
            "CommandLine",
            "Записать в <out.csv> сводку по фазам (CSV для электронных таблиц): фон до первого комментария, затем "
            "каждый шаг с комментарием до следующего; для каждой фазы первый шаг и время, комментарий, число "
            "показаний, среднее (шаги без показания не считаются; один знак после запятой, половины от нуля), "
            "наименьшее, наибольшее и изменение среднего от фона."),
        QStringLiteral("out.csv")};
    QCommandLineOption Format{QStringLiteral("format"),
                              QStringLiteral("The type --export-dir or --export writes: png (the default), svg, "
                                             "pdf, csv (for programs), spreadsheet (CSV for a spreadsheet: a "
                                             "byte-order mark, \";\" between fields) or protocol (a PDF)."),
                              QStringLiteral("type")};

    Parser()
    {
        // Qt's own options are single-dash words ("-reverse"): read as letters,
        // they would hide our -v and -h.
        Line.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Line.setApplicationDescription(
            QStringLiteral("Opens the series file in the window; with --export, writes its chart as the "
                           "window draws it, or its readings as CSV, without a window; with --protocol, its "
                           "protocol."));
        Line.addOption(Export);
        Line.addOption(Protocol);
        Line.addOption(Step);
        Line.addOption(Fixed);
        Line.addOption(ExportDir);
        Line.addOption(Format);
        Line.addOption(Compare);
        Line.addOption(Summary);
        // Parsed before the application object takes Qt's own options out.
        for (const char *name : QtOptionsWithValue)
            AddQtOption(Line, name, true);
        for (const char *name : QtFlags)
            AddQtOption(Line, name, false);
        Line.addPositionalArgument(QStringLiteral("file"),
                                   QStringLiteral("The series file to open or export; with --export-dir, any number "
                                                  "of series files and folders."),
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

// What the chart shows: --step (1..99, or 0 when absent) and --fixed. False
// after writing the failure to request.
bool ParseView(const Parser &parser, CommandLineRequest &request, int &step, bool &fixed)
{
    fixed = parser.Line.isSet(parser.Fixed);
    step = 0;
    if (!parser.Line.isSet(parser.Step))
        return true;
    const QString text = parser.Line.value(parser.Step);
    bool ok = false;
    step = text.toInt(&ok);
    if (!ok || step < 1 || step > MaxStep) {
        request = Failure(QStringLiteral("Bad --step \"%1\": the step is a number from 1 to %2").arg(text).arg(MaxStep));
        return false;
    }
    return true;
}

// --format's word. False after writing the failure to request.
bool ParseFormat(const Parser &parser, CommandLineRequest &request, ExportType &format)
{
    const QString word = parser.Line.value(parser.Format);
    const std::optional<ExportType> type = ExportTypeOfWord(word);
    if (!type) {
        request = Failure(UnknownFormatText(word));
        return false;
    }
    format = *type;
    return true;
}

// --compare's file, if given. False after writing the failure to request.
bool ParseCompare(const Parser &parser, CommandLineRequest &request, QString &path)
{
    path = parser.Line.isSet(parser.Compare) ? parser.Line.value(parser.Compare) : QString();
    if (parser.Line.isSet(parser.Compare) && path.isEmpty()) {
        request = Failure(QCoreApplication::translate("CommandLine", "--compare требует имя файла серии для сравнения"));
        return false;
    }
    return true;
}

// Options of ours that ask for no output.
CommandLineRequest NothingToDo()
{
    return Failure(QStringLiteral("Nothing to do: --export OUT names the file to write"));
}

CommandLineRequest ParseBatchExport(const Parser &parser)
{
    CommandLineRequest request;
    BatchExportRequest &batch = request.Batch;
    if (parser.Line.isSet(parser.Export))
        return Failure(QStringLiteral("--export writes one file and --export-dir many: give one of them"));
    if (parser.Line.isSet(parser.Protocol))
        return Failure(QStringLiteral("--protocol writes one file and --export-dir many: give one of them"));
    if (parser.Line.isSet(parser.Summary)) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary записывает один файл, а --export-dir много: укажите что-то одно"));
    }
    if (!ParseCompare(parser, request, batch.ComparePath))
        return request;
    batch.OutDir = parser.Line.value(parser.ExportDir);
    if (batch.OutDir.isEmpty())
        return Failure(QStringLiteral("--export-dir needs the folder to write into"));
    if (parser.Line.isSet(parser.Format) && !ParseFormat(parser, request, batch.Format))
        return request;
    batch.Inputs = parser.Line.positionalArguments();
    if (batch.Inputs.isEmpty()) {
        return Failure(QStringLiteral("No series file given: ilvor --export-dir OUTDIR [--format png|svg|pdf|csv|spreadsheet|protocol] "
                                      "[--step N] [--fixed] FILE.ilg|FOLDER..."));
    }
    if (!ParseView(parser, request, batch.Step, batch.Fixed))
        return request;
    request.Action = CommandLineRequest::Kind::BatchExport;
    return request;
}

// ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg
CommandLineRequest ParseSummary(const Parser &parser, const QStringList &files)
{
    CommandLineRequest request;
    ExportRequest &summary = request.Export;
    if (parser.Line.isSet(parser.Format)) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary записывает сводку: --format указывают с --export или --export-dir"));
    }
    summary.OutPath = parser.Line.value(parser.Summary);
    if (summary.OutPath.isEmpty())
        return Failure(QStringLiteral("%1 needs the name of the file to write").arg(QStringLiteral("--summary")));
    if (files.isEmpty()) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "Не указан файл серии: ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg"));
    }
    summary.SeriesPath = files.first();
    summary.Type = ExportType::PhaseSummary;
    if (!ParseCompare(parser, request, summary.ComparePath))
        return request;
    request.Action = CommandLineRequest::Kind::Export;
    return request;
}

} // namespace

CommandLineRequest ParseCommandLine(const QStringList &arguments)
{
    if (arguments.size() <= 1) {
        CommandLineRequest request;
        request.Action = CommandLineRequest::Kind::Window;
        return request;
    }
    Parser parser;
    if (!parser.Line.parse(arguments))
        return Failure(parser.Line.errorText());

    CommandLineRequest request;
    if (parser.Line.isSet(parser.Help) || parser.Line.isSet(QStringLiteral("help-all"))) {
        request.Action = CommandLineRequest::Kind::Help;
        return request;
    }
    if (parser.Line.isSet(parser.Version)) {
        request.Action = CommandLineRequest::Kind::Version;
        return request;
    }

    if (parser.Line.isSet(parser.ExportDir))
        return ParseBatchExport(parser);

    const QStringList files = parser.Line.positionalArguments();
    if (files.size() > 1)
        return Failure(QStringLiteral("One series file at a time, not %1").arg(files.size()));

    ExportRequest &exportRequest = request.Export;
    const bool protocol = parser.Line.isSet(parser.Protocol);
    const bool summary = parser.Line.isSet(parser.Summary);
    if (protocol && parser.Line.isSet(parser.Export))
        return Failure(QStringLiteral("--export and --protocol each write one file: give one of them"));
    if (summary && (protocol || parser.Line.isSet(parser.Export))) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary, --export и --protocol записывают по одному файлу: укажите что-то одно"));
    }
    if (summary)
        return ParseSummary(parser, files);
    if (!parser.Line.isSet(parser.Export) && !protocol) {
        if (parser.Line.isSet(parser.Step) || parser.Line.isSet(parser.Fixed) || parser.Line.isSet(parser.Format)
            || parser.Line.isSet(parser.Compare))
            return NothingToDo();
        request.Action = CommandLineRequest::Kind::Window;
        request.OpenPath = files.value(0);
        return request;
    }
    const QString option = protocol ? QStringLiteral("--protocol") : QStringLiteral("--export");
    exportRequest.OutPath = parser.Line.value(protocol ? parser.Protocol : parser.Export);
    if (exportRequest.OutPath.isEmpty())
        return Failure(QStringLiteral("%1 needs the name of the file to write").arg(option));

    if (files.isEmpty()) {
        return Failure(protocol ? QStringLiteral("No series file given: ilvor --protocol OUT.pdf [--step N] [--fixed] "
                                                 "FILE.ilg")
                                : QStringLiteral("No series file given: ilvor --export OUT [--format TYPE] [--step N] "
                                                 "[--fixed] FILE.ilg"));
    }
    exportRequest.SeriesPath = files.first();

    if (protocol) {
        if (parser.Line.isSet(parser.Format))
            return Failure(QStringLiteral("--protocol writes the protocol: --format goes with --export or --export-dir"));
        // A PDF under another name would not open as one.
        if (!exportRequest.OutPath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            return Failure(QCoreApplication::translate("CommandLine", "--protocol записывает PDF: имя %1 должно "
                                                                      "оканчиваться на .pdf")
                               .arg(ShownPath(exportRequest.OutPath)));
        }
        exportRequest.Type = ExportType::Protocol;
    } else if (parser.Line.isSet(parser.Format)) {
        ExportType format = ExportType::Png;
        if (!ParseFormat(parser, request, format))
            return request;
        exportRequest.Type = format;
    }
    if (!ParseView(parser, request, exportRequest.Step, exportRequest.Fixed))
        return request;
    if (!ParseCompare(parser, request, exportRequest.ComparePath))
        return request;
    request.Action = CommandLineRequest::Kind::Export;
    return request;
}

namespace {

// A write into a folder that is not there fails with the system's word about
// the file ("Invalid filename"); the cause is the folder, named here.
QString ExportErrorText(const ExportRequest &request, const std::exception &error)
{
    if (!dynamic_cast<const SeriesReadError *>(&error)) {
        const QFileInfo out(request.OutPath);
        const QFileInfo folder(out.path());
        const QString file = out.fileName();
        if (!folder.exists()) {
            return QCoreApplication::translate("CommandLine", "Папки %1 нет: файл %2 не записан")
                .arg(ShownPath(out.path()), ShownText(file));
        }
        if (!folder.isDir()) {
            return QCoreApplication::translate("CommandLine", "%1 не папка: файл %2 не записан")
                .arg(ShownPath(out.path()), ShownText(file));
        }
    }
    return ExportFailureText(request.SeriesPath, error, false);
}

} // namespace

int RunExport(const ExportRequest &request, QTextStream &err)
{
    ChartOptions options;
    if (!ReadExportOptions(request.Fixed, request.ComparePath, options, err))
        return 1;
    try {
        if (request.Type)
            ExportSeriesFile(request.SeriesPath, request.OutPath, *request.Type, request.Step, options);
        else
            ExportSeriesFile(request.SeriesPath, request.OutPath, request.Step, options);
        return 0;
    } catch (const std::exception &error) {
        err << ErrorBoxText(ExportErrorText(request, error)) << '\n';
    }
    err.flush();
    return 1;
}

int RunCommandLine(const CommandLineRequest &request, QTextStream &out, QTextStream &err, bool progress)
{
    QString failure = request.Text;
    switch (request.Action) {
    case CommandLineRequest::Kind::Help:
        // Written only now: its usage line names the program as the
        // application object has it.
        out << Parser().Line.helpText();
        out.flush();
        return 0;
    case CommandLineRequest::Kind::Version:
        out << QStringLiteral("ilvor %1\n").arg(QString::fromUtf8(ProgramVersion));
        out.flush();
        return 0;
    case CommandLineRequest::Kind::Export:
        return RunExport(request.Export, err);
    case CommandLineRequest::Kind::BatchExport:
        return RunBatchExport(request.Batch, err, progress);
    case CommandLineRequest::Kind::Window:
        failure = NothingToDo().Text;
        break;
    case CommandLineRequest::Kind::Error:
        break;
    }
    err << ErrorBoxText(failure) << '\n';
    err.flush();
    return 1;
}
