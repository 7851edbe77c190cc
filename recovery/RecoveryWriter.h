// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecoveryState.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Keeps one recovery file up to date from a thread of its own, so that the
// caller never waits for the disk. Only the newest request counts: a state
// handed over while the previous one is still being written replaces any that
// waits, and a removal replaces a waiting state. Each state is written whole
// and flushed to the disk before it replaces the file.
class RecoveryWriter : public QObject {
    Q_OBJECT

public:
    explicit RecoveryWriter(QString path, QObject *parent = nullptr);
    // Finishes the request that waits, then stops the thread; the file stays.
    ~RecoveryWriter();

    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    QString Path() const { return m_path; }

    // The file already holds this state (a file taken over from a crashed run):
    // until the content differs, storing it again writes nothing.
    void Assume(const RecoveryState &state);

    // Writes the state unless its content is the one last stored; Changed is
    // set to the time of this call when the content is new.
    void Store(RecoveryState state);

    // Removes the file, unless it was never written or is already removed.
    void Remove();

    // Returns once every request made so far is done, its Failed signal
    // emitted if it failed.
    void Wait();

    // Waits as Wait does and returns the message of the last request's
    // failure; empty once the file holds what was last asked of it. A request
    // that failed is carried out once more first, so that a passing fault
    // (a full disk since freed) does not stand.
    QString Settle();

signals:
    // The message of a write or removal that failed, once for each run of
    // failures. Emitted on the writer's thread: receivers of the caller's
    // thread get it queued.
    void Failed(const QString &message);

private:
    struct Request {
        std::optional<RecoveryState> State; // none: remove the file
    };

    void Post(Request request);
    void Work();
    bool Carry(const Request &request, QString *error) const;

    const QString m_path;

    // Touched only by the caller's thread.
    std::optional<RecoveryState> m_stored;
    bool m_onDisk = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::optional<Request> m_pending;
    bool m_busy = false;
    bool m_stop = false;
    bool m_failing = false;
    QString m_lastError; // of the last request carried out; empty when it succeeded
    std::thread m_thread;
};
