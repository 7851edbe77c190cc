// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// Lowers a resource limit for the while; writes past RLIMIT_FSIZE then fail
// with EFBIG, as the program sees them with SIGXFSZ ignored.
class Limit {
public:
    Limit(int resource, rlim_t soft) : m_resource(resource)
    {
        getrlimit(m_resource, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = std::min(soft, m_saved.rlim_max);
        m_ok = setrlimit(m_resource, &lowered) == 0;
        if (m_resource == RLIMIT_FSIZE)
            m_signal = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~Limit()
    {
        setrlimit(m_resource, &m_saved);
        if (m_resource == RLIMIT_FSIZE)
            std::signal(SIGXFSZ, m_signal);
    }
    Limit(const Limit &) = delete;
    Limit &operator=(const Limit &) = delete;
    bool ok() const { return m_ok; }

private:
    int m_resource;
    rlimit m_saved{};
    bool m_ok = false;
    void (*m_signal)(int) = SIG_DFL;
};

// A tiny tmpfs mounted on an empty folder for the while. Fill() then takes
// its last free byte, so that any write there fails with ENOSPC. Mounting
// needs a right that root in a container may lack: reason() says why not.
class FullDisk {
public:
    explicit FullDisk(const QString &folder) : m_folder(QFile::encodeName(folder))
    {
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0)
            m_mounted = true;
        else
            m_reason = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~FullDisk()
    {
        if (m_mounted && ::umount2(m_folder.constData(), 0) != 0)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool ok() const { return m_mounted; }
    QString reason() const { return m_reason; }

    // True when a filler file now holds all the free space.
    bool Fill()
    {
        const QByteArray filler = m_folder + "/.filler";
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        bool full = false;
        for (int size = int(block.size()); size > 0 && !full;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(size));
            if (n < 0 && errno == ENOSPC)
                size /= 2; // the last page may take only part of a block
            full = n < 0 && errno == ENOSPC && size == 0;
            if (n < 0 && errno != ENOSPC)
                break;
        }
        ::close(fd);
        return full;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_reason;
};

// The rows of a writer test at both limits, for each kind of file written:
// columns name (old.png, old.svg, old.pdf, old.csv) and fullDisk (else the
// file size limit of 10 bytes).
inline void AddWriteLimitRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fullDisk");
    for (const bool fullDisk : {true, false}) {
        for (const char *name : {"old.png", "old.svg", "old.pdf", "old.csv"})
            QTest::addRow("%s, %s", name, fullDisk ? "full disk" : "file size limit") << QString(name) << fullDisk;
    }
}

// A file holding "old" in a folder of its own, on a full tiny tmpfs when
// fullDisk is set: what a writer that fails there must leave as it was.
class OldFileAtLimit {
public:
    // Empty when ready, else why not: a tmpfs that cannot be mounted is a
    // reason to skip, anything else a failure.
    QString Prepare(const QString &name, bool fullDisk)
    {
        if (!m_dir.isValid() || !QDir().mkdir(Folder()))
            return QStringLiteral("cannot make the folder");
        if (fullDisk) {
            m_disk.emplace(Folder());
            if (!m_disk->ok())
                return m_disk->reason();
        }
        m_path = Folder() + u'/' + name;
        QFile old(m_path);
        if (!old.open(QIODevice::WriteOnly) || old.write("old") != 3)
            return QStringLiteral("cannot write the old file");
        old.close();
        if (m_disk && !m_disk->Fill())
            return QStringLiteral("cannot fill the disk");
        m_before = Entries();
        return {};
    }
    bool Mounted() const { return m_disk && m_disk->ok(); }
    QString Folder() const { return m_dir.filePath(QStringLiteral("disk")); }
    QString Path() const { return m_path; }
    QStringList Entries() const
    {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // Whether the folder holds what it held and the old file its bytes.
    bool Unchanged() const
    {
        QFile old(m_path);
        return Entries() == m_before && old.open(QIODevice::ReadOnly) && old.readAll() == "old";
    }

private:
    QTemporaryDir m_dir;
    std::optional<FullDisk> m_disk;
    QString m_path;
    QStringList m_before;
};
