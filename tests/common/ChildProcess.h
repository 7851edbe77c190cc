// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built program as a child of the test, started with posix_spawn and
// reaped with waitpid, so that how it ended is known exactly: the signal that
// ended it, or its exit status. The signals that end a session start at their
// default action and unblocked, whatever the test itself does with them.

#include <QtTest>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;
    ~ChildProcess() { Kill(); }

    // Standard error goes to errorPath when one is given.
    bool Start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               const QString &errorPath = {})
    {
        std::vector<QByteArray> argumentBytes{program.toLocal8Bit()};
        for (const QString &argument : arguments)
            argumentBytes.push_back(argument.toLocal8Bit());
        std::vector<QByteArray> environmentBytes;
        for (const QString &entry : environment.toStringList())
            environmentBytes.push_back(entry.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &bytes : argumentBytes)
            argv.push_back(bytes.data());
        argv.push_back(nullptr);
        std::vector<char *> envp;
        for (QByteArray &bytes : environmentBytes)
            envp.push_back(bytes.data());
        envp.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGTERM, SIGHUP, SIGINT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const QByteArray errorFile = errorPath.toLocal8Bit();
        if (!errorFile.isEmpty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.constData(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int started = posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (started != 0)
            m_pid = 0;
        return started == 0;
    }

    qint64 Pid() const { return m_pid; }
    bool Running() const { return m_pid != 0 && !m_ended; }

    void Send(int signal) const
    {
        if (Running())
            ::kill(m_pid, signal);
    }

    // True once the child has ended, within timeoutMs.
    bool WaitForEnd(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (Running()) {
            const pid_t reaped = ::waitpid(m_pid, &m_status, WNOHANG);
            if (reaped == m_pid) {
                m_ended = true;
                break;
            }
            if (deadline.hasExpired())
                return false;
            QTest::qWait(10);
        }
        return m_ended;
    }

    // The signal that ended it; 0 when it exited.
    int EndSignal() const { return m_ended && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }
    // Its exit status; -1 when a signal ended it.
    int ExitCode() const { return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }

    void Kill()
    {
        if (!Running())
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &m_status, 0);
        m_ended = true;
    }

private:
    pid_t m_pid = 0;
    int m_status = 0;
    bool m_ended = false;
};
