// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserSettings.h"

#include "FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QVariant>

#include <cstdlib>

namespace {

const QString LastFolderKey = QStringLiteral("files/lastFolder");
const QString RecentFilesKey = QStringLiteral("files/recent");
const QString InterfaceLanguageKey = QStringLiteral("interface/language");
// The groups of the windows' places; each holds x, y, width, height and maximized.
const QString MainWindowGroup = QStringLiteral("mainWindow");
const QString TableWindowGroup = QStringLiteral("tableWindow");
const QString HelpSiteAddressKey = QStringLiteral("help/siteAddress");

// No window is larger than this; anything beyond is a damaged value.
constexpr int MaxWindowSide = 100000;

// No settings file is larger; a larger one is not ours.
constexpr qint64 MaxFileSize = 1 << 20;

// Whether the file is one QSettings could have written: UTF-8 text of
// sections, keys with values, blank lines and comments. QSettings itself
// reports a damaged file only to the first reader in a process, and takes
// what it can of the rest.
bool IsDamaged(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize)
        return true;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return true;
    const QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter))
        return true;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') ? !line.endsWith(u']') : !line.contains(u'='))
            return true;
    }
    return false;
}

// How long a program may hold the lock before it counts as gone; another
// program waits that long and a little more, so that it never writes past a
// live holder.
constexpr int LockStaleMs = 10000;
constexpr int LockWaitMs = LockStaleMs + 2000;

// The lock every program of the user's holds while it reads or changes the
// file, so that two windows' changes both stay. Reads hold it too: QSettings
// keeps what it read in a cache of the process, trusted while the file's size
// and time stay the same, and a read that overlapped another program's write
// can pair the old contents with the new size and time; a change made on that
// copy would undo the other program's. Not QSettings' own lock file, which it
// takes only while it writes.
//
// A lock that could not be made (a folder that is missing or cannot be
// written) is no refusal: no other program can change the file there either.
class SettingsLock {
public:
    explicit SettingsLock(const QString &settingsPath)
        : m_lock(settingsPath + QStringLiteral(".update"))
    {
        m_lock.setStaleLockTime(LockStaleMs);
    }

    // False when another program kept the lock the whole wait. Where the
    // folder is missing there is nothing to read and none is made here.
    bool Take()
    {
        if (!QFileInfo(QFileInfo(m_lock.fileName()).path()).isDir())
            return true;
        return m_lock.tryLock(LockWaitMs) || m_lock.error() != QLockFile::LockFailedError;
    }

    QString FileName() const { return m_lock.fileName(); }

private:
    QLockFile m_lock;
};

// The file read afresh, by its path, so that only that file is read, with no
// system-wide fallbacks; under the lock unless another program kept it (a
// read then goes ahead, a change does not).
class Reading {
public:
    Reading()
        : m_path(UserSettings::FilePath())
        , m_lock(m_path)
        , m_locked(m_lock.Take())
        , m_settings(m_path, QSettings::IniFormat)
        , m_damaged(IsDamaged(m_path))
    {
    }

    bool Locked() const { return m_locked; }
    QString LockFileName() const { return m_lock.FileName(); }

    // Nothing of a file that does not read whole is taken.
    bool Readable() const { return !m_damaged && m_settings.status() == QSettings::NoError; }

    std::optional<QString> Text(const QString &key) const
    {
        if (!Readable())
            return std::nullopt;
        const QVariant value = m_settings.value(key);
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }

    std::optional<int> Integer(const QString &key) const
    {
        const std::optional<QString> text = Text(key);
        bool ok = false;
        const int value = text ? text->toInt(&ok) : 0;
        return ok ? std::optional<int>(value) : std::nullopt;
    }

    // An INI file holds a one-element list as a plain value.
    QStringList List(const QString &key) const
    {
        if (!Readable())
            return {};
        const QVariant value = m_settings.value(key);
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList();
        if (value.typeId() == QMetaType::QString)
            return {value.toString()};
        return {};
    }

    QSettings &Settings() { return m_settings; }

private:
    // In this order: the lock is taken before the file is read and let go
    // after QSettings' last sync as it goes.
    QString m_path;
    SettingsLock m_lock;
    bool m_locked;
    QSettings m_settings;
    bool m_damaged;
};

// A change: read, changed and written under the lock. One another program
// kept locked the whole wait is not made: writing past it would undo that
// program's change.
template <class Change>
void Update(Change change)
{
    QDir().mkpath(QFileInfo(UserSettings::FilePath()).path());
    Reading reading;
    if (!reading.Locked()) {
        qWarning("The settings were not changed: another program kept %s locked",
                 qPrintable(QDir::toNativeSeparators(reading.LockFileName())));
        return;
    }
    // A damaged file is replaced by what is known now.
    if (!reading.Readable())
        reading.Settings().clear();
    change(reading);
    reading.Settings().sync();
}

QString AbsoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The recent list as read: absolute names only, each file once, at most the maximum.
QStringList CleanRecent(const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths) {
        if (path.isEmpty() || !QDir::isAbsolutePath(path))
            continue;
        bool seen = false;
        for (const QString &other : kept)
            seen = seen || SameFile(path, other);
        if (!seen)
            kept << path;
        if (kept.size() == UserSettings::MaxRecentFiles)
            break;
    }
    return kept;
}

QStringList WithFirst(const QStringList &paths, const QString &path)
{
    QStringList list{path};
    for (const QString &other : paths) {
        if (!SameFile(other, path))
            list << other;
    }
    return CleanRecent(list);
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

} // namespace

QString UserSettings::FilePath()
{
    // Beside the organisation's own file, which is all that is read to find
    // the folder: reading ours here, outside the lock, could leave a stale
    // copy in QSettings' cache.
    const QString organisationFile = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ilvor")).fileName();
    return QFileInfo(organisationFile).path() + QStringLiteral("/ilvor/ilvor.ini");
}

QString UserSettings::HelpSiteAddress() const
{
    return Reading().Text(HelpSiteAddressKey).value_or(QString()).trimmed();
}

QString UserSettings::LastFolder() const
{
    const QString folder = Reading().Text(LastFolderKey).value_or(QString());
    return QDir::isAbsolutePath(folder) ? folder : QString();
}

void UserSettings::SetLastFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString absolute = AbsoluteClean(folder);
    Update([&absolute](Reading &reading) { reading.Settings().setValue(LastFolderKey, absolute); });
}

void UserSettings::NoteSeriesFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = AbsoluteClean(path);
    Update([&absolute](Reading &reading) {
        reading.Settings().setValue(LastFolderKey, QFileInfo(absolute).path());
        reading.Settings().setValue(RecentFilesKey, WithFirst(CleanRecent(reading.List(RecentFilesKey)), absolute));
    });
}

QString UserSettings::DialogFolder() const
{
    const QString last = LastFolder();
    if (IsFolder(last))
        return last;
    return DocumentsFolder();
}

QStringList UserSettings::RecentFiles() const
{
    return CleanRecent(Reading().List(RecentFilesKey));
}

void UserSettings::AddRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString absolute = AbsoluteClean(path);
    Update([&absolute](Reading &reading) {
        reading.Settings().setValue(RecentFilesKey, WithFirst(CleanRecent(reading.List(RecentFilesKey)), absolute));
    });
}

void UserSettings::RemoveRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    Update([&path](Reading &reading) {
        QStringList kept;
        for (const QString &other : CleanRecent(reading.List(RecentFilesKey))) {
            if (!SameFile(other, path))
                kept << other;
        }
        reading.Settings().setValue(RecentFilesKey, kept);
    });
}

QString UserSettings::InterfaceLanguage() const
{
    return Reading().Text(InterfaceLanguageKey).value_or(QString()).trimmed();
}

void UserSettings::SetInterfaceLanguage(const QString &code)
{
    Update([&code](Reading &reading) { reading.Settings().setValue(InterfaceLanguageKey, code); });
}

namespace {

std::optional<WindowPlacement> PlacementIn(const QString &group)
{
    const Reading reading;
    const std::optional<int> x = reading.Integer(group + QStringLiteral("/x"));
    const std::optional<int> y = reading.Integer(group + QStringLiteral("/y"));
    const std::optional<int> width = reading.Integer(group + QStringLiteral("/width"));
    const std::optional<int> height = reading.Integer(group + QStringLiteral("/height"));
    const std::optional<QString> maximized = reading.Text(group + QStringLiteral("/maximized"));
    if (!x || !y || !width || !height || !maximized)
        return std::nullopt;
    if (*width <= 0 || *height <= 0 || *width > MaxWindowSide || *height > MaxWindowSide)
        return std::nullopt;
    if (std::abs(*x) > MaxWindowSide || std::abs(*y) > MaxWindowSide)
        return std::nullopt;
    if (*maximized != u"true" && *maximized != u"false")
        return std::nullopt;
    return WindowPlacement{QRect(*x, *y, *width, *height), *maximized == u"true"};
}

void SetPlacementIn(const QString &group, const WindowPlacement &placement)
{
    Update([&group, &placement](Reading &reading) {
        QSettings &settings = reading.Settings();
        // As text, which is how they read back from the file; the values
        // this process wrote are read from QSettings' memory.
        settings.setValue(group + QStringLiteral("/x"), QString::number(placement.Geometry.x()));
        settings.setValue(group + QStringLiteral("/y"), QString::number(placement.Geometry.y()));
        settings.setValue(group + QStringLiteral("/width"), QString::number(placement.Geometry.width()));
        settings.setValue(group + QStringLiteral("/height"), QString::number(placement.Geometry.height()));
        settings.setValue(group + QStringLiteral("/maximized"),
                          placement.Maximized ? QStringLiteral("true") : QStringLiteral("false"));
    });
}

} // namespace

std::optional<WindowPlacement> UserSettings::MainWindowPlacement() const
{
    return PlacementIn(MainWindowGroup);
}

void UserSettings::SetMainWindowPlacement(const WindowPlacement &placement)
{
    SetPlacementIn(MainWindowGroup, placement);
}

std::optional<WindowPlacement> UserSettings::TableWindowPlacement() const
{
    return PlacementIn(TableWindowGroup);
}

void UserSettings::SetTableWindowPlacement(const WindowPlacement &placement)
{
    SetPlacementIn(TableWindowGroup, placement);
}
