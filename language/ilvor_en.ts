<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
    <context>
        <name>BatchExport</name>
        <message>
            <source>В %1 нет файлов серий</source>
            <translation>No series files in %1</translation>
        </message>
        <message>
            <source>Не удалось создать папку %1</source>
            <translation>Cannot make the folder %1</translation>
        </message>
        <message>
            <source>%1 и %2 оба были бы записаны в %3</source>
            <translation>%1 and %2 would both be written to %3</translation>
        </message>
        <message>
            <source>%1 записано, %2 с ошибкой</source>
            <translation>%1 written, %2 failed</translation>
        </message>
        <message>
            <source>, %1 не выполнено: остановлено, причина: %2</source>
            <translation>, %1 not done: stopped by %2</translation>
        </message>
    </context>
    <context>
        <name>ChartOutputCommands</name>
        <message>
            <source> (таблица)</source>
            <translation> (spreadsheet)</translation>
        </message>
        <message>
            <source>Не удалось напечатать протокол: не установлен ни один принтер</source>
            <translation>Cannot print the protocol: no printer is installed</translation>
        </message>
        <message>
            <source>Не удалось напечатать протокол в %1: страницы не удалось построить</source>
            <translation>Cannot print the protocol to %1: the pages could not be made</translation>
        </message>
        <message>
            <source>Не удалось напечатать протокол в %1: %2</source>
            <translation>Cannot print the protocol to %1: %2</translation>
        </message>
        <message>
            <source>Не удалось напечатать протокол на принтере %1</source>
            <translation>Cannot print the protocol on %1</translation>
        </message>
        <message>
            <source>Предварительный просмотр</source>
            <translation>Print Preview</translation>
        </message>
        <message>
            <source>без имени</source>
            <translation>untitled</translation>
        </message>
    </context>
    <context>
        <name>ChartWords</name>
        <message>
            <source>время, сек</source>
            <translation>time, s</translation>
        </message>
        <message>
            <source>УПП</source>
            <translation>Potential</translation>
        </message>
        <message numerus="yes">
            <source>Шаг %1, %n секунд от начала.</source>
            <translation>
                <numerusform>Step %1, %n second from the start.</numerusform>
                <numerusform>Step %1, %n seconds from the start.</numerusform>
            </translation>
        </message>
        <message>
            <source>Значение УПП: %1.</source>
            <translation>Potential: %1.</translation>
        </message>
        <message>
            <source>Значения нет.</source>
            <translation>No value.</translation>
        </message>
        <message>
            <source>Коментарий: %1.</source>
            <translation>Comment: %1.</translation>
        </message>
        <message numerus="yes">
            <source>Шкала УПП от %1 до %2, шкала времени %n минут.</source>
            <translation>
                <numerusform>Potential scale from %1 to %2, time scale %n minute.</numerusform>
                <numerusform>Potential scale from %1 to %2, time scale %n minutes.</numerusform>
            </translation>
        </message>
        <message>
            <source>График зафиксирован.</source>
            <translation>The chart is fixed.</translation>
        </message>
        <message>
            <source>График не зафиксирован.</source>
            <translation>The chart is not fixed.</translation>
        </message>
    </context>
    <context>
        <name>CommandLine</name>
        <message>
            <source>--protocol записывает PDF: имя %1 должно оканчиваться на .pdf</source>
            <translation>--protocol writes a PDF: the name %1 must end in .pdf</translation>
        </message>
        <message>
            <source>Папки %1 нет: файл %2 не записан</source>
            <translation>The folder %1 does not exist: %2 was not written</translation>
        </message>
        <message>
            <source>%1 не папка: файл %2 не записан</source>
            <translation>%1 is not a folder: %2 was not written</translation>
        </message>
        <message>
            <source>Записать график в &lt;out&gt;: PNG (801 x 395 точек), SVG или PDF, по расширению; или серию в формате CSV в файл .csv. --format выбирает тип вместо расширения.</source>
            <translation>Write the chart to &lt;out&gt;: PNG (801 x 395 pixels), SVG or PDF, by the extension; or the series as CSV to a .csv file. --format chooses the type instead of the extension.</translation>
        </message>
        <message>
            <source>Записать протокол в &lt;out.pdf&gt;: страницы PDF формата A4 с именем и датой файла, графиком и таблицей шагов с комментариями, как его записывает «Экспорт протокола (PDF)...».</source>
            <translation>Write the protocol to &lt;out.pdf&gt;: A4 PDF pages with the file's name and date, the chart and the table of steps with their comments, as "Экспорт протокола (PDF)..." writes it.</translation>
        </message>
        <message>
            <source>Показать шаг &lt;n&gt; (от 1 до 99), как его показал бы ползунок, вместо последнего шага.</source>
            <translation>Show step &lt;n&gt; (1 to 99) as the slider would, instead of the last step.</translation>
        </message>
        <message>
            <source>Зафиксировать шкалу времени по последнему шагу, как это делает флажок «Зафиксировать График».</source>
            <translation>Fix the time scale at the last step, as the check box "Зафиксировать График" does.</translation>
        </message>
        <message>
            <source>Записать &lt;outdir&gt;/&lt;имя&gt;.&lt;тип&gt; для каждого названного файла серии (папка означает её файлы .ilg) за один запуск; папка &lt;outdir&gt; создаётся, если её нет.</source>
            <translation>Write &lt;outdir&gt;/&lt;name&gt;.&lt;type&gt; for every series file given, a folder standing for its .ilg files, in one run; &lt;outdir&gt; is made if missing.</translation>
        </message>
        <message>
            <source>Тип, который записывают --export-dir и --export: png (по умолчанию), svg, pdf, csv (для программ), spreadsheet (CSV для электронных таблиц: метка порядка байтов и разделитель полей электронной таблицы) или protocol (PDF).</source>
            <translation>The type --export-dir or --export writes: png (the default), svg, pdf, csv (for programs), spreadsheet (CSV for a spreadsheet: a byte-order mark, ";" between fields) or protocol (a PDF).</translation>
        </message>
        <message>
            <source>Открывает файл серии в окне; с --export записывает его график, как его рисует окно, или показания в формате CSV, без окна; с --protocol — его протокол.</source>
            <translation>Opens the series file in the window; with --export, writes its chart as the window draws it, or its readings as CSV, without a window; with --protocol, its protocol.</translation>
        </message>
        <message>
            <source>Файл серии, который нужно открыть или экспортировать; с --export-dir — любое число файлов серий и папок.</source>
            <translation>The series file to open or export; with --export-dir, any number of series files and folders.</translation>
        </message>
        <message>
            <source>Неверный --step «%1»: шаг — число от 1 до %2</source>
            <translation>Bad --step "%1": the step is a number from 1 to %2</translation>
        </message>
        <message>
            <source>Делать нечего: файл для записи называет --export OUT</source>
            <translation>Nothing to do: --export OUT names the file to write</translation>
        </message>
        <message>
            <source>--export записывает один файл, а --export-dir много: укажите что-то одно</source>
            <translation>--export writes one file and --export-dir many: give one of them</translation>
        </message>
        <message>
            <source>--protocol записывает один файл, а --export-dir много: укажите что-то одно</source>
            <translation>--protocol writes one file and --export-dir many: give one of them</translation>
        </message>
        <message>
            <source>--export-dir нужна папка, в которую записывать</source>
            <translation>--export-dir needs the folder to write into</translation>
        </message>
        <message>
            <source>Только один файл серии за раз, а не %1</source>
            <translation>One series file at a time, not %1</translation>
        </message>
        <message>
            <source>--export и --protocol записывают по одному файлу: укажите что-то одно</source>
            <translation>--export and --protocol each write one file: give one of them</translation>
        </message>
        <message>
            <source>%1 нужно имя файла для записи</source>
            <translation>%1 needs the name of the file to write</translation>
        </message>
        <message>
            <source>Не указан файл серии: ilvor --protocol OUT.pdf [--step N] [--fixed] FILE.ilg</source>
            <translation>No series file given: ilvor --protocol OUT.pdf [--step N] [--fixed] FILE.ilg</translation>
        </message>
        <message>
            <source>Не указан файл серии: ilvor --export OUT [--format TYPE] [--step N] [--fixed] FILE.ilg</source>
            <translation>No series file given: ilvor --export OUT [--format TYPE] [--step N] [--fixed] FILE.ilg</translation>
        </message>
        <message>
            <source>--protocol записывает протокол: --format указывается с --export или --export-dir</source>
            <translation>--protocol writes the protocol: --format goes with --export or --export-dir</translation>
        </message>
        <message>
            <source>Не указан файл серии: ilvor --export-dir OUTDIR [--format %1] [--step N] [--fixed] FILE.ilg|FOLDER...</source>
            <translation>No series file given: ilvor --export-dir OUTDIR [--format %1] [--step N] [--fixed] FILE.ilg|FOLDER...</translation>
        </message>
        <message>
            <source>Сравнить с файлом серии &lt;ref.ilg&gt; для --export, --protocol и --export-dir: его кривая идёт под кривой серии, на одной шкале с ней; протокол и сводка добавляют его показания, средние и разницу.</source>
            <translation>Compare with the series file &lt;ref.ilg&gt; for --export, --protocol and --export-dir: its curve runs under the series' curve, on one scale with it; the protocol and the summary add its readings, means and the difference.</translation>
        </message>
        <message>
            <source>Записать в &lt;out.csv&gt; сводку по фазам (CSV для электронных таблиц): фон до первого комментария, затем каждый шаг с комментарием до следующего; для каждой фазы первый шаг и время, комментарий, число показаний, среднее (шаги без показания не считаются; один знак после запятой, половины от нуля), наименьшее, наибольшее и изменение среднего от фона.</source>
            <translation>Write the phase summary to &lt;out.csv&gt; (CSV for a spreadsheet): the background before the first comment, then each commented step up to the next; for each phase its first step and time, comment, number of readings, mean (steps without a reading left out; one decimal, halves away from zero), least, greatest and the change of the mean from the background's.</translation>
        </message>
        <message>
            <source>--summary записывает один файл, а --export-dir много: укажите что-то одно</source>
            <translation>--summary writes one file and --export-dir many: give one of them</translation>
        </message>
        <message>
            <source>--compare требует имя файла серии для сравнения</source>
            <translation>--compare needs the name of the series file to compare with</translation>
        </message>
        <message>
            <source>--summary, --export и --protocol записывают по одному файлу: укажите что-то одно</source>
            <translation>--summary, --export and --protocol each write one file: give one of them</translation>
        </message>
        <message>
            <source>--summary записывает сводку: --format указывают с --export или --export-dir</source>
            <translation>--summary writes the summary: --format goes with --export or --export-dir</translation>
        </message>
        <message>
            <source>Не указан файл серии: ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg</source>
            <translation>No series file given: ilvor --summary OUT.csv [--compare REF.ilg] FILE.ilg</translation>
        </message>
    </context>
    <context>
        <name>Comparison</name>
        <message>
            <source>Сравнение с %1, пунктирная линия; средних для сравнения нет.</source>
            <translation>Compared with %1, the dashed line; there are no means to compare.</translation>
        </message>
        <message>
            <source>Сравнение с %1, пунктирная линия: среднее УПП %2 против %3, разница %4.</source>
            <translation>Compared with %1, the dashed line: mean potential %2 against %3, a difference of %4.</translation>
        </message>
    </context>
    <context>
        <name>EndSignals</name>
        <message>
            <source>Не удалось перехватить сигналы завершения сеанса: %1</source>
            <translation>Cannot catch the signals that end the session: %1</translation>
        </message>
        <message>
            <source>Без объекта приложения нельзя следить за завершением сеанса</source>
            <translation>Cannot follow the end of the session without an application</translation>
        </message>
        <message>
            <source>закрытие консоли</source>
            <translation>the console's closing</translation>
        </message>
        <message>
            <source>завершение сеанса</source>
            <translation>the end of the session</translation>
        </message>
        <message>
            <source>выключение системы</source>
            <translation>the system's shutdown</translation>
        </message>
        <message>
            <source>событие %1</source>
            <translation>event %1</translation>
        </message>
    </context>
    <context>
        <name>Entry</name>
        <message>
            <source>ilvor: окну нужен сеанс рабочего стола, а открыть дисплей здесь нельзя; ilvor --export OUT FILE.ilg запишет график и без него</source>
            <translation>ilvor: the window needs a desktop session, and no display can be opened here; ilvor --export OUT FILE.ilg writes the chart without one</translation>
        </message>
        <message>
            <source>ilvor: не удалось запустить %1: ошибка %2</source>
            <translation>ilvor: cannot start %1: error %2</translation>
        </message>
    </context>
    <context>
        <name>ExportFile</name>
        <message>
            <source>Не удалось записать серию в %1: %2</source>
            <translation>Cannot write the series to %1: %2</translation>
        </message>
        <message>
            <source>Не удалось записать протокол в %1: %2</source>
            <translation>Cannot write the protocol to %1: %2</translation>
        </message>
        <message>
            <source>Не удалось записать график в %1: %2</source>
            <translation>Cannot write the chart to %1: %2</translation>
        </message>
        <message>
            <source>страницы не удалось построить</source>
            <translation>the pages could not be made</translation>
        </message>
        <message>
            <source>рисунок не удалось построить</source>
            <translation>the picture could not be made</translation>
        </message>
        <message>
            <source>Не удалось записать сводку в %1: %2</source>
            <translation>Cannot write the summary to %1: %2</translation>
        </message>
    </context>
    <context>
        <name>ExportType</name>
        <message>
            <source>CSV для программ</source>
            <translation>CSV for programs</translation>
        </message>
        <message>
            <source>CSV для электронных таблиц</source>
            <translation>CSV for spreadsheets</translation>
        </message>
        <message>
            <source>%1 или %2</source>
            <translation>%1 or %2</translation>
        </message>
        <message>
            <source>Неизвестный тип файла «%1»: используйте %2</source>
            <translation>Unknown file type "%1": use %2</translation>
        </message>
        <message>
            <source>Неизвестный формат «%1»: используйте %2</source>
            <translation>Unknown format "%1": use %2</translation>
        </message>
        <message>
            <source>Сводка по фазам, CSV для электронных таблиц</source>
            <translation>Phase summary, CSV for spreadsheets</translation>
        </message>
    </context>
    <context>
        <name>LanguageMenu</name>
        <message>
            <source>&amp;Язык интерфейса</source>
            <translation>&amp;Language</translation>
        </message>
        <message>
            <source>Язык интерфейса сменится при следующем запуске программы.</source>
            <translation>The interface language will change the next time the program starts.</translation>
        </message>
    </context>
    <context>
        <name>PhaseSummary</name>
        <message>
            <source>Шаг;Время;Комментарий;Показаний;Среднее;Наименьшее;Наибольшее;Изменение от фона</source>
            <translation>Step;Time;Comment;Readings;Mean;Least;Greatest;Change from background</translation>
        </message>
        <message>
            <source>;Среднее сравнения;Разница</source>
            <translation>;Comparison mean;Difference</translation>
        </message>
    </context>
    <context>
        <name>Presentation</name>
        <message>
            <source>Недостаточно памяти</source>
            <translation>Out of memory</translation>
        </message>
        <message>
            <source>, строка %1</source>
            <translation>, line %1</translation>
        </message>
    </context>
    <context>
        <name>Protocol</name>
        <message>
            <source> · изменён </source>
            <translation> · changed </translation>
        </message>
        <message>
            <source> · показаний: %1</source>
            <translation> · readings: %1</translation>
        </message>
        <message>
            <source>, УПП от %1 до %2</source>
            <translation>, potential from %1 to %2</translation>
        </message>
        <message>
            <source>без имени</source>
            <translation>untitled</translation>
        </message>
        <message>
            <source>Нет ни показаний, ни комментариев.</source>
            <translation>No readings and no comments.</translation>
        </message>
        <message>
            <source>Шаг</source>
            <translation>Step</translation>
        </message>
        <message>
            <source>Время</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>УПП</source>
            <translation>Potential</translation>
        </message>
        <message>
            <source>Комментарий</source>
            <translation>Comment</translation>
        </message>
        <message>
            <source>стр. %1 из %2</source>
            <translation>page %1 of %2</translation>
        </message>
        <message>
            <source>Сравнение</source>
            <translation>Comparison</translation>
        </message>
        <message>
            <source>Разница</source>
            <translation>Difference</translation>
        </message>
        <message>
            <source>Шаги</source>
            <translation>Steps</translation>
        </message>
        <message>
            <source>Число</source>
            <translation>Count</translation>
        </message>
        <message>
            <source>Среднее</source>
            <translation>Mean</translation>
        </message>
        <message>
            <source>Мин.</source>
            <translation>Min.</translation>
        </message>
        <message>
            <source>Макс.</source>
            <translation>Max.</translation>
        </message>
        <message>
            <source>От фона</source>
            <translation>From bg.</translation>
        </message>
        <message>
            <source>Сравн.</source>
            <translation>Comp.</translation>
        </message>
        <message>
            <source>фон</source>
            <translation>background</translation>
        </message>
        <message>
            <source> · сравнение: %1</source>
            <translation> · compared with: %1</translation>
        </message>
        <message>
            <source>Сводка по фазам</source>
            <translation>Phase summary</translation>
        </message>
        <message>
            <source>Фазы начинаются с шагов с комментарием, фон — шаги до первого комментария. Число — показаний в фазе. Среднее — по шагам с показанием, округлено до 0,1 (половины — от нуля); изменение и разница — разности округлённых средних.</source>
            <translation>Phases begin at the steps with a comment, the background is the steps before the first comment. Count is the readings of the phase. The mean is over the steps with a reading, rounded to 0.1 (halves away from zero); the change and the difference are differences of the rounded means.</translation>
        </message>
    </context>
    <context>
        <name>QPrintPreviewDialog</name>
        <message>
            <source>Print</source>
            <translation>Print</translation>
        </message>
    </context>
    <context>
        <name>RecoveryBoxes</name>
        <message>
            <source>Восстановить несохранённые данные?</source>
            <translation>Restore the unsaved readings?</translation>
        </message>
        <message>
            <source>Последнее изменение: %1</source>
            <translation>Last changed: %1</translation>
        </message>
        <message>
            <source>Файл: %1</source>
            <translation>File: %1</translation>
        </message>
        <message>
            <source>Восстановить</source>
            <translation>Restore</translation>
        </message>
        <message>
            <source>Не восстанавливать</source>
            <translation>Do Not Restore</translation>
        </message>
        <message>
            <source>Файл восстановления повреждён и не может быть прочитан. Он сохранён под именем:</source>
            <translation>The recovery file is damaged and cannot be read. It has been kept as:</translation>
        </message>
        <message>
            <source>Файлы восстановления повреждены и не могут быть прочитаны. Они сохранены под именами:</source>
            <translation>The recovery files are damaged and cannot be read. They have been kept as:</translation>
        </message>
    </context>
    <context>
        <name>RecoveryFolder</name>
        <message>
            <source>Не удалось создать папку восстановления %1</source>
            <translation>Cannot make the recovery folder %1</translation>
        </message>
        <message>
            <source>Не удалось заблокировать файл восстановления %1</source>
            <translation>Cannot lock the recovery file %1</translation>
        </message>
    </context>
    <context>
        <name>RecoveryStart</name>
        <message>
            <source>Не удалось удалить файл восстановления %1: %2</source>
            <translation>Cannot remove the recovery file %1: %2</translation>
        </message>
    </context>
    <context>
        <name>RecoveryWriter</name>
        <message>
            <source>Не удалось создать папку файла восстановления %1</source>
            <translation>Cannot make the folder of the recovery file %1</translation>
        </message>
        <message>
            <source>Не удалось записать файл восстановления %1: %2</source>
            <translation>Cannot write the recovery file %1: %2</translation>
        </message>
        <message>
            <source>Не удалось удалить файл восстановления %1: %2</source>
            <translation>Cannot remove the recovery file %1: %2</translation>
        </message>
    </context>
    <context>
        <name>ReplaceFileBox</name>
        <message>
            <source>%1 уже существует.
Заменить его?</source>
            <translation>%1 already exists.
Do you want to replace it?</translation>
        </message>
        <message>
            <source>&amp;Да</source>
            <translation>&amp;Yes</translation>
        </message>
        <message>
            <source>&amp;Нет</source>
            <translation>&amp;No</translation>
        </message>
        <message>
            <source>%1 изменён на диске после того, как был открыт или сохранён здесь.
Заменить его?</source>
            <translation>%1 has changed on the disk since it was opened or saved here.
Do you want to replace it?</translation>
        </message>
        <message>
            <source>%1 удалён или перемещён после того, как был открыт или сохранён здесь.
Сохранить его снова?</source>
            <translation>%1 has been deleted or moved since it was opened or saved here.
Do you want to save it again?</translation>
        </message>
    </context>
    <context>
        <name>SaveChangesBox</name>
        <message>
            <source>Сохранить изменения?</source>
            <translation>Save the changes?</translation>
        </message>
        <message>
            <source>Сохранить</source>
            <translation>Save</translation>
        </message>
        <message>
            <source>Не сохранять</source>
            <translation>Don't Save</translation>
        </message>
        <message>
            <source>Отмена</source>
            <translation>Cancel</translation>
        </message>
    </context>
    <context>
        <name>SeriesFile</name>
        <message>
            <source>Комментарий шага %1 длиннее %2 знаков, которые вмещает файл серии</source>
            <translation>The comment of step %1 is longer than the %2 characters a series file holds</translation>
        </message>
        <message>
            <source>Комментарий шага %1 содержит перевод строки или знак, который файл серии не может сохранить</source>
            <translation>The comment of step %1 holds a line break or a character that a series file cannot store</translation>
        </message>
        <message>
            <source>Показание шага %1 слишком длинное для файла серии</source>
            <translation>The reading of step %1 is too long for a series file</translation>
        </message>
        <message>
            <source>Строка %1 длиннее, чем вмещает файл серии</source>
            <translation>Line %1 is longer than a series file holds</translation>
        </message>
        <message>
            <source>Файл начинается с метки UTF-8, но комментарий не в кодировке UTF-8</source>
            <translation>The file begins with the UTF-8 mark, but a comment is not in UTF-8</translation>
        </message>
        <message>
            <source>В комментарии символ %1, которого нет в кодировке Windows-1251 файла серии</source>
            <translation>The comment holds the character %1, which the series file's Windows-1251 encoding lacks</translation>
        </message>
    </context>
    <context>
        <name>SpreadsheetCsv</name>
        <message>
            <source>Шаг</source>
            <translation>Step</translation>
        </message>
        <message>
            <source>Секунды</source>
            <translation>Seconds</translation>
        </message>
        <message>
            <source>УПП</source>
            <translation>Potential</translation>
        </message>
        <message>
            <source>Комментарий</source>
            <translation>Comment</translation>
        </message>
    </context>
    <context>
        <name>TComparison</name>
        <message>
            <source>Сравнить с</source>
            <translation>Compare with</translation>
        </message>
        <message>
            <source>Файл сравнения: %1, строка %2</source>
            <translation>Comparison file: %1, line %2</translation>
        </message>
        <message>
            <source>Файл сравнения: %1</source>
            <translation>Comparison file: %1</translation>
        </message>
    </context>
    <context>
        <name>TForm1</name>
        <message>
            <source>Значение УПП:</source>
            <translation>Potential:</translation>
        </message>
        <message>
            <source>Значение УПП</source>
            <translation>Potential</translation>
        </message>
        <message>
            <source>0</source>
            <translation>0</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Коментарий:</source>
            <translation>Comment:</translation>
        </message>
        <message>
            <source>Коментарий</source>
            <translation>Comment</translation>
        </message>
        <message>
            <source>Redraw</source>
            <translation>Redraw</translation>
        </message>
        <message>
            <source>шаг</source>
            <translation>step</translation>
        </message>
        <message>
            <source>1</source>
            <translation>1</translation>
        </message>
        <message>
            <source>График УПП</source>
            <translation>Potential chart</translation>
        </message>
        <message>
            <source>Коментарии</source>
            <translation>Comments</translation>
        </message>
        <message>
            <source>Зафиксировать График</source>
            <translation>Fix the Chart</translation>
        </message>
        <message>
            <source>&amp;Файл</source>
            <translation>&amp;File</translation>
        </message>
        <message>
            <source>Последние &amp;файлы</source>
            <translation>Recent &amp;Files</translation>
        </message>
        <message>
            <source>&amp;Правка</source>
            <translation>&amp;Edit</translation>
        </message>
        <message>
            <source>&amp;?</source>
            <translation>&amp;?</translation>
        </message>
        <message>
            <source>&amp;Новый</source>
            <translation>&amp;New</translation>
        </message>
        <message>
            <source>Ctrl+N</source>
            <translation>Ctrl+N</translation>
        </message>
        <message>
            <source>&amp;Открыть...</source>
            <translation>&amp;Open...</translation>
        </message>
        <message>
            <source>F2</source>
            <translation>F2</translation>
        </message>
        <message>
            <source>&amp;Сохранить...</source>
            <translation>&amp;Save...</translation>
        </message>
        <message>
            <source>Ctrl+S</source>
            <translation>Ctrl+S</translation>
        </message>
        <message>
            <source>Экспорт &amp;графика...</source>
            <translation>&amp;Export Chart...</translation>
        </message>
        <message>
            <source>&amp;Экспорт в CSV...</source>
            <translation>Export to &amp;CSV...</translation>
        </message>
        <message>
            <source>Экспорт п&amp;ротокола (PDF)...</source>
            <translation>Export P&amp;rotocol (PDF)...</translation>
        </message>
        <message>
            <source>Предвари&amp;тельный просмотр...</source>
            <translation>Print Pre&amp;view...</translation>
        </message>
        <message>
            <source>&amp;Печать...</source>
            <translation>&amp;Print...</translation>
        </message>
        <message>
            <source>Ctrl+P</source>
            <translation>Ctrl+P</translation>
        </message>
        <message>
            <source>&amp;Выход</source>
            <translation>E&amp;xit</translation>
        </message>
        <message>
            <source>&amp;Отменить</source>
            <translation>&amp;Undo</translation>
        </message>
        <message>
            <source>&amp;Повторить</source>
            <translation>&amp;Redo</translation>
        </message>
        <message>
            <source>&amp;Копировать график</source>
            <translation>&amp;Copy Chart</translation>
        </message>
        <message>
            <source>Ctrl+Shift+C</source>
            <translation>Ctrl+Shift+C</translation>
        </message>
        <message>
            <source>О&amp;чистить шаг</source>
            <translation>C&amp;lear Step</translation>
        </message>
        <message>
            <source>Ctrl+Shift+Del</source>
            <translation>Ctrl+Shift+Del</translation>
        </message>
        <message>
            <source>&amp;Таблица показаний</source>
            <translation>Readings &amp;Table</translation>
        </message>
        <message>
            <source>Ctrl+T</source>
            <translation>Ctrl+T</translation>
        </message>
        <message>
            <source>&amp;Помощь</source>
            <translation>&amp;Help</translation>
        </message>
        <message>
            <source>F1</source>
            <translation>F1</translation>
        </message>
        <message>
            <source>&amp;О программе</source>
            <translation>&amp;About</translation>
        </message>
        <message>
            <source>Не удалось сохранить несохранённые показания: файл восстановления не открыт</source>
            <translation>Cannot keep the unsaved readings: no recovery file is open</translation>
        </message>
        <message>
            <source>&amp;Анализ</source>
            <translation>&amp;Analysis</translation>
        </message>
        <message>
            <source>&amp;Сравнить с...</source>
            <translation>&amp;Compare with...</translation>
        </message>
        <message>
            <source>&amp;Убрать сравнение</source>
            <translation>&amp;Remove comparison</translation>
        </message>
        <message>
            <source>Сво&amp;дка по фазам...</source>
            <translation>Phase &amp;summary...</translation>
        </message>
        <message>
            <source>Ctrl+Shift+F</source>
            <translation>Ctrl+Shift+F</translation>
        </message>
    </context>
    <context>
        <name>TForm2</name>
        <message>
            <source>Помощь</source>
            <translation>Help</translation>
        </message>
        <message>
            <source>Ormivo</source>
            <translation>Ormivo</translation>
        </message>
        <message>
            <source>ILVOR</source>
            <translation>ILVOR</translation>
        </message>
        <message>
            <source>Подробное описание программы Вы можете найти на сайте:</source>
            <translation>You will find a full description of the program on the website:</translation>
        </message>
        <message>
            <source>Программа для построения графика динамики медленной электрической активности мозга
Ormivo ILVOR Vidaz

Значение потенциала, измеренное прибором ILVOR, введите в поле «Значение УПП» и нажмите OK. Вводите значения одно за другим, и программа построит по ним график. Каждый шаг может нести «Комментарий» — текст, описывающий событие в этот момент эксперимента. Всего можно ввести до 99 шагов: наберите значение и комментарий в их полях и нажмите OK. Место комментария отмечается меткой в строке над графиком. Перемещая ползунок, Вы проходите по введённым данным и видите значение потенциала и комментарий для каждого момента эксперимента. По шагам можно идти и не уходя из полей значения и комментария: стрелки вверх и вниз переводят на шаг вперёд и назад, Page Up и Page Down — на три шага, Ctrl+End — к последнему шагу, Ctrl+Home — к первому. Ошибочно введённое значение отменяется через меню Правка – Отменить (Ctrl+Z) и возвращается через Правка – Повторить (Ctrl+Y). Правка – Очистить шаг (Ctrl+Shift+Delete) убирает значение и комментарий текущего шага. Все шаги сразу видны в окне Правка – Таблица показаний (Ctrl+T): шаг, время от начала, значение УПП и комментарий. Выбранная строка становится текущим шагом. Enter, F2 или набор текста начинают правку ячейки, Escape отменяет её; значение набирается как в поле «Значение УПП». Delete очищает выбранные ячейки (Shift+Пробел выделяет строку), Ctrl+C копирует их для электронной таблицы, Ctrl+V вставляет столбец значений, значения с комментариями или строки с заголовком из электронной таблицы. Escape закрывает окно.

Чтобы изучать графики разной длины, график можно «зафиксировать», отметив соответствующий флажок.

График можно сохранить в файл через меню Файл – Сохранить, а файлы ilg снова открываются для просмотра и редактирования через меню Файл – Открыть (F2 или Ctrl+O). Выход из программы — Файл – Выход (Ctrl+Q). Пока введённые данные не сохранены, программа держит их копию на диске и после сбоя или аварийного завершения при следующем запуске предложит их восстановить.

Чтобы сравнить эксперимент с другим, например с прошлой записью того же испытуемого, выберите Анализ – Сравнить с... и файл ilg: его кривая пойдёт под текущей тонкой пунктирной линией, обе на одной шкале, а подпись под графиком назовёт оба файла. Сравнение ничего не меняет в текущей серии и не сохраняется в ней; оно остаётся и после Нового и Открыть, пока его не уберёт Анализ – Убрать сравнение. Анализ – Сводка по фазам (Ctrl+Shift+F) делит шаги на фазы по комментариям: фон — шаги до первого комментария, затем каждый шаг с комментарием до следующего. Для каждой фазы даются число показаний, их среднее, наименьшее и наибольшее значение и изменение среднего от фона, при сравнении — и среднее сравнения с разницей. Средние считаются по шагам с показанием и округляются до 0,1, половины — от нуля (12,25 даёт 12,3); изменение и разница — разности округлённых средних. Так же они стоят в протоколе и в сводке CSV.
</source>
            <translation>A program for charting the dynamics of the brain's slow electrical activity
Ormivo ILVOR Vidaz

Type the potential that the ILVOR device measured into the "Potential" field and press OK. Enter the values one after another, and the program charts them. Each step may carry a "Comment": a text describing what happened at that moment of the experiment. Up to 99 steps can be entered: type the value and the comment into their fields and press OK. A comment's place is marked in the strip above the chart. Moving the slider, you go through the readings entered and see the potential and the comment of every moment of the experiment. You can also move between the steps without leaving the value and comment fields: the Up and Down arrows go one step forward and back, Page Up and Page Down three steps, Ctrl+End to the last step, Ctrl+Home to the first. A value entered by mistake is taken back with Edit – Undo (Ctrl+Z) and stored again with Edit – Redo (Ctrl+Y). Edit – Clear Step (Ctrl+Shift+Delete) removes the current step's value and comment. Every step is shown at once in the window Edit – Readings Table (Ctrl+T): the step, the time from the start, the potential and the comment. The row chosen becomes the current step. Enter, F2 or typing starts editing a cell, Escape gives the edit up; a value is typed as in the "Potential" field. Delete clears the chosen cells (Shift+Space chooses the row), Ctrl+C copies them for a spreadsheet, Ctrl+V pastes a column of values, values with comments, or rows with their header from a spreadsheet. Escape closes the window.

To study charts of different lengths, the chart can be "fixed" by ticking the box of that name.

The chart is saved to a file with File – Save, and ilg files open again for viewing and editing with File – Open (F2 or Ctrl+O). File – Exit (Ctrl+Q) ends the program. While the readings entered are not saved, the program keeps a copy of them on the disk and, after a failure or a crash, offers to restore them at the next start.

To compare the experiment with another, for example the same subject's last recording, choose Analysis – Compare with... and an ilg file: its curve runs under the current one as a thin dashed line, both on one scale, and the legend under the chart names both files. The comparison changes nothing of the current series and is not saved with it; it stays across New and Open until Analysis – Remove comparison. Analysis – Phase summary (Ctrl+Shift+F) divides the steps into phases at the comments: the background is the steps before the first comment, then each commented step up to the next. For each phase it gives the number of readings, their mean, least and greatest value and the change of the mean from the background's, and with a comparison the comparison's mean and the difference. Means are taken over the steps with a reading and rounded to 0.1, halves away from zero (12.25 gives 12.3); the change and the difference are differences of the rounded means. The protocol and the CSV summary show them the same way.
</translation>
        </message>
        <message>
            <source>Сайт с описанием программы: %1</source>
            <translation>The program's website: %1</translation>
        </message>
        <message>
            <source>Текст помощи</source>
            <translation>Help text</translation>
        </message>
        <message>
            <source>Руководство пользователя</source>
            <translation>User Guide</translation>
        </message>
        <message>
            <source>Файл помощи не найден: %1</source>
            <translation>The help file is not there: %1</translation>
        </message>
        <message>
            <source>Не удалось открыть адрес помощи %1: в системе нет программы, которая его откроет</source>
            <translation>Cannot open the help address %1: no program on this system opens it</translation>
        </message>
    </context>
    <context>
        <name>TForm3</name>
        <message>
            <source>О программе</source>
            <translation>About</translation>
        </message>
        <message>
            <source>Ormivo</source>
            <translation>Ormivo</translation>
        </message>
        <message>
            <source>ILVOR</source>
            <translation>ILVOR</translation>
        </message>
        <message>
            <source>Программа построения графика динамики медленной электрической активности мозга</source>
            <translation>A program for charting the dynamics of the brain's slow electrical activity</translation>
        </message>
        <message>
            <source>Vidaz Visualisation Software</source>
            <translation>Vidaz Visualisation Software</translation>
        </message>
        <message>
            <source>ver.</source>
            <translation>ver.</translation>
        </message>
    </context>
    <context>
        <name>TPhaseSummaryWindow</name>
        <message>
            <source>Сводка по фазам</source>
            <translation>Phase summary</translation>
        </message>
        <message>
            <source>Фазы начинаются с шагов с комментарием; фон — шаги до первого комментария. Среднее — по шагам с показанием, округлено до 0,1 (половины — от нуля); изменение — разность округлённых средних фазы и фона.</source>
            <translation>Phases begin at the steps with a comment; the background is the steps before the first comment. The mean is over the steps with a reading, rounded to 0.1 (halves away from zero); the change is the difference of the rounded means of the phase and the background.</translation>
        </message>
        <message>
            <source>Шаг</source>
            <translation>Step</translation>
        </message>
        <message>
            <source>Время</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>Показаний</source>
            <translation>Readings</translation>
        </message>
        <message>
            <source>Среднее</source>
            <translation>Mean</translation>
        </message>
        <message>
            <source>Наименьшее</source>
            <translation>Least</translation>
        </message>
        <message>
            <source>Наибольшее</source>
            <translation>Greatest</translation>
        </message>
        <message>
            <source>Изменение от фона</source>
            <translation>Change from background</translation>
        </message>
        <message>
            <source>Среднее сравнения</source>
            <translation>Comparison mean</translation>
        </message>
        <message>
            <source>Разница</source>
            <translation>Difference</translation>
        </message>
        <message>
            <source>Комментарий</source>
            <translation>Comment</translation>
        </message>
        <message>
            <source>фон</source>
            <translation>background</translation>
        </message>
    </context>
    <context>
        <name>TReadingsTableModel</name>
        <message>
            <source>Шаг</source>
            <translation>Step</translation>
        </message>
        <message>
            <source>Время</source>
            <translation>Time</translation>
        </message>
        <message>
            <source>УПП</source>
            <translation>Potential</translation>
        </message>
        <message>
            <source>Комментарий</source>
            <translation>Comment</translation>
        </message>
        <message>
            <source>нет значения</source>
            <translation>no value</translation>
        </message>
        <message>
            <source>нет комментария</source>
            <translation>no comment</translation>
        </message>
        <message numerus="yes">
            <source>«%1» — длиннее %n знаков: значение УПП набирается как в поле «Значение УПП».</source>
            <translation>
                <numerusform>"%1" is longer than %n character: a potential is typed as in the "Potential" field.</numerusform>
                <numerusform>"%1" is longer than %n characters: a potential is typed as in the "Potential" field.</numerusform>
            </translation>
        </message>
        <message>
            <source>«%1» — не целое число: значение УПП — целое число, например 12, -5 или $1F.</source>
            <translation>"%1" is not a whole number: a potential is a whole number, such as 12, -5 or $1F.</translation>
        </message>
        <message>
            <source>Вставка не выполнена: в буфере обмена нет текста.</source>
            <translation>Nothing was pasted: the clipboard holds no text.</translation>
        </message>
        <message>
            <source>Вставка не выполнена: строка %1 («%2») пришлась бы на шаг %3, а шагов в серии %4.</source>
            <translation>Nothing was pasted: row %1 ("%2") would fall on step %3, and a series has %4 steps.</translation>
        </message>
        <message>
            <source>Вставка не выполнена: в строке %1 («%2») полей больше, чем столбцов в таблице.</source>
            <translation>Nothing was pasted: row %1 ("%2") has more fields than the table has columns.</translation>
        </message>
        <message>
            <source>Вставка не выполнена: строка %1 (шаг %2): %3</source>
            <translation>Nothing was pasted: row %1 (step %2): %3</translation>
        </message>
    </context>
    <context>
        <name>TReadingsWindow</name>
        <message>
            <source>Таблица показаний</source>
            <translation>Readings Table</translation>
        </message>
        <message>
            <source>Шаги серии: время от начала, значение УПП и комментарий. Enter или F2 — изменить, Delete — очистить, Ctrl+C — копировать, Ctrl+V — вставить, Escape — закрыть окно.</source>
            <translation>The series' steps: the time from the start, the potential and the comment. Enter or F2 edits, Delete clears, Ctrl+C copies, Ctrl+V pastes, Escape closes the window.</translation>
        </message>
        <message>
            <source>&amp;Очистить</source>
            <translation>C&amp;lear</translation>
        </message>
        <message>
            <source>&amp;Копировать</source>
            <translation>&amp;Copy</translation>
        </message>
        <message>
            <source>&amp;Вставить</source>
            <translation>&amp;Paste</translation>
        </message>
        <message>
            <source>Выделить &amp;строку</source>
            <translation>Select &amp;Row</translation>
        </message>
    </context>
    <context>
        <name>TRefusedEntryCue</name>
        <message>
            <source>Значение «%1» не сохранено: нужно целое число</source>
            <translation>The value "%1" was not stored: a whole number is needed</translation>
        </message>
    </context>
    <context>
        <name>Windows1251</name>
        <message>
            <source>Кодировка текста Windows-1251 недоступна</source>
            <translation>The Windows-1251 text encoding is not available</translation>
        </message>
    </context>
</TS>
