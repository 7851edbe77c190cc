// SPDX-License-Identifier: GPL-3.0-or-later
// The settings kept between runs: what they remember, the recent list's
// rules, and that a damaged, mistyped or unwritable file, a full disk or a
// second program writing at the same time never costs more than the settings.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "UserSettings.h"

#ifndef Q_OS_WIN
#include "FileSystemLimits.h"
#endif

namespace {

// The settings' folder of a test and of its writer children.
const char FolderVariable[] = "ILVOR_TEST_SETTINGS_FOLDER";
// Set in a child: the files it adds to the recent list, one after another.
const char WriterVariable[] = "ILVOR_TEST_SETTINGS_WRITER";

// The path holds for this process alone, so a writer child has to call this too. It must come
// before the first UserSettings is made.
void UseFolder(const QString &folder)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// Makes the parent folders as needed. A failed check here leaves only this helper: the test is
// marked as failed but its next lines still run.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that is missing or can't be opened gives the same empty result as an empty file, so a
// test that compares two readings must first know that there was something to read.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class UserSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void nothingRemembered_dialogsStartInTheDocumentsFolder();
    void seriesFile_remembersItsFolderAndPutsItFirst_nonAsciiNamesWhole();
    void lastFolderGone_dialogsStartInTheDocumentsFolder();
    void recentList_newestFirst_onceEach_atMostEight_andRemove();
    void windowPlacement_roundTrip();
    void unreadableFile_countsAsNoSettings_andTheNextWriteReplacesIt_data();
    void unreadableFile_countsAsNoSettings_andTheNextWriteReplacesIt();
    void wrongTypes_areIgnoredValueByValue_data();
    void wrongTypes_areIgnoredValueByValue();
    void helpSiteAddress_readAsWrittenAndKeptByTheProgramsWrites_data();
    void helpSiteAddress_readAsWrittenAndKeptByTheProgramsWrites();
    void unwritableFolder_changesNothingAndThrowsNothing();
    void fullDisk_keepsTheFileAsItWas();
    void anotherProgramsChange_isReadBeforeTheNextChange();
    void twoWritersAtOnce_bothKeepTheirFiles();
    void lockHeldByAnotherProgram_changeWaitsThenWritesNothingAndSaysSo();

private:
    QString Path(const QString &name) const { return m_dir->filePath(name); }
    // Where the settings file must land once UseFolder() has been given the "config" folder;
    // init() checks that the program agrees.
    QString IniPath() const { return m_dir->filePath(QStringLiteral("config/ilvor/ilvor.ini")); }

    // A new folder for each test and data row; replacing the pointer deletes the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls this before every test function and every data row, so no test sees what another
// one stored.
void UserSettingsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    UseFolder(Path(QStringLiteral("config")));
    // Writer children inherit this variable and so find the same folder.
    qputenv(FolderVariable, Path(QStringLiteral("config")).toUtf8());
    // Stops a test before it could read or change the real settings of whoever runs it.
    QCOMPARE(UserSettings::FilePath(), IniPath());
}

void UserSettingsTest::nothingRemembered_dialogsStartInTheDocumentsFolder()
{
    // Reading where no folder is yet says nothing on the console.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const UserSettings settings;
    QCOMPARE(settings.LastFolder(), QString());
    QCOMPARE(settings.RecentFiles(), QStringList());
    QVERIFY(!settings.MainWindowPlacement());
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A build machine may have no documents folder; the home folder is expected then.
    const QString expected = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QCOMPARE(settings.DialogFolder(), expected);
    // The folder must not be just the one the program was started in, unless that happens to be
    // the expected one.
    QVERIFY(settings.DialogFolder() != QDir::currentPath() || expected == QDir::currentPath());
    QVERIFY2(!QFileInfo::exists(QFileInfo(IniPath()).path()), "reading made the folder");
}

void UserSettingsTest::seriesFile_remembersItsFolderAndPutsItFirst_nonAsciiNamesWhole()
{
    const QString folder = Path(QStringLiteral("Опыты & серии"));
    QVERIFY(QDir().mkpath(folder));
    // The name has a comma, an ampersand, quotation marks and letters outside ASCII, each of which
    // could be cut or altered on its way through the file.
    const QString file = folder + QStringLiteral("/опыт №1, «R&D».ilg");
    UserSettings().NoteSeriesFile(file);
    // A fresh object reads what the file holds.
    const UserSettings settings;
    QCOMPARE(settings.LastFolder(), folder);
    QCOMPARE(settings.DialogFolder(), folder);
    QCOMPARE(settings.RecentFiles(), QStringList{file});
    QVERIFY(ReadFile(IniPath()).contains("lastFolder"));
}

void UserSettingsTest::lastFolderGone_dialogsStartInTheDocumentsFolder()
{
    const QString folder = Path(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    UserSettings().SetLastFolder(folder);
    QCOMPARE(UserSettings().DialogFolder(), folder);
    QVERIFY(QDir(folder).removeRecursively());
    // The remembered path is still reported as it was stored; it is DialogFolder() that looks
    // whether the folder exists and turns to another.
    QCOMPARE(UserSettings().LastFolder(), folder);
    QVERIFY(UserSettings().DialogFolder() != folder);
}

void UserSettingsTest::recentList_newestFirst_onceEach_atMostEight_andRemove()
{
    UserSettings settings;
    QStringList added;
    // Nine files for eight places. Prepending keeps the newest first, so the list must be s9 down
    // to s2, with s1 dropped.
    for (int i = 1; i <= 9; ++i) {
        added.prepend(Path(QStringLiteral("s%1.ilg").arg(i)));
        settings.AddRecentFile(added.first());
    }
    QCOMPARE(settings.RecentFiles(), added.mid(0, 8));

    // Again: first, not twice; the same file by another spelling of its path too.
    settings.AddRecentFile(Path(QStringLiteral("s5.ilg")));
    // s5 moves from the fifth place to the first and the others keep their order, so there are
    // still eight and s2 is not pushed out.
    QStringList expected{Path(QStringLiteral("s5.ilg")), Path(QStringLiteral("s9.ilg")), Path(QStringLiteral("s8.ilg")),
                         Path(QStringLiteral("s7.ilg")), Path(QStringLiteral("s6.ilg")), Path(QStringLiteral("s4.ilg")),
                         Path(QStringLiteral("s3.ilg")), Path(QStringLiteral("s2.ilg"))};
    QCOMPARE(settings.RecentFiles(), expected);
    // Neither "sub" nor the file is on the disk, so the spelling has to be brought into one form
    // without looking the file up.
    settings.AddRecentFile(m_dir->path() + QStringLiteral("/sub/../s3.ilg"));
    // s3 stood at index 6 of the list above.
    expected.move(6, 0);
    QCOMPARE(settings.RecentFiles(), expected);

    settings.RemoveRecentFile(Path(QStringLiteral("s9.ilg")));
    expected.removeAll(Path(QStringLiteral("s9.ilg")));
    QCOMPARE(settings.RecentFiles(), expected);
    // Removing a name that isn't in the list leaves the list alone.
    settings.RemoveRecentFile(Path(QStringLiteral("never.ilg")));
    QCOMPARE(settings.RecentFiles(), expected);
    // Down to the last one: an emptied list must read back as empty, not as a list with one empty
    // name.
    while (!expected.isEmpty())
        settings.RemoveRecentFile(expected.takeFirst());
    QCOMPARE(settings.RecentFiles(), QStringList());

    // A name with a comma, the list's separator in the file, stays one name.
    const QString comma = Path(QStringLiteral("a, b.ilg"));
    settings.AddRecentFile(comma);
    settings.AddRecentFile(Path(QStringLiteral("c.ilg")));
    QCOMPARE(settings.RecentFiles(), (QStringList{Path(QStringLiteral("c.ilg")), comma}));
}

void UserSettingsTest::windowPlacement_roundTrip()
{
    // A negative x is an ordinary place on a screen to the left of the main one, so it must not be
    // taken for a damaged value. The four numbers differ, so that a mix-up between them would
    // show.
    UserSettings().SetMainWindowPlacement({QRect(-20, 35, 845, 590), false});
    std::optional<WindowPlacement> placement = UserSettings().MainWindowPlacement();
    QVERIFY(placement);
    QCOMPARE(placement->Geometry, QRect(-20, 35, 845, 590));
    QVERIFY(!placement->Maximized);

    // Written over the first placement: both the geometry and the flag must be the new ones.
    UserSettings().SetMainWindowPlacement({QRect(100, 200, 845, 590), true});
    placement = UserSettings().MainWindowPlacement();
    QVERIFY(placement);
    QCOMPARE(placement->Geometry, QRect(100, 200, 845, 590));
    QVERIFY(placement->Maximized);
}

void UserSettingsTest::unreadableFile_countsAsNoSettings_andTheNextWriteReplacesIt_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray noise;
    // Noise that is the same on every run, so a failure can be repeated. As 7919 is odd, each of
    // the 256 byte values comes exactly twice in 512 bytes; the first two are 13 and 252.
    for (int i = 0; i < 512; ++i)
        noise += char((i * 7919 + 13) % 256);
    QTest::newRow("noise") << noise;
    QTest::newRow("cut in a section name") << QByteArray("[files]\nlastFolder=/tmp\n[mainWin");
    // The length is given because the text holds a zero byte, where it would otherwise end: 8
    // bytes for the section line, 16 for the folder line and 3 of binary make 27.
    QTest::newRow("binary after a good line") << QByteArray("[files]\nlastFolder=/tmp\n\0\1\2", 27);
}

void UserSettingsTest::unreadableFile_countsAsNoSettings_andTheNextWriteReplacesIt()
{
    QFETCH(QByteArray, content);
    WriteFile(IniPath(), content);
    const QByteArray before = ReadFile(IniPath());
    {
        // The object is gone before the file is compared, so a write made on its destruction would
        // be noticed too.
        const UserSettings settings;
        QCOMPARE(settings.RecentFiles(), QStringList());
        QVERIFY(!settings.MainWindowPlacement());
        // The folder line is good in two of the rows, yet nothing is taken from a file that is
        // damaged elsewhere.
        QCOMPARE(settings.LastFolder(), QString());
    }
    QCOMPARE(ReadFile(IniPath()), before);

    const QString file = Path(QStringLiteral("kept.ilg"));
    // One call must store both the file and its folder, in a file that can be read again.
    UserSettings().NoteSeriesFile(file);
    QCOMPARE(UserSettings().RecentFiles(), QStringList{file});
    QCOMPARE(UserSettings().LastFolder(), m_dir->path());
}

void UserSettingsTest::wrongTypes_areIgnoredValueByValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("placement");
    QTest::addColumn<int>("recent");
    QTest::addColumn<bool>("lastFolder");
    // A good section. The rows below spoil one value of it at a time; the columns then say whether
    // a placement, how many recent files and whether a last folder must survive.
    const QByteArray window = "[mainWindow]\nx=10\ny=20\nwidth=845\nheight=590\nmaximized=false\n";
    QTest::newRow("all good") << QByteArray("[files]\nlastFolder=/tmp\nrecent=/a.ilg, /b.ilg\n" + window) << true << 2
                              << true;
    // One bad number costs the whole placement, as three quarters of a rectangle are of no use,
    // but the recent file in the other section stays.
    QTest::newRow("x is text") << QByteArray("[files]\nrecent=/a.ilg\n" + window).replace("x=10", "x=left") << false
                               << 1 << false;
    QTest::newRow("width negative") << QByteArray(window).replace("width=845", "width=-5") << false << 0 << false;
    // Beyond the largest 32-bit int, 2147483647, so it can't be read as one.
    QTest::newRow("height huge") << QByteArray(window).replace("height=590", "height=99999999999") << false << 0
                                 << false;
    // A plain QVariant conversion would take this word for true, as it does any text other than an
    // empty one, "0" or "false".
    QTest::newRow("maximized neither") << QByteArray(window).replace("maximized=false", "maximized=perhaps") << false
                                       << 0 << false;
    // QSettings reads an unquoted comma as a separator, so this value arrives as a list and not as
    // text.
    QTest::newRow("maximized a list") << QByteArray(window).replace("maximized=false", "maximized=true, false")
                                      << false << 0 << false;
    // QSettings' own notation for a stored QRect: the value arrives as a rectangle where a number
    // is wanted.
    QTest::newRow("x a rectangle") << QByteArray(window).replace("x=10", "x=@Rect(1 2 3 4)") << false << 0 << false;
    // Both values of the first section are refused, one for its type and one for being relative,
    // while the placement after them is still taken.
    QTest::newRow("recent a byte array, folder relative")
        << QByteArray("[files]\nlastFolder=series\nrecent=@ByteArray(/a.ilg)\n" + window) << true << 0 << false;
    // Of four entries one is left: the relative and the empty name are dropped and the repeated
    // /b.ilg counts once.
    QTest::newRow("recent with relative and empty names")
        << QByteArray("[files]\nrecent=a.ilg, , /b.ilg, /b.ilg\n") << false << 1 << false;
    QTest::newRow("folder a list") << QByteArray("[files]\nlastFolder=/tmp, /var\n") << false << 0 << false;
}

void UserSettingsTest::wrongTypes_areIgnoredValueByValue()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, placement);
    QFETCH(int, recent);
    QFETCH(bool, lastFolder);
    WriteFile(IniPath(), content);
    const UserSettings settings;
    QCOMPARE(bool(settings.MainWindowPlacement()), placement);
    QCOMPARE(settings.RecentFiles().size(), recent);
    QCOMPARE(!settings.LastFolder().isEmpty(), lastFolder);
    // Whatever was refused, a dialog must still get a full path to start in.
    if (!lastFolder)
        QVERIFY(QFileInfo(settings.DialogFolder()).isAbsolute());
}

void UserSettingsTest::helpSiteAddress_readAsWrittenAndKeptByTheProgramsWrites_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("address");
    QTest::newRow("none") << QByteArray("[files]\nlastFolder=/tmp\n") << QString();
    QTest::newRow("an address") << QByteArray("[help]\nsiteAddress=https://lab.example/guide/\n")
                                << QStringLiteral("https://lab.example/guide/");
    // The quotes keep the comma inside the value, and the blanks at both ends must be gone when it
    // is read.
    QTest::newRow("quoted, with a comma and blanks")
        << QByteArray("[help]\nsiteAddress=\" https://lab.example/?a=1,2 \"\n") << QStringLiteral("https://lab.example/?a=1,2");
    QTest::newRow("a local file, not ASCII")
        << QByteArray("[help]\nsiteAddress=/srv/справка/guide.html\n") << QStringLiteral("/srv/справка/guide.html");
    // Without quotes the comma makes a list. No address is expected then, not the first of the
    // two.
    QTest::newRow("a list") << QByteArray("[help]\nsiteAddress=https://a/, https://b/\n") << QString();
    // The last line has no '=', which makes the whole file count as damaged, although the address
    // line itself is good.
    QTest::newRow("damaged file") << QByteArray("[help]\nsiteAddress=https://a/\ngarbage\n") << QString();
}

void UserSettingsTest::helpSiteAddress_readAsWrittenAndKeptByTheProgramsWrites()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, address);
    WriteFile(IniPath(), content);
    UserSettings settings;
    QCOMPARE(settings.HelpSiteAddress(), address);
    settings.NoteSeriesFile(Path(QStringLiteral("a.ilg")));
    // Two changes to different sections, each of them a write that could lose a key the program
    // doesn't set here.
    settings.SetMainWindowPlacement({QRect(1, 2, 300, 400), false});
    QCOMPARE(settings.RecentFiles(), QStringList{Path(QStringLiteral("a.ilg"))});
    // A damaged file is replaced whole; a good one keeps what the operator wrote.
    QCOMPARE(settings.HelpSiteAddress(), content.contains("garbage") ? QString() : address);
}

void UserSettingsTest::unwritableFolder_changesNothingAndThrowsNothing()
{
    // Where the settings' folder would be, a file: nothing can be made there,
    // for root as for anyone else.
    WriteFile(Path(QStringLiteral("config/ilvor")), "not a folder");
    UserSettings settings;
    // Each kind of change is tried in turn; an exception from one of them would fail the test.
    settings.NoteSeriesFile(Path(QStringLiteral("a.ilg")));
    settings.AddRecentFile(Path(QStringLiteral("b.ilg")));
    settings.RemoveRecentFile(Path(QStringLiteral("a.ilg")));
    settings.SetMainWindowPlacement({QRect(1, 2, 3, 4), false});
    // Asked of the same object that was told to change: it must not report what could not be
    // stored.
    QCOMPARE(settings.RecentFiles(), QStringList());
    QCOMPARE(settings.LastFolder(), QString());
    QVERIFY(!settings.MainWindowPlacement());
    QCOMPARE(ReadFile(Path(QStringLiteral("config/ilvor"))), QByteArray("not a folder"));
}

void UserSettingsTest::fullDisk_keepsTheFileAsItWas()
{
#ifdef Q_OS_WIN
    QSKIP("needs a tmpfs mount");
#else
    // The folder has to exist before the full disk can be set up on it.
    const QString folder = Path(QStringLiteral("config/ilvor"));
    QVERIFY(QDir().mkpath(folder));
    FullDisk disk(folder);
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    const QString first = Path(QStringLiteral("first.ilg"));
    // Written while there is room, so that there is something to lose.
    UserSettings().AddRecentFile(first);
    const QByteArray before = ReadFile(IniPath());
    // ReadFile() gives nothing for a missing file, so without this check the comparison below
    // could pass on two empty results.
    QVERIFY(!before.isEmpty());
    QVERIFY(disk.Fill());
    UserSettings settings;
    // Many changes with long names, so that the file would have to grow and each attempt meets the
    // lack of room.
    for (int i = 0; i < 20; ++i)
        settings.AddRecentFile(Path(QStringLiteral("a-long-name-that-needs-room-%1.ilg").arg(i)));
    settings.SetMainWindowPlacement({QRect(1, 2, 3, 4), true});
    QCOMPARE(ReadFile(IniPath()), before);
    // Then as the file was or as without settings, never half of a change.
    const QStringList recent = settings.RecentFiles();
    QVERIFY2(recent.isEmpty() || recent == QStringList{first}, qPrintable(recent.join(u' ')));

    // Room again: the next change is written.
    QVERIFY(QFile::remove(folder + QStringLiteral("/.filler")));
    const QString next = Path(QStringLiteral("next.ilg"));
    settings.AddRecentFile(next);
    // Only the first entry is certain, as the older one may or may not have been read again.
    // value(0) gives an empty string if the list is empty, so that case fails the comparison
    // instead of reading out of range.
    QCOMPARE(UserSettings().RecentFiles().value(0), next);
#endif
}

void UserSettingsTest::anotherProgramsChange_isReadBeforeTheNextChange()
{
    UserSettings settings;
    const QString mine = Path(QStringLiteral("mine.ilg"));
    settings.AddRecentFile(mine);
    // Makes this object read its list before the other program writes, so that it holds something
    // that can grow old.
    QCOMPARE(settings.RecentFiles(), QStringList{mine});

    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString theirs = Path(QStringLiteral("theirs.ilg"));
    // The variable turns the child into a writer: main() sees it and calls RunWriter(). It is set
    // in the child's environment alone; the folder comes along with the inherited one.
    environment.insert(QString::fromLatin1(WriterVariable), theirs);
    other.setProcessEnvironment(environment);
    // What the child prints appears in this test's own output.
    other.setProcessChannelMode(QProcess::ForwardedChannels);
    other.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(other.waitForFinished(60000));
    QCOMPARE(other.exitCode(), 0);

    // The object made before the child ran must show the child's file without being made anew.
    QCOMPARE(settings.RecentFiles(), (QStringList{theirs, mine}));
    const QString next = Path(QStringLiteral("next.ilg"));
    settings.AddRecentFile(next);
    // Had the change been made to the old list, "theirs" would be missing here.
    QCOMPARE(UserSettings().RecentFiles(), (QStringList{next, theirs, mine}));
}

void UserSettingsTest::twoWritersAtOnce_bothKeepTheirFiles()
{
    QStringList all;
    // Held by pointer because a QProcess can't be copied or moved.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char *name : {"a", "b"}) {
        QStringList files;
        // Two writers with four files each make eight, just what the list holds. One more and a
        // file could be missing because of the limit and not because of a lost write.
        for (int i = 1; i <= 4; ++i)
            files << Path(QStringLiteral("%1%2.ilg").arg(QLatin1String(name)).arg(i));
        all += files;
        auto writer = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // RunWriter() splits the names at the same sign.
        environment.insert(QString::fromLatin1(WriterVariable), files.join(u'|'));
        writer->setProcessEnvironment(environment);
        writer->setProcessChannelMode(QProcess::ForwardedChannels);
        writers.push_back(std::move(writer));
    }
    // Started in a loop of their own, after both are prepared. start() doesn't wait for the child
    // to end, so the two run side by side.
    for (auto &writer : writers)
        writer->start(QCoreApplication::applicationFilePath(), {});
    for (auto &writer : writers) {
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);
    }
    QStringList recent = UserSettings().RecentFiles();
    // The order depends on how the two took turns, so both lists are sorted and only their content
    // is compared.
    recent.sort();
    all.sort();
    QCOMPARE(recent, all);
}

void UserSettingsTest::lockHeldByAnotherProgram_changeWaitsThenWritesNothingAndSaysSo()
{
    UserSettings settings;
    const QString mine = Path(QStringLiteral("mine.ilg"));
    settings.AddRecentFile(mine);
    const QByteArray before = ReadFile(IniPath());

    // Held as a live program holds it, the whole time the change waits.
    QLockFile held(IniPath() + QStringLiteral(".update"));
    QVERIFY(held.tryLock(0));
    // Must be said before the change. Besides hiding the warning, it makes the test fail if no
    // such warning comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The settings were not changed")));
    const QString next = Path(QStringLiteral("next.ilg"));
    settings.AddRecentFile(next);
    QCOMPARE(ReadFile(IniPath()), before);

    // Released by hand, as the lock would otherwise last until the end of the test. The same
    // object then makes the same change again: being refused once must not stop it from writing
    // later.
    held.unlock();
    settings.AddRecentFile(next);
    QCOMPARE(UserSettings().RecentFiles(), (QStringList{next, mine}));
}

// A writer child adds each file of the list to the recent list, reading the
// list between as a window's menu does, with a moment's pause, so that two
// such children interleave their reads and writes.
int RunWriter(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Before the first UserSettings, because the path the parent set in its own process isn't
    // passed on.
    UseFolder(qEnvironmentVariable(FolderVariable));
    const QStringList files = qEnvironmentVariable(WriterVariable).split(u'|');
    for (const QString &file : files) {
        // A fresh object for each call, so that each step goes by what the file holds and not by
        // what an earlier object remembered.
        UserSettings().AddRecentFile(file);
        // The file just added must be there even if the other writer has written since. The parent
        // sees a loss as exit code 1.
        if (!UserSettings().RecentFiles().contains(file))
            return 1;
        QThread::msleep(5);
    }
    return 0;
}

// The program has its own main because it plays two parts: the test, and the writer child that the
// test starts from the same executable.
int main(int argc, char *argv[])
{
    // Asked before the application object is made, since RunWriter() makes its own and a process
    // may have only one at a time.
    if (qEnvironmentVariableIsSet(WriterVariable))
        return RunWriter(argc, argv);
    QCoreApplication app(argc, argv);
    UserSettingsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_usersettings.moc"
