/*
 * Looks up its service on each call instead of keeping a pointer, so a missing service gives 0, a
 * null member or no tooltip.
 */
#include "managers/in_room/logic/share/courseware/courseware_room.h"

#include "common/context/context_helper.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace courseware_room {

int conferenceType() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

// Null also when the service exists but has no local member yet, so test the result before reading
// it.
TMemberModelSharedPointer currentMember() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

void showTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

}  // namespace courseware_room
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
