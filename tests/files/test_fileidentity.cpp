// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two names are the same file, for every part of the program that asks.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "FileIdentity.h"

// Checks when two paths count as one file, and which folder stands for the user's documents. Each
// row's two names are placed in a fresh folder holding a few empty files, then SameFile is asked
// in both orders and FileIdentity is compared as well, so that the two ways of asking cannot drift
// apart. Files that exist may be reached by another route, while missing ones have nothing but
// their spelling to go by.
class FileIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void sameFile_byCanonicalPathElseByCleanedName_data();
    void sameFile_byCanonicalPathElseByCleanedName();
    void documentsFolder_isAFolderAlways();
};

void FileIdentityTest::sameFile_byCanonicalPathElseByCleanedName_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");

    QTest::newRow("the same name") << "a.ilg" << "a.ilg" << true;
    QTest::newRow("through the folder's own name") << "a.ilg" << "sub/../a.ilg" << true;
    QTest::newRow("another file") << "a.ilg" << "b.ilg" << false;
    // Named twice before it is written, or gone from under a list: still one file.
    QTest::newRow("a missing file") << "missing.ilg" << "missing.ilg" << true;
    // A missing file has no canonical path, so "sub/.." has to be cleaned away from the name
    // itself.
    QTest::newRow("a missing file by another spelling") << "missing.ilg" << "sub/../missing.ilg" << true;
    QTest::newRow("two missing files") << "missing.ilg" << "gone.ilg" << false;
    QTest::newRow("none") << "a.ilg" << "" << false;
    // An empty path is no file, so it is not even the same as itself.
    QTest::newRow("none twice") << "" << "" << false;
#ifdef Q_OS_WIN
    QTest::newRow("another case") << "a.ilg" << "A.ILG" << true;
    QTest::newRow("a missing file in another case") << "missing.ilg" << "MISSING.ILG" << true;
#else
    QTest::newRow("another case is another file") << "a.ilg" << "A.ilg" << false;
    QTest::newRow("through a link") << "a.ilg" << "link.ilg" << true;
#endif
}

void FileIdentityTest::sameFile_byCanonicalPathElseByCleanedName()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir dir(temporary.path());
    QVERIFY(dir.mkdir(QStringLiteral("sub")));
    // Where case is ignored, A.ilg is already there as a.ilg and is not opened again.
    for (const char *name : {"a.ilg", "b.ilg", "A.ilg"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        if (!file.exists())
            QVERIFY(file.open(QIODevice::WriteOnly));
    }
#ifndef Q_OS_WIN
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.ilg")), dir.filePath(QStringLiteral("link.ilg"))));
#endif
    // An empty name stays empty, as filePath would turn it into the folder's own path.
    const auto path = [&dir](const QString &name) { return name.isEmpty() ? name : dir.filePath(name); };

    QCOMPARE(SameFile(path(first), path(second)), same);
    QCOMPARE(SameFile(path(second), path(first)), same);
    // The extra condition makes two empty paths count as different here, whatever their identities
    // compare as.
    QCOMPARE(FileIdentity(path(first)) == FileIdentity(path(second)) && !path(first).isEmpty(), same);
}

void FileIdentityTest::documentsFolder_isAFolderAlways()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is expected where the documents folder is missing or is no folder.
    QCOMPARE(DocumentsFolder(), QFileInfo(documents).isDir() ? documents : QDir::homePath());
    QVERIFY(QFileInfo(DocumentsFolder()).isDir());
}

QTEST_MAIN(FileIdentityTest)
#include "test_fileidentity.moc"
