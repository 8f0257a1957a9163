// What the bottom toolbar reads of the room on every use: the local member
// and the room type. Null and 0 while the services are absent. Main thread.
#pragma once

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace bottom_toolbar {

inline TMemberModelSharedPointer currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
}

inline int conferenceType() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig().conferenceType : 0;
}

}  // namespace bottom_toolbar
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
