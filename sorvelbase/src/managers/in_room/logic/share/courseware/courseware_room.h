// What the courseware manager and its open-count handler read of the room:
// the attended room's type, the local member, the room-wide tooltip.
// Null or 0 outside a room. Main thread.
#pragma once

#include <QString>

#include "common/models/member_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace courseware_room {

int conferenceType();
TMemberModelSharedPointer currentMember();
// On every main window, normal style.
void showTooltip(const QString& text);

}  // namespace courseware_room
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
