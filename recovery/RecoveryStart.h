// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecoveryState.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct OrphanRecovery;
class RecoverySession;

// What a start makes of the files of runs that ended without saving.
struct RecoveryStartOutcome {
    // The state restored, whose file is the session's own from now on.
    std::optional<RecoveryState> Restored;
    // The files that could not be read, by the names they were set aside
    // under (their own where renaming failed).
    QStringList KeptAs;
    // For each declined file that could not be removed, and so comes back at
    // the next start, the file layer's reason with the file's name.
    QStringList NotRemoved;
};

// Whether the operator takes this state back.
using RestoreQuestion = std::function<bool(const RecoveryState &state)>;

// Offers the readable files, newest first, until one is taken (the window holds
// one series: older runs wait for the next start); declined ones are
// discarded, unreadable ones set aside. Every orphan's lock is released by the
// time it returns.
RecoveryStartOutcome ResolveOrphans(std::vector<OrphanRecovery> orphans, RecoverySession &session,
                                    const RestoreQuestion &restore);
