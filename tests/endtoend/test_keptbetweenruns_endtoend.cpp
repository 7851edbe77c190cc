// SPDX-License-Identifier: GPL-3.0-or-later
// The built program under a real X server with a window manager, driven by
// real keys and started again: Save asks before it replaces another
// experiment's file and not before its own; the dialogs start in the last
// series folder, the recent files open from "Файл", and the window stands
// where it was left; damaged or unwritable settings change nothing else.

#include <QtTest>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Presentation.h"
#include "ProgramSettings.h"
#include "SavedReadings.h"
#include "XServer.h"

namespace {

const QString Caption = QRegularExpression::escape(MainWindowCaption());
const QString MainWindowName = QStringLiteral("^") + Caption + u'$';
const char BoxName[] = "^Ormivo ILVOR\\(G\\)$";
// Qt's own title of its save dialog, in Russian; the question before a
// replacement has it too, as the export dialogs' question does.
const QString SaveDialogName = QStringLiteral("Сохранить как");

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteSeries(const QString &path, const QByteArray &reading)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int step = 1; step <= 99; ++step)
        file.write(QByteArray::number(step) + '\t' + (step == 1 ? reading : QByteArray("101010")) + "\t\r\n");
}

// The window's outer corner and size as the X server has it.
QRect Geometry(const QString &window)
{
    const QString text = RunXdotool({"getwindowgeometry", "--shell", window});
    QMap<QString, int> values;
    for (const QString &line : text.split(u'\n'))
        values[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
    return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
}

} // namespace

class KeptBetweenRunsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void save_overAnotherExperimentsFile_asks_noKeepsIt_yesReplaces_ownFileAsksNothing();
    void restart_dialogsInTheLastFolder_recentFilesOpen_goneOneLeaves_windowWhereLeft();
    void damagedOrUnwritableSettings_changeNothingElse_data();
    void damagedOrUnwritableSettings_changeNothingElse();

private:
    // Starts the program and waits for its main window to be active.
    void Start(const QStringList &arguments = {});
    // Closes the main window as the window manager's close button does.
    void Close();
    // Opens the save dialog with Ctrl+S and waits for it; returns it.
    QString SaveDialog();
    QString Title() const { return RunXdotool({"getwindowname", m_window}); }
    QString Path(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_program;
    QString m_window;
};

void KeptBetweenRunsEndToEndTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == u"xcb", "needs a real X server");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    QVERIFY2(QFileInfo(qEnvironmentVariable("ILVOR_PROGRAM")).isExecutable(), "ILVOR_PROGRAM must name the built program");
    QVERIFY2(RunXdotool({"get_num_desktops"}).toInt() > 0, "needs a window manager");
}

void KeptBetweenRunsEndToEndTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Each case's own recovery folder and settings, nothing left from the last.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Path(QStringLiteral("data"))));
    QFile::remove(ProgramSettingsFile());
    QDir(QFileInfo(ProgramSettingsFile()).path()).removeRecursively();
    QFile::remove(QFileInfo(ProgramSettingsFile()).path());
}

void KeptBetweenRunsEndToEndTest::cleanup()
{
    if (QTest::currentTestFailed())
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir::temp().filePath(QStringLiteral("ilvor-kept-failed.png")));
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
}

void KeptBetweenRunsEndToEndTest::Start(const QStringList &arguments)
{
    m_program.setProgram(qEnvironmentVariable("ILVOR_PROGRAM"));
    m_program.setArguments(arguments);
    // Not where the series are: the dialogs must not start here.
    m_program.setWorkingDirectory(QDir::rootPath());
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start();
    QVERIFY(m_program.waitForStarted());
    m_window = FindWindow(Caption + u'$', m_program.processId(), 30000);
    QVERIFY2(!m_window.isEmpty(), "the main window did not appear");
    QVERIFY2(WaitForActive(m_window) == m_window, "the main window did not become active");
}

void KeptBetweenRunsEndToEndTest::Close()
{
    QCOMPARE(WaitForActive(m_window), m_window);
    Keys({"alt+F4"});
    QVERIFY2(m_program.waitForFinished(20000), "the program did not end when its window closed");
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);
}

QString KeptBetweenRunsEndToEndTest::SaveDialog()
{
    Keys({"ctrl+s"});
    QString dialog;
    QDeadlineTimer deadline(10000);
    do {
        const QString active = ActiveWindow();
        if (!active.isEmpty() && RunXdotool({"getwindowname", active}, true) == SaveDialogName)
            dialog = active;
        else
            QTest::qWait(100);
    } while (dialog.isEmpty() && !deadline.hasExpired());
    // Drawn in full, its folder listed, before a name is typed.
    if (!dialog.isEmpty() && !WaitForStillScreen())
        return {};
    return dialog;
}

void KeptBetweenRunsEndToEndTest::save_overAnotherExperimentsFile_asks_noKeepsIt_yesReplaces_ownFileAsksNothing()
{
    SetProgramLastFolder(m_dir->path());
    const QString other = Path(QStringLiteral("other.ilg"));
    WriteSeries(other, "7");
    const QByteArray before = ReadAll(other);
    Start();
    Keys({"1", "2", "Return"});

    // The name as typed, without its extension: the question names the file.
    const QString dialog = SaveDialog();
    QVERIFY2(!dialog.isEmpty(), "the save dialog did not come up");
    QVERIFY2(TypeShown(QStringLiteral("other")), "the typed name did not show");
    Keys({"Return"});
    const QString question = WaitForActive(dialog, true);
    QVERIFY2(!question.isEmpty() && question != m_window, "no question before replacing another experiment's file");
    QCOMPARE(RunXdotool({"getwindowname", question}), SaveDialogName);
    // "Нет" has the focus: back to the dialog, the file as it was.
    Keys({"Return"});
    const QString back = WaitForActive(question, true);
    QVERIFY2(!back.isEmpty() && back != m_window, "not back in the dialog after \"Нет\"");
    QCOMPARE(RunXdotool({"getwindowname", back}), SaveDialogName);
    QCOMPARE(ReadAll(other), before);

    // Again, "Да" this time: the file holds the new series.
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full again");
    Keys({"Return"});
    const QString again = WaitForActive(back, true);
    QVERIFY2(!again.isEmpty() && again != m_window, "no question the second time");
    QCOMPARE(ReadAll(other), before);
    Keys({"Tab", "space"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_COMPARE(ReadingsIn(other).value(0), QStringLiteral("12"));
    QTRY_COMPARE(Title(), QStringLiteral("other.ilg — ") + MainWindowCaption());

    // Its own file now: offered, and replaced with no question.
    Keys({"3", "0", "Return"});
    SaveDialog();
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_COMPARE(ReadingsIn(other).mid(0, 3), (QStringList{"12", "30", "101010"}));
    QVERIFY(FindWindow(QStringLiteral("^Сохранить как$"), m_program.processId(), 500).isEmpty());
}

void KeptBetweenRunsEndToEndTest::restart_dialogsInTheLastFolder_recentFilesOpen_goneOneLeaves_windowWhereLeft()
{
    const QString folder = Path(QStringLiteral("series"));
    QVERIFY(QDir().mkpath(folder));
    Start();
    const QRect centred = Geometry(m_window);

    // The first save names its folder in full; the second is typed bare, into it.
    Keys({"5", "Return"});
    SaveDialog();
    QVERIFY2(TypeShown(ProgramPath(folder + QStringLiteral("/first"))), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_COMPARE(ReadingsIn(folder + QStringLiteral("/first.ilg")).value(0), QStringLiteral("5"));
    Keys({"ctrl+n"});
    Keys({"6", "Return"});
    SaveDialog();
    QVERIFY2(TypeShown(QStringLiteral("second")), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_COMPARE(ReadingsIn(folder + QStringLiteral("/second.ilg")).value(0), QStringLiteral("6"));

    const QPoint moved = centred.topLeft() + QPoint(-150, 90);
    RunXdotool({"windowmove", "--sync", m_window, QString::number(moved.x()), QString::number(moved.y())});
    QTRY_VERIFY2_WITH_TIMEOUT(Geometry(m_window) != centred, "the window did not move", 10000);
    const QRect left = Geometry(m_window);
    Close();

    // Started again: where it was left, the Open dialog in the last folder.
    Start();
    QCOMPARE(Geometry(m_window), left);
    Keys({"F2"});
    QVERIFY(!WaitForActive(m_window, true).isEmpty());
    QVERIFY2(WaitForStillScreen(), "the dialog was not drawn in full");
    QVERIFY2(TypeShown(QStringLiteral("first.ilg")), "the typed name did not show");
    Keys({"Return"});
    QTRY_COMPARE(Title(), QStringLiteral("first.ilg — ") + MainWindowCaption());

    // Recent files: first, second; the second opens from the menu by its number.
    const auto recentItem = [this](const char *number) {
        OpenFileMenu(m_window, m_program.processId());
        // "Последние файлы" is the ninth item of "Файл"; its items are
        // numbered, and the number chooses one.
        Keys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
        QVERIFY2(WaitForStillScreen(), "the menu did not settle on its item");
        const QImage shown = ScreenShot();
        Keys({"Right"});
        QVERIFY2(WaitForScreenChangeFrom(shown), "the recent files' menu did not come up");
        Keys({number});
    };
    recentItem("2");
    QTRY_COMPARE(Title(), QStringLiteral("second.ilg — ") + MainWindowCaption());

    // One that is gone is reported and leaves the list.
    QVERIFY(QFile::remove(folder + QStringLiteral("/first.ilg")));
    recentItem("2");
    const QString box = FindWindow(QString::fromLatin1(BoxName), m_program.processId());
    QVERIFY2(!box.isEmpty(), "no error box for the recent file that is gone");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_VERIFY(!ReadAll(ProgramSettingsFile()).contains("first.ilg"));
    QVERIFY(ReadAll(ProgramSettingsFile()).contains("second.ilg"));
    Close();

    // A place on no screen now: centred, as without settings.
    {
        QSettings settings(ProgramSettingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("mainWindow/x"), QStringLiteral("6000"));
        settings.setValue(QStringLiteral("mainWindow/y"), QStringLiteral("-4000"));
    }
    Start();
    QCOMPARE(Geometry(m_window), centred);
}

void KeptBetweenRunsEndToEndTest::damagedOrUnwritableSettings_changeNothingElse_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("damaged file") << true;
    QTest::newRow("folder that cannot be made") << false;
}

void KeptBetweenRunsEndToEndTest::damagedOrUnwritableSettings_changeNothingElse()
{
    QFETCH(bool, damaged);
    const QString settingsFolder = QFileInfo(ProgramSettingsFile()).path();
    QVERIFY(QDir().mkpath(QFileInfo(settingsFolder).path()));
    {
        // A damaged file; or a file where the settings' folder would be.
        QFile file(damaged ? ProgramSettingsFile() : settingsFolder);
        if (damaged)
            QVERIFY(QDir().mkpath(settingsFolder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Control bytes and a section left open, the literal's own NUL left out.
        static const char damagedText[] = "[files]\nlastFolder=\0\1\2\n[mainWindow\nx=";
        file.write(damaged ? QByteArray(damagedText, sizeof damagedText - 1) : QByteArray("not a folder"));
    }
    Start();
    Keys({"8", "Return"});
    SaveDialog();
    QVERIFY2(TypeShown(ProgramPath(Path(QStringLiteral("kept")))), "the typed name did not show");
    Keys({"Return"});
    QCOMPARE(WaitForActive(m_window), m_window);
    QTRY_COMPARE(ReadingsIn(Path(QStringLiteral("kept.ilg"))).value(0), QStringLiteral("8"));
    QVERIFY(FindWindow(QString::fromLatin1(BoxName), m_program.processId(), 500).isEmpty());
    Close();
    if (damaged)
        QVERIFY2(ReadAll(ProgramSettingsFile()).contains("kept.ilg"), "the damaged file was not replaced");
    else
        QCOMPARE(ReadAll(settingsFolder), QByteArray("not a folder"));
}

QTEST_MAIN(KeptBetweenRunsEndToEndTest)
#include "test_keptbetweenruns_endtoend.moc"
