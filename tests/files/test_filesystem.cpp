// SPDX-License-Identifier: GPL-3.0-or-later
// The file layer on disk: the one atomic replace, reading a regular file, and
// file names as the system takes them. Failures give SystemErrorText's words
// and leave the folder as it was.
#include <QtTest>

#include "FilePath.h"
#include "WrittenFiles.h"

#include <QDirIterator>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
#include <windows.h>
// The system's ReplaceFile macro would take the place of the file layer's.
#undef ReplaceFile
#else
#include "FileSystemLimits.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Everything ReadableFile gives, in small reads so that a read that stops
// early shows.
QByteArray ReadAll(const QString &path)
{
    ReadableFile file = ReadableFile::Open(path);
    QByteArray bytes;
    char buffer[7];
    // A read of zero bytes ends the loop. Only the n bytes just read are appended, as the rest of
    // the buffer is left from an earlier round.
    while (const qint64 n = file.Read(buffer, sizeof buffer))
        bytes.append(buffer, n);
    return bytes;
}

// The message of the FileError the call throws, or "<no error>".
template <typename Call>
QString Failure(Call call)
{
    // Only FileError is caught, so an exception of another type still breaks the test. The text
    // for success lets a caller also compare for a call that must not fail.
    try {
        call();
    } catch (const FileError &error) {
        return error.message();
    }
    return "<no error>";
}

#ifdef Q_OS_WIN
// The file as another program holds it open, sharing it with nobody.
class HeldOpen {
public:
    // The share mode of 0 makes every other open fail with a sharing violation, code 32, until the
    // handle is closed. OPEN_EXISTING keeps a mistyped path from creating a file.
    explicit HeldOpen(const QString &path)
        : m_handle(::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE,
                                 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen()
    {
        if (ok())
            ::CloseHandle(m_handle);
    }
    // A copy would close the same handle twice.
    HeldOpen(const HeldOpen &) = delete;
    HeldOpen &operator=(const HeldOpen &) = delete;
    bool ok() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};
#else
// Permission checks mean nothing to root, so run as nobody for the while.
class Unprivileged {
public:
    // Only the effective user changes. The real user stays root, which is what allows the way back
    // in the destructor. For a user who is not root there is nothing to drop, and ok() is true at
    // once.
    Unprivileged() : m_wasRoot(geteuid() == 0), m_ok(!m_wasRoot || seteuid(65534) == 0) {}
    // Goes back only if the drop took place. A failure to return is fatal, since all later tests
    // would run without the rights they count on.
    ~Unprivileged()
    {
        if (m_wasRoot && m_ok && seteuid(0) != 0)
            qFatal("cannot return to root");
    }
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_wasRoot;
    bool m_ok;
};
#endif

} // namespace

// Qt Test calls init and cleanup around every test and every data row, so each starts with an
// empty folder of its own. Tests that need refusals fill it with makeFixture and then drop their
// privileges or hold a file open for the length of a block.
class FileSystemTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replaceAndOpen_overLongerFile_holdsExactlyTheBytes();
    void replace_overExistingFile_keepsItsPermissions();
    void open_systemErrors_data();
    void open_systemErrors();
    void replace_failure_leavesFolderUnchanged_data();
    void replace_failure_leavesFolderUnchanged();
#ifndef Q_OS_WIN
    void tooManyOpenFiles_failsOpenAndReplace();
    void replace_fullDisk_leavesOldFileAndNoOther();
#endif
    void open_notRegularFile_refusedWithoutWaiting_data();
    void open_notRegularFile_refusedWithoutWaiting();
    void remove_removesFileAndToleratesNone();
#ifndef Q_OS_WIN
    void remove_folderNotWritable_failsAndKeepsFile();
#endif
#ifdef Q_OS_WIN
    void replace_deviceName_refusedAndNothingWritten_data();
    void replace_deviceName_refusedAndNothingWritten();
#else
    void replace_overPipe_refusedAndPipeKept();
#endif
    void nativePath_data();
    void nativePath();
    void replaceAndOpen_cyrillicName_listedByItsName();
#ifndef Q_OS_WIN
    void replaceAndOpen_nameNotUtf8_usesTheNamesBytes();
#endif

private:
    // Not a slot, so Qt Test does not run it as a test. A caller must look at currentTestFailed
    // afterwards, because a failed QVERIFY returns from makeFixture alone.
    void makeFixture();

    // Held by pointer so that cleanup can delete one folder and init can make the next within the
    // same test object.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
};

void FileSystemTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FileSystemTest::cleanup()
{
    // Lets the temporary folder go also when the test does not run as root.
    if (QFileInfo::exists(path("locked")))
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Deletes the folder with its content, which is why the permissions of locked have to be back
    // before this.
    m_dir.reset();
}

// The old file has 10000 bytes and the new content 14, so writing in place without cutting the
// file would leave a long tail of x.
void FileSystemTest::replaceAndOpen_overLongerFile_holdsExactlyTheBytes()
{
    const QString file = path("run.ilg");
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
    }

    // The five high bytes are not valid UTF-8, and the line ends in CR LF, so any conversion of
    // text or line ends on the way would show.
    const QByteArray bytes = "30\t-12\t\xea\xee\xed\xe5\xf6\r\n";
    ReplaceFile(file, bytes);
    QCOMPARE(Contents(file), bytes);
    // A temporary file left behind by the replace would be listed as a second name.
    QCOMPARE(Tree(m_dir->path()), QStringList{"run.ilg"});
    QCOMPARE(ReadAll(file), bytes);
}

// An atomic replace puts a new file in the old one's place, so the old file's attributes or mode
// have to be carried over on purpose.
void FileSystemTest::replace_overExistingFile_keepsItsPermissions()
{
    const QString file = path("run.ilg");
    ReplaceFile(file, "old");
#ifdef Q_OS_WIN
    const std::wstring native = QDir::toNativeSeparators(file).toStdWString();
    QVERIFY(::SetFileAttributesW(native.c_str(), FILE_ATTRIBUTE_HIDDEN));
#else
    // Mode 0640, chosen so that plain defaults for a new file are unlikely to match it.
    const QFile::Permissions kept = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, kept));
#endif
    ReplaceFile(file, "new");
    QCOMPARE(Contents(file), QByteArray("new"));
    QCOMPARE(Tree(m_dir->path()), QStringList{"run.ilg"});
#ifdef Q_OS_WIN
    QCOMPARE(::GetFileAttributesW(native.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD(FILE_ATTRIBUTE_HIDDEN));
#else
    // QFile::permissions also reports what the current user may do, in flags of their own. The
    // mask leaves the nine mode bits to compare with.
    const QFile::Permissions modeBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                                        | QFile::ExeOther;
    QCOMPARE(QFile::permissions(file) & modeBits, kept);
#endif
}

// The files a failing replace must leave as they were.
const char *const FixtureFiles[] = {"plain.ilg", "locked.ilg", "locked/run.ilg", "busy.ilg"};

// A folder open to all holding plain.ilg (open to all), folder/, locked.ilg (no
// permissions at all) and locked/ (not writable) with run.ilg in it, and
// busy.ilg. On Windows locked.ilg is read-only and busy.ilg is what a test
// holds open.
void FileSystemTest::makeFixture()
{
    QVERIFY(QDir(m_dir->path()).mkdir("folder"));
    QVERIFY(QDir(m_dir->path()).mkdir("locked"));
    // Each file holds "old " and its own name, so content that ended up in the wrong file would be
    // noticed. This has to come before the permissions are taken away, and after the folder locked
    // is made.
    for (const char *name : FixtureFiles) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("old ") + name);
    }
#ifdef Q_OS_WIN
    // The read-only attribute: what Qt sets for a file no one may write.
    QVERIFY(QFile::setPermissions(path("locked.ilg"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(::GetFileAttributesW(QDir::toNativeSeparators(path("locked.ilg")).toStdWString().c_str())
            & FILE_ATTRIBUTE_READONLY);
#else
    const QFile::Permissions readAndSearch = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions writeAll = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    // A temporary folder is open to its owner alone. Without this the unprivileged user could not
    // even enter it, and every row would fail for that one reason.
    QVERIFY(QFile::setPermissions(m_dir->path(), readAndSearch | writeAll));
    QVERIFY(QFile::setPermissions(path("plain.ilg"), readAndSearch | writeAll));
    QVERIFY(QFile::setPermissions(path("locked.ilg"), {}));
    // Files inside can still be reached and read, but none can be created, renamed or removed
    // there.
    QVERIFY(QFile::setPermissions(path("locked"), readAndSearch));
#endif
}

void FileSystemTest::open_systemErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "none.ilg" << "File not found";
    // The same system error as for a missing file on Unix. The message differs because the folder
    // is missing too.
    QTest::newRow("missing folder") << "none/run.ilg" << "Invalid filename";
    QTest::newRow("missing folders") << "none/deeper/run.ilg" << "Invalid filename";
    QTest::newRow("file in a folder's place") << "plain.ilg/run.ilg" << "Invalid filename";
    QTest::newRow("folder given as the file") << "folder" << "File access denied";
#ifdef Q_OS_WIN
    QTest::newRow("held open by another program") << "busy.ilg" << "I/O error 32";
#else
    QTest::newRow("no read permission") << "locked.ilg" << "File access denied";
#endif
}

void FileSystemTest::open_systemErrors()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    makeFixture();
    if (QTest::currentTestFailed())
        return;
#ifdef Q_OS_WIN
    const HeldOpen busy(path("busy.ilg"));
    QVERIFY(busy.ok());
#else
    // Dropped only after makeFixture, which sets up the files with the rights of their owner, and
    // restored on leaving the test, before cleanup.
    const Unprivileged nobody;
    QVERIFY2(nobody.ok(), "cannot drop root privileges");
#endif
    QCOMPARE(Failure([&] { ReadableFile::Open(path(name)); }), message);
}

void FileSystemTest::replace_failure_leavesFolderUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sizeLimit"); // 0 for none
    QTest::addColumn<QString>("message");

    const int none = 0;
    QTest::newRow("missing folder") << "none/run.ilg" << none << "Invalid filename";
    QTest::newRow("file in a folder's place") << "plain.ilg/run.ilg" << none << "Invalid filename";
    QTest::newRow("folder given as the file") << "folder" << none << "File access denied";
#ifdef Q_OS_WIN
    QTest::newRow("read-only file") << "locked.ilg" << none << "File access denied";
    QTest::newRow("held open by another program") << "busy.ilg" << none << "I/O error 32";
#else
    QTest::newRow("file not writable") << "locked.ilg" << none << "File access denied";
    QTest::newRow("folder not writable") << "locked/run.ilg" << none << "File access denied";
    // The first 100 of 4000 bytes fit and the rest do not, so the failure comes when new content
    // is already partly on disk. The old plain.ilg must survive and the partial file must go.
    QTest::newRow("written part-way up to the size limit") << "plain.ilg" << 100 << "I/O error 112";
#endif
}

void FileSystemTest::replace_failure_leavesFolderUnchanged()
{
    QFETCH(QString, name);
    QFETCH(int, sizeLimit);
    QFETCH(QString, message);

    makeFixture();
    if (QTest::currentTestFailed())
        return;
    // Listed before anything is attempted and compared after the block, where privileges and
    // limits are restored, so the listing is made with the same rights both times.
    const QStringList tree = Tree(m_dir->path());
    {
#ifdef Q_OS_WIN
        QCOMPARE(sizeLimit, 0);
        const HeldOpen busy(path("busy.ilg"));
        QVERIFY(busy.ok());
#else
        const Unprivileged nobody;
        QVERIFY2(nobody.ok(), "cannot drop root privileges");
        // The limit applies to the whole process, so it must end with this block. A row with 0
        // asks for no limit, not for files of no size.
        const Limit limit(RLIMIT_FSIZE, sizeLimit > 0 ? rlim_t(sizeLimit) : RLIM_INFINITY);
        QVERIFY2(limit.ok(), "cannot set the file size limit");
#endif
        QCOMPARE(Failure([&] { ReplaceFile(path(name), QByteArray(4000, 'n')); }), message);
    }
    QCOMPARE(Tree(m_dir->path()), tree);
    // On Unix this file has no permissions at all, and its content could not be read back by an
    // owner other than root.
    QFile::setPermissions(path("locked.ilg"), QFile::ReadOwner);
    for (const char *old : FixtureFiles)
        QCOMPARE(Contents(path(old)), QByteArray("old ") + old);
}

#ifndef Q_OS_WIN
void FileSystemTest::tooManyOpenFiles_failsOpenAndReplace()
{
    const QString file = path("run.ilg");
    // Written before the limit is set, as afterwards no file can be opened.
    ReplaceFile(file, "old");

    // The lowest free descriptor as the limit leaves no descriptor to open.
    const int probe = dup(0);
    QVERIFY(probe >= 0);
    close(probe);
    // The limit is one more than the highest descriptor allowed. If dup gave 5, then 0 to 4 are in
    // use, and a limit of 5 leaves no number for a new one.
    const Limit limit(RLIMIT_NOFILE, rlim_t(probe));
    QVERIFY2(limit.ok(), "cannot set the descriptor limit");

    const QString readError = Failure([&] { ReadableFile::Open(file); });
    const QString writeError = Failure([&] { ReplaceFile(file, "new"); });
    QCOMPARE(readError, QString("Too many open files"));
    QCOMPARE(writeError, QString("Too many open files"));
}

void FileSystemTest::replace_fullDisk_leavesOldFileAndNoOther()
{
    QVERIFY(QDir(m_dir->path()).mkdir("disk"));
    FullDisk disk(path("disk"));
    // Skipped, not failed, where the small disk cannot be set up.
    if (!disk.ok())
        QSKIP(qPrintable(disk.reason()));
    const QString file = path("disk/run.ilg");
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QCOMPARE(old.write("old"), 3);
    }
    // The old file is written first, while there is still room for it.
    QVERIFY(disk.Fill());
    const QStringList tree = Tree(path("disk"));

    // The message has the number for a full disk, the same as for the size limit above. Nothing of
    // the 4000 bytes may stay behind, or the listing below would differ.
    QCOMPARE(Failure([&] { ReplaceFile(file, QByteArray(4000, 'n')); }), QString("I/O error 112"));
    QCOMPARE(Tree(path("disk")), tree);
    QCOMPARE(Contents(file), QByteArray("old"));
}
#endif

void FileSystemTest::open_notRegularFile_refusedWithoutWaiting_data()
{
    QTest::addColumn<QString>("name"); // in the test's folder unless absolute

#ifdef Q_OS_WIN
    QTest::newRow("console") << "CON";
    QTest::newRow("null device in a folder, with an extension") << "nul.ilg";
    QTest::newRow("serial port in lower case") << "com1";
    QTest::newRow("device path") << "\\\\.\\NUL";
#else
    // A plain open for reading would block here until some writer came.
    QTest::newRow("pipe without a writer") << "pipe.ilg";
    // Reading to the end would never finish, so the refusal has to come at opening.
    QTest::newRow("endless device") << "/dev/zero";
    // Reads as empty, and would pass for an empty file if its kind were not checked.
    QTest::newRow("empty device") << "/dev/null";
#endif
}

void FileSystemTest::open_notRegularFile_refusedWithoutWaiting()
{
    QFETCH(QString, name);

#ifndef Q_OS_WIN
    // Made for every row, though only the pipe row opens it. It has no writer, so an open that
    // waits would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(path("pipe.ilg")).constData(), 0600), 0);
#endif
    QCOMPARE(Failure([&] { ReadableFile::Open(QDir::isAbsolutePath(name) ? name : path(name)); }),
             QString("Not a regular file"));
}

void FileSystemTest::remove_removesFileAndToleratesNone()
{
    const QString file = path("run.ilg");
    ReplaceFile(file, "bytes");
    RemoveFile(file);
    QCOMPARE(Tree(m_dir->path()), QStringList());
    // The file is already gone, and removing it again must pass without an error.
    RemoveFile(file);
    // A missing folder means there is no file either, so this is tolerated too, although opening
    // the same path gives "Invalid filename".
    QCOMPARE(Failure([&] { RemoveFile(path("none/run.ilg")); }), QString("<no error>"));
}

#ifndef Q_OS_WIN
// Removing a file needs write permission on its folder, not on the file, so locked/run.ilg has to
// stay. Its content is read after the block, with the original user back.
void FileSystemTest::remove_folderNotWritable_failsAndKeepsFile()
{
    makeFixture();
    if (QTest::currentTestFailed())
        return;
    {
        const Unprivileged nobody;
        QVERIFY2(nobody.ok(), "cannot drop root privileges");
        QCOMPARE(Failure([&] { RemoveFile(path("locked/run.ilg")); }), QString("File access denied"));
    }
    QCOMPARE(Contents(path("locked/run.ilg")), QByteArray("old locked/run.ilg"));
}
#endif

#ifdef Q_OS_WIN
void FileSystemTest::replace_deviceName_refusedAndNothingWritten_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("null device") << "NUL";
    QTest::newRow("console with an extension") << "con.ilg";
    QTest::newRow("printer port") << "LPT1";
}

// The refusal must come before any temporary file is made, so the folder has to be empty
// afterwards.
void FileSystemTest::replace_deviceName_refusedAndNothingWritten()
{
    QFETCH(QString, name);

    QCOMPARE(Failure([&] { ReplaceFile(path(name), "bytes"); }), QString("Not a regular file"));
    QCOMPARE(Tree(m_dir->path()), QStringList());
}
#else
// Renaming a finished file over the pipe would succeed and quietly turn it into a regular file, so
// the type is checked again after the refusal.
void FileSystemTest::replace_overPipe_refusedAndPipeKept()
{
    const QString pipe = path("pipe.ilg");
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(Failure([&] { ReplaceFile(pipe, "bytes"); }), QString("Not a regular file"));
    struct stat info;
    QCOMPARE(stat(QFile::encodeName(pipe).constData(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
    QCOMPARE(Tree(m_dir->path()), QStringList{"pipe.ilg"});
}
#endif

void FileSystemTest::nativePath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("path");

    // Builds the string from single UTF-16 units, since the lone surrogates expected here cannot
    // be written in a literal. A byte that is not part of valid UTF-8 becomes 0xdc00 plus its
    // value, so 0xee gives 0xdcee.
    const auto escaped = [](std::initializer_list<char16_t> codes) {
        QString text;
        for (const char16_t code : codes)
            text += QChar(code);
        return text;
    };
    QTest::newRow("ASCII") << QByteArray("/tmp/run.ilg") << "/tmp/run.ilg";
    QTest::newRow("UTF-8") << QByteArray("/tmp/опыт 😀.ilg") << "/tmp/опыт 😀.ilg";
    QTest::newRow("Windows-1251 name") << QByteArray("\xee\xef\xfb\xf2.ilg")
                                       << escaped({0xdcee, 0xdcef, 0xdcfb, 0xdcf2}) + ".ilg";
    // 0xd0 starts a sequence of two bytes and the second is missing, so it is escaped alone and
    // the a before it stays.
    QTest::newRow("cut sequence") << QByteArray("a\xd0") << "a" + escaped({0xdcd0});
    // Read loosely these two bytes would be a slash, and the name would split into a folder and a
    // file.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << escaped({0xdcc0, 0xdcaf});
    // Would decode to U+D800, a surrogate, which UTF-8 does not allow. All three bytes are escaped
    // one by one.
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << escaped({0xdced, 0xdca0, 0xdc80});
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << escaped({0xdcf4, 0xdc90, 0xdc80, 0xdc80});
    // U+32CF4 is the pair 0xd88b 0xdcf4 in UTF-16. The second half looks like the escape for byte
    // 0xf4, so the way back must take a whole pair together before looking for escapes.
    QTest::newRow("pair whose low half looks escaped") << QByteArray("\xf0\xb2\xb3\xb4") << QString::fromUcs4(U"\U00032CF4");
    QTest::newRow("valid after invalid") << QByteArray("\xffж") << escaped({0xdcff}) + "ж";
    // A decoder may drop a leading BOM, but in a name it is a character like any other, and
    // without it another file would be meant.
    QTest::newRow("leading BOM") << QByteArray("\xef\xbb\xbfrun.ilg") << QChar(0xfeff) + QString("run.ilg");
    QTest::newRow("BOM after invalid") << QByteArray("\xff\xef\xbb\xbf") << escaped({0xdcff, 0xfeff});
}

// Checked in both directions, because a name taken from the system must lead back to exactly the
// same bytes.
void FileSystemTest::nativePath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, path);

    QCOMPARE(PathFromNative(bytes), path);
    QCOMPARE(NativePath(path), bytes);
}

void FileSystemTest::replaceAndOpen_cyrillicName_listedByItsName()
{
    const QString file = path(QStringLiteral("опыт № 1.ilg"));
    ReplaceFile(file, "first");
    QCOMPARE(Tree(m_dir->path()), QStringList{QStringLiteral("опыт № 1.ilg")});
    QCOMPARE(ReadAll(file), QByteArray("first"));
    // The second replace meets an existing file, and the listing must still show the one name.
    ReplaceFile(file, "second");
    QCOMPARE(ReadAll(file), QByteArray("second"));
    QCOMPARE(Tree(m_dir->path()), QStringList{QStringLiteral("опыт № 1.ilg")});
}

#ifndef Q_OS_WIN
void FileSystemTest::replaceAndOpen_nameNotUtf8_usesTheNamesBytes()
{
    const QByteArray name = "\xee\xef\xfb\xf2.ilg"; // Windows-1251 bytes, not UTF-8
    // The folder's bytes and the name's bytes are joined before decoding, so the whole path goes
    // through PathFromNative once.
    const QString file = PathFromNative(QFile::encodeName(m_dir->path()) + '/' + name);
    ReplaceFile(file, "bytes");
    QCOMPARE(ReadAll(file), QByteArray("bytes"));
    // Removed by its bytes: Qt's own listing could not name it.
    QCOMPARE(unlink((QFile::encodeName(m_dir->path()) + '/' + name).constData()), 0);
    // An empty folder shows that the replace used these bytes and made no second file under
    // another spelling.
    QCOMPARE(Tree(m_dir->path()), QStringList());
}
#endif

QTEST_APPLESS_MAIN(FileSystemTest)
#include "test_filesystem.moc"
