// The local screen share's state machine seen from a test: the name of each
// state it enters, in order. Main thread; `states` outlives the machine's
// signals.
#pragma once

#include <QString>
#include <QStringList>

#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager.h"

namespace sorvel_test {

inline void noteSharingStates(KivoSharingScreenManager* machine, QStringList* states) {
    const struct {
        void (KivoSharingScreenManager::*signal)();
        const char* name;
    } rows[] = {{&KivoSharingScreenManager::notSharedStateEntered, "NotShared"},
                {&KivoSharingScreenManager::selectTargetStateEntered, "SelectTarget"},
                {&KivoSharingScreenManager::readyShareStateEntered, "ReadyShare"},
                {&KivoSharingScreenManager::sharingStateEntered, "Sharing"},
                {&KivoSharingScreenManager::pendingStopShareStateEntered, "PendingStopShare"},
                {&KivoSharingScreenManager::shareInterruptStateEntered, "ShareInterrupt"}};
    for (const auto& row : rows) {
        const QString name = row.name;
        QObject::connect(machine, row.signal, machine, [states, name] { *states << name; });
    }
}

}  // namespace sorvel_test
