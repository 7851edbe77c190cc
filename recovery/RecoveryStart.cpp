// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecoveryStart.h"

#include "FileError.h"
#include "RecoveryFolder.h"
#include "RecoverySession.h"

#include <QCoreApplication>
#include <QDir>

// Settles each orphaned recovery file in the order given: an unreadable one is set aside, a
// readable one is put to the restore question until one is accepted and handed to the session. The
// outcome gathers the accepted state and the names or messages left to show.
RecoveryStartOutcome ResolveOrphans(std::vector<OrphanRecovery> orphans, RecoverySession &session,
                                    const RestoreQuestion &restore)
{
    RecoveryStartOutcome outcome;
    for (OrphanRecovery &orphan : orphans) {
        if (!orphan.State) {
            const QString aside = RecoveryFolder::SetAside(orphan);
            outcome.KeptAs << (aside.isEmpty() ? orphan.Path : aside);
            continue;
        }
        // Tested after the unreadable case, so damaged files are still set aside once a state is
        // restored.
        if (outcome.Restored)
            continue;
        if (restore(*orphan.State)) {
            outcome.Restored = orphan.State;
            session.Adopt(std::move(orphan));
            continue;
        }
        try {
            RecoveryFolder::Discard(orphan);
        } catch (const FileError &error) {
            outcome.NotRemoved << QCoreApplication::translate("RecoveryStart",
                                                              "Не удалось удалить файл восстановления %1: %2")
                                      .arg(QDir::toNativeSeparators(orphan.Path), error.message());
        }
    }
    return outcome;
}
