// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoverySession.h"

#include <utility>

RecoverySession::RecoverySession(QString folder)
    : m_folder(std::move(folder))
{
}

// The writer finishes before the lock goes.
RecoverySession::~RecoverySession()
{
    m_writer.reset();
}

bool RecoverySession::Open(QString *error)
{
    if (!m_folder.Open(error))
        return false;
    StartWriter();
    return true;
}

void RecoverySession::Adopt(OrphanRecovery &&orphan)
{
    const std::optional<RecoveryState> state = orphan.State;
    m_writer.reset();
    m_folder.Adopt(std::move(orphan));
    StartWriter();
    if (state)
        m_writer->Assume(*state);
}

void RecoverySession::StartWriter()
{
    m_writer = std::make_unique<RecoveryWriter>(m_folder.OwnFile());
    m_writer->Failed = [this](const QString &message) {
        if (Failed)
            Failed(message);
    };
}

void RecoverySession::Store(const RecoveryState &state)
{
    if (m_writer)
        m_writer->Store(state);
}

void RecoverySession::Remove()
{
    if (m_writer)
        m_writer->Remove();
}

void RecoverySession::Wait()
{
    if (m_writer)
        m_writer->Wait();
}
