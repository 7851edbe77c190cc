// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "SystemErrorText.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

// Checks the message given for each system error code, together with whether the folder of the
// path exists. Each system has its own table, as the codes differ, but failures of the same kind
// must read the same on both. One test function runs all rows and compares the returned text.
class SystemErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void systemErrorText_data();
    void systemErrorText();
};

void SystemErrorTextTest::systemErrorText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<QString>("text");

#ifdef Q_OS_WIN
    QTest::newRow("missing file") << int(ERROR_FILE_NOT_FOUND) << true << "File not found";
    // The same code as in the row above. The missing folder alone turns the message into one about
    // the name.
    QTest::newRow("missing folder, file's code") << int(ERROR_FILE_NOT_FOUND) << false << "Invalid filename";
    QTest::newRow("missing folder") << int(ERROR_PATH_NOT_FOUND) << true << "Invalid filename";
    QTest::newRow("name no file can have") << int(ERROR_INVALID_NAME) << true << "Invalid filename";
    QTest::newRow("file in the folder's place") << int(ERROR_DIRECTORY) << true << "Invalid filename";
    QTest::newRow("out of handles") << int(ERROR_TOO_MANY_OPEN_FILES) << true << "Too many open files";
    QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << true << "File access denied";
    QTest::newRow("disk full") << int(ERROR_DISK_FULL) << true << "I/O error 112";
    // Two codes for a full disk share the number 112, while the codes below keep their own.
    QTest::newRow("end of the disk") << int(ERROR_HANDLE_DISK_FULL) << true << "I/O error 112";
    QTest::newRow("file in use") << int(ERROR_SHARING_VIOLATION) << true << "I/O error 32";
    QTest::newRow("write-protected") << int(ERROR_WRITE_PROTECT) << true << "I/O error 19";
    QTest::newRow("device error") << int(ERROR_GEN_FAILURE) << true << "I/O error 31";
#else
    QTest::newRow("missing file") << ENOENT << true << "File not found";
    QTest::newRow("missing folder") << ENOENT << false << "Invalid filename";
    QTest::newRow("file in the folder's place") << ENOTDIR << true << "Invalid filename";
    QTest::newRow("process out of descriptors") << EMFILE << true << "Too many open files";
    // The limit of the whole system reads the same as the limit of this process.
    QTest::newRow("system out of descriptors") << ENFILE << true << "Too many open files";
    QTest::newRow("permission") << EACCES << true << "File access denied";
    QTest::newRow("operation not permitted") << EPERM << true << "File access denied";
    QTest::newRow("folder given as the file") << EISDIR << true << "File access denied";
    // 112 is the Windows code for a full disk, used here instead of the value of ENOSPC. The size
    // limit below shares it.
    QTest::newRow("disk full") << ENOSPC << true << "I/O error 112";
    QTest::newRow("file size limit") << EFBIG << true << "I/O error 112";
    // An error without words of its own is shown by its errno value, as 30 here and 5 below.
    QTest::newRow("read-only file system") << EROFS << true << "I/O error 30";
    QTest::newRow("device error") << EIO << true << "I/O error 5";
#endif
}

void SystemErrorTextTest::systemErrorText()
{
    QFETCH(int, error);
    QFETCH(bool, folderExists);
    QFETCH(QString, text);
    QCOMPARE(SystemErrorText(error, folderExists), text);
}

QTEST_APPLESS_MAIN(SystemErrorTextTest)
#include "test_systemerrortext.moc"
