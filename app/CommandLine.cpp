// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include "ChartWords.h"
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
// These stand alone. A name in the wrong list upsets the whole parse: an option with a value
// placed here would leave that value among the positional arguments, where it counts as a series
// file.
constexpr const char *QtFlags[] = {"reverse", "testability", "widgetcount", "qdevel", "qdebug",
                                   "nograb", "dograb", "sync"};

// Known so that it counts for nothing, and hidden from the help.
void AddQtOption(QCommandLineParser &line, const char *name, bool hasValue)
{
    QCommandLineOption option(QString::fromLatin1(name));
    // The value name is what makes the parser take the next argument as the option's value.
    // Without it the "xcb" of "-platform xcb" would be read as the file to open.
    if (hasValue)
        option.setValueName(QStringLiteral("value"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    line.addOption(option);
}

// The options, their help texts and the parser that knows them. Members are initialized in the
// order they are declared, so Line has to stay first: Help and Version call it from their own
// initializers. The texts are translated while the object is made, so a Parser made before the
// translators are installed keeps untranslated ones; it is built anew for each parse and not kept.
struct Parser {
    QCommandLineParser Line;
    // Help and Version are registered by these very calls; the options below are merely described
    // here and become known to Line in the constructor.
    QCommandLineOption Help = Line.addHelpOption();
    QCommandLineOption Version = Line.addVersionOption();
    QCommandLineOption Export{QStringLiteral("export"),
                              QCoreApplication::translate("CommandLine", "Записать график в <out>: PNG (801 x 395 "
                                                                         "точек), SVG или PDF, по расширению; или "
                                                                         "серию в формате CSV в файл .csv. "
                                                                         "--format выбирает тип вместо расширения."),
                              QStringLiteral("out")};
    QCommandLineOption Protocol{QStringLiteral("protocol"),
                                QCoreApplication::translate("CommandLine", "Записать протокол в <out.pdf>: страницы "
                                                                           "PDF формата A4 с именем и датой файла, "
                                                                           "графиком и таблицей шагов с "
                                                                           "комментариями, как его записывает "
                                                                           "«Экспорт протокола (PDF)...»."),
                                QStringLiteral("out.pdf")};
    QCommandLineOption Step{QStringLiteral("step"),
                            QCoreApplication::translate("CommandLine", "Показать шаг <n> (от 1 до 99), как его "
                                                                       "показал бы ползунок, вместо последнего "
                                                                       "шага."),
                            QStringLiteral("n")};
    QCommandLineOption Fixed{QStringLiteral("fixed"), QCoreApplication::translate("CommandLine", "Зафиксировать шкалу времени по "
                                                                                                 "последнему шагу, как это делает флажок "
                                                                                                 "«Зафиксировать График».")};
    QCommandLineOption ExportDir{QStringLiteral("export-dir"),
                                 QCoreApplication::translate("CommandLine", "Записать <outdir>/<имя>.<тип> для "
                                                                            "каждого названного файла серии (папка "
                                                                            "означает её файлы .ilg) за один запуск; "
                                                                            "папка <outdir> создаётся, если её нет."),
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
                              QCoreApplication::translate("CommandLine", "Тип, который записывают --export-dir и "
                                                                         "--export: png (по умолчанию), svg, pdf, "
                                                                         "csv (для программ), spreadsheet (CSV "
                                                                         "для электронных таблиц: метка порядка "
                                                                         "байтов и разделитель полей электронной "
                                                                         "таблицы) или protocol (PDF)."),
                              QStringLiteral("type")};

    // An option declared above but not added here would be unknown to the parser: using it on the
    // command line would be an error.
    Parser()
    {
        // Qt's own options are single-dash words ("-reverse"): read as letters,
        // they would hide our -v and -h.
        Line.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        Line.setApplicationDescription(
            QCoreApplication::translate("CommandLine", "Открывает файл серии в окне; с --export записывает его "
                                                       "график, как его рисует окно, или показания в формате "
                                                       "CSV, без окна; с --protocol — его протокол."));
        // The help lists the options in the order they are added.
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
        // This only feeds the help text. The parser itself checks neither that a file is there nor
        // how many there are; ParseCommandLine and the functions it calls do that.
        Line.addPositionalArgument(QStringLiteral("file"),
                                   QCoreApplication::translate("CommandLine", "Файл серии, который нужно открыть или "
                                                                              "экспортировать; с --export-dir — любое "
                                                                              "число файлов серий и папок."),
                                   QStringLiteral("FILE.ilg"));
    }

};

// Starts from a fresh request, so when a caller assigns the result over a half-filled one, the
// paths and options gathered so far are dropped with it.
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
    // Written before the step is looked at, so it is valid on every way out of the function.
    fixed = parser.Line.isSet(parser.Fixed);
    step = 0;
    if (!parser.Line.isSet(parser.Step))
        return true;
    const QString text = parser.Line.value(parser.Step);
    bool ok = false;
    // On a failure step may hold 0 or the refused number; callers must go by the return value and
    // leave it unused.
    step = text.toInt(&ok);
    // "12x" fails the conversion. "0" converts well but is refused too: 0 is how a request says
    // that no step was asked for, so accepting it would show the last step without a word.
    if (!ok || step < 1 || step > MaxStep) {
        request = Failure(QCoreApplication::translate("CommandLine", "Неверный --step «%1»: шаг — число от 1 до %2").arg(text).arg(MaxStep));
        return false;
    }
    return true;
}

// --format's word. False after writing the failure to request.
bool ParseFormat(const Parser &parser, CommandLineRequest &request, ExportType &format)
{
    // Both callers ask isSet first, so that without --format their own default stands: Png for a
    // batch, the ending of the output name for --export.
    const QString word = parser.Line.value(parser.Format);
    const std::optional<ExportType> type = ExportTypeOfWord(word);
    if (!type) {
        request = Failure(UnknownFormatText(word));
        return false;
    }
    // Reached only with a known word; on a failure the caller's format keeps the value it had.
    format = *type;
    return true;
}

// --compare's file, if given. False after writing the failure to request.
bool ParseCompare(const Parser &parser, CommandLineRequest &request, QString &path)
{
    path = parser.Line.isSet(parser.Compare) ? parser.Line.value(parser.Compare) : QString();
    // "--compare=" is set and yet empty. An empty path means no comparison further on
    // (ReadExportOptions returns at once for it), so the export would succeed without the
    // comparison that was asked for.
    if (parser.Line.isSet(parser.Compare) && path.isEmpty()) {
        request = Failure(QCoreApplication::translate("CommandLine", "--compare требует имя файла серии для сравнения"));
        return false;
    }
    return true;
}

// Options of ours that ask for no output.
CommandLineRequest NothingToDo()
{
    // Also the source of the message when RunCommandLine is handed a Window request.
    return Failure(QCoreApplication::translate("CommandLine", "Делать нечего: файл для записи называет --export OUT"));
}

// Checks the batch's options one after another; the first failure is the one reported. Action
// starts out as Error and becomes BatchExport only in the last step, so no early return can pass
// for a request to run. Where a helper returns false it has already put its Failure into request,
// which is why request is returned as it is.
CommandLineRequest ParseBatchExport(const Parser &parser)
{
    CommandLineRequest request;
    BatchExportRequest &batch = request.Batch;
    // The options that name a single output file are refused before anything is read, so this
    // clash is reported ahead of a missing folder or a bad step.
    if (parser.Line.isSet(parser.Export))
        return Failure(QCoreApplication::translate("CommandLine", "--export записывает один файл, а --export-dir много: укажите что-то одно"));
    if (parser.Line.isSet(parser.Protocol))
        return Failure(QCoreApplication::translate("CommandLine", "--protocol записывает один файл, а --export-dir много: укажите что-то одно"));
    if (parser.Line.isSet(parser.Summary)) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary записывает один файл, а --export-dir много: укажите что-то одно"));
    }
    if (!ParseCompare(parser, request, batch.ComparePath))
        return request;
    batch.OutDir = parser.Line.value(parser.ExportDir);
    // Covers "--export-dir=" and an empty quoted argument, for which isSet is true though no
    // folder is named.
    if (batch.OutDir.isEmpty())
        return Failure(QCoreApplication::translate("CommandLine", "--export-dir нужна папка, в которую записывать"));
    if (parser.Line.isSet(parser.Format) && !ParseFormat(parser, request, batch.Format))
        return request;
    // Taken as they stand, files and folders alike. Nothing is looked up on the disk here:
    // PlanBatchExport expands the folders, and a missing file fails when its turn to be read
    // comes.
    batch.Inputs = parser.Line.positionalArguments();
    if (batch.Inputs.isEmpty()) {
        return Failure(QCoreApplication::translate("CommandLine", "Не указан файл серии: ilvor --export-dir OUTDIR "
                                                                  "[--format %1] [--step N] [--fixed] FILE.ilg|FOLDER...")
                           .arg(ExportTypeWords().join(u'|')));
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
    // The summary has one type of its own, set below; a --format beside it is refused, since it
    // would otherwise have no effect.
    if (parser.Line.isSet(parser.Format)) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary записывает сводку: --format указывают с --export или --export-dir"));
    }
    summary.OutPath = parser.Line.value(parser.Summary);
    if (summary.OutPath.isEmpty())
        return Failure(QCoreApplication::translate("CommandLine", "%1 нужно имя файла для записи").arg(QStringLiteral("--summary")));
    // More than one file was refused by ParseCommandLine before the call, so the list holds one at
    // most and first() is that one.
    if (files.isEmpty()) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "Не указан файл серии: ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg"));
    }
    summary.SeriesPath = files.first();
    // With the type given, RunExport does not go by the ending of the output name: "--summary
    // out.txt" writes the summary as well.
    summary.Type = ExportType::PhaseSummary;
    if (!ParseCompare(parser, request, summary.ComparePath))
        return request;
    request.Action = CommandLineRequest::Kind::Export;
    return request;
}

} // namespace

// Settles the request in a fixed order: bare start, unreadable line, help, version, batch, and
// then the single outputs or the window. The program's entry calls it before the application
// object exists, to decide what to start, and command-line runs parse the same arguments again
// once the translations are installed, for the texts. It must therefore need no application object
// and reach the same Action both times.
CommandLineRequest ParseCommandLine(const QStringList &arguments)
{
    // An empty list counts as a bare start too, so the parser is not given a list without the
    // program's name.
    if (arguments.size() <= 1) {
        CommandLineRequest request;
        request.Action = CommandLineRequest::Kind::Window;
        return request;
    }
    Parser parser;
    // parse() only reports a failure. process() would need the application object and would end
    // the program by itself on an error or for --help. An unknown option is refused here even when
    // --help stands beside it.
    if (!parser.Line.parse(arguments))
        return Failure(parser.Line.errorText());

    CommandLineRequest request;
    // "help-all" is an option of its own that addHelpOption registers along with --help, so it is
    // asked for by name. Both lead to the same text. Help and version come before the checks for
    // clashing options, so they are answered even on a line that could not be run otherwise.
    if (parser.Line.isSet(parser.Help) || parser.Line.isSet(QStringLiteral("help-all"))) {
        request.Action = CommandLineRequest::Kind::Help;
        return request;
    }
    if (parser.Line.isSet(parser.Version)) {
        request.Action = CommandLineRequest::Kind::Version;
        return request;
    }

    // Has to come before the limit of one file below, as a batch takes many.
    if (parser.Line.isSet(parser.ExportDir))
        return ParseBatchExport(parser);

    const QStringList files = parser.Line.positionalArguments();
    if (files.size() > 1)
        return Failure(QCoreApplication::translate("CommandLine", "Только один файл серии за раз, а не %1").arg(files.size()));

    ExportRequest &exportRequest = request.Export;
    const bool protocol = parser.Line.isSet(parser.Protocol);
    const bool summary = parser.Line.isSet(parser.Summary);
    // With all three outputs given this message is the one shown; the next check then covers
    // --summary with either of the others.
    if (protocol && parser.Line.isSet(parser.Export))
        return Failure(QCoreApplication::translate("CommandLine", "--export и --protocol записывают по одному файлу: укажите что-то одно"));
    if (summary && (protocol || parser.Line.isSet(parser.Export))) {
        return Failure(QCoreApplication::translate(
            "CommandLine", "--summary, --export и --protocol записывают по одному файлу: укажите что-то одно"));
    }
    if (summary)
        return ParseSummary(parser, files);
    // No output was named, so this is a start of the window. Our options that shape an output are
    // refused, because the window would ignore them; Qt's own are not asked about, so "-style
    // fusion run.ilg" still opens the file.
    if (!parser.Line.isSet(parser.Export) && !protocol) {
        if (parser.Line.isSet(parser.Step) || parser.Line.isSet(parser.Fixed) || parser.Line.isSet(parser.Format)
            || parser.Line.isSet(parser.Compare))
            return NothingToDo();
        request.Action = CommandLineRequest::Kind::Window;
        // value(0) gives an empty string for an empty list, where first() would not be allowed. An
        // empty OpenPath is a window without a file.
        request.OpenPath = files.value(0);
        return request;
    }
    const QString option = protocol ? QStringLiteral("--protocol") : QStringLiteral("--export");
    exportRequest.OutPath = parser.Line.value(protocol ? parser.Protocol : parser.Export);
    if (exportRequest.OutPath.isEmpty())
        return Failure(QCoreApplication::translate("CommandLine", "%1 нужно имя файла для записи").arg(option));

    // "ilvor --export run.ilg" ends here: run.ilg was taken as the name to write to, and no series
    // file is left.
    if (files.isEmpty()) {
        return Failure(protocol ? QCoreApplication::translate("CommandLine", "Не указан файл серии: ilvor --protocol OUT.pdf [--step N] [--fixed] FILE.ilg")
                                : QCoreApplication::translate("CommandLine", "Не указан файл серии: ilvor --export "
                                                                             "OUT [--format TYPE] [--step N] "
                                                                             "[--fixed] FILE.ilg"));
    }
    exportRequest.SeriesPath = files.first();

    if (protocol) {
        // The type of a protocol is settled by the option itself, as for --summary.
        if (parser.Line.isSet(parser.Format))
            return Failure(QCoreApplication::translate("CommandLine", "--protocol записывает протокол: --format указывается с --export или --export-dir"));
        // A PDF under another name would not open as one.
        if (!exportRequest.OutPath.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            return Failure(QCoreApplication::translate("CommandLine", "--protocol записывает PDF: имя %1 должно "
                                                                      "оканчиваться на .pdf")
                               .arg(ShownPath(exportRequest.OutPath)));
        }
        // "report.PDF" has passed the check above, "report" and "report.txt" have not.
        exportRequest.Type = ExportType::Protocol;
    } else if (parser.Line.isSet(parser.Format)) {
        ExportType format = ExportType::Png;
        if (!ParseFormat(parser, request, format))
            return request;
        // The word wins over the ending: "--export run.png --format csv" writes CSV into run.png.
        // Without --format, Type stays unset and the ending decides once the export runs.
        exportRequest.Type = format;
    }
    // These two replace the whole request when they fail, and exportRequest is a part of it: the
    // paths and type set above are gone then, and only the message is left.
    if (!ParseView(parser, request, exportRequest.Step, exportRequest.Fixed))
        return request;
    if (!ParseCompare(parser, request, exportRequest.ComparePath))
        return request;
    // Set last, when every check has passed; until here request was still an Error.
    request.Action = CommandLineRequest::Kind::Export;
    return request;
}

namespace {

// A write into a folder that is not there fails with the system's word about
// the file ("Invalid filename"); the cause is the folder, named here.
QString ExportErrorText(const ExportRequest &request, const std::exception &error)
{
    // An error in reading the series has nothing to do with where the output goes, so the folder
    // is examined for the other failures only.
    if (!dynamic_cast<const SeriesReadError *>(&error)) {
        const QFileInfo out(request.OutPath);
        // For a bare name such as "chart.png" path() is ".", so it is the current folder that is
        // examined, and the text below follows.
        const QFileInfo folder(out.path());
        const QString file = out.fileName();
        // Asked before isDir, which is false for a missing path as well: the two cases get
        // different messages.
        if (!folder.exists()) {
            return QCoreApplication::translate("CommandLine", "Папки %1 нет: файл %2 не записан")
                .arg(ShownPath(out.path()), ShownText(file));
        }
        if (!folder.isDir()) {
            return QCoreApplication::translate("CommandLine", "%1 не папка: файл %2 не записан")
                .arg(ShownPath(out.path()), ShownText(file));
        }
    }
    // Reached with the folder in order or the series unreadable. With always false the series file
    // is named only if reading it was what failed; a batch, having many files, names it in each
    // message.
    return ExportFailureText(request.SeriesPath, error, false);
}

} // namespace

int RunExport(const ExportRequest &request, QTextStream &err)
{
    ChartOptions options;
    // The comparison is read before the series, so a bad one ends the export with nothing written.
    // Its message is already on err by then, hence the bare return.
    if (!ReadExportOptions(request.Fixed, request.ComparePath, options, err))
        return 1;
    try {
        // The overload without a type leaves the choice to the ending of OutPath.
        if (request.Type)
            ExportSeriesFile(request.SeriesPath, request.OutPath, *request.Type, request.Step, options);
        else
            ExportSeriesFile(request.SeriesPath, request.OutPath, request.Step, options);
        return 0;
    } catch (const std::exception &error) {
        err << ErrorBoxText(ExportErrorText(request, error)) << '\n';
    }
    // Only a failure gets this far. The stream holds text back, so it is flushed before the status
    // is returned.
    err.flush();
    return 1;
}

// Help, version and the exports return from within the switch; what leaves it by break is a
// failure, written once below with status 1.
int RunCommandLine(const CommandLineRequest &request, QTextStream &out, QTextStream &err, bool progress)
{
    // The message of an Error request; a Window request brings none and gets its text in the
    // switch.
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
