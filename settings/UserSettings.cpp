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

// Read afresh: QSettings compares the file with what it read last. By its
// path, so that only that file is read, with no system-wide fallbacks.
class Reading {
public:
    Reading()
        : m_settings(UserSettings::FilePath(), QSettings::IniFormat)
        , m_damaged(IsDamaged(m_settings.fileName()))
    {
    }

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
    QSettings m_settings;
    bool m_damaged;
};

// How long a program may hold the lock before it counts as gone; another
// change waits that long and a little more, so that it never writes past a
// live holder.
constexpr int LockStaleMs = 10000;
constexpr int LockWaitMs = LockStaleMs + 2000;

// A change: read, changed and written while no other program of the user's
// changes the file, so that two windows' changes both stay. A lock that could
// not be made (a folder that cannot be written) does not stop the write, which
// then fails or succeeds on its own; a lock another program still holds does:
// writing past it would undo that program's change.
template <class Change>
void Update(Change change)
{
    const QString path = UserSettings::FilePath();
    QDir().mkpath(QFileInfo(path).path());
    // Not QSettings' own lock file, which it takes while it writes.
    const QString lockPath = path + QStringLiteral(".update");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(LockStaleMs);
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        qWarning("The settings were not changed: another program kept %s locked", qPrintable(QDir::toNativeSeparators(lockPath)));
        return;
    }
    Reading reading;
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
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ilvor"), QStringLiteral("ilvor"))
        .fileName();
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
