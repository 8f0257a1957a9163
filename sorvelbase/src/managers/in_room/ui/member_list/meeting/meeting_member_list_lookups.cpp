/*
 * Looks up the service or manager it needs through the context on each call and stores nothing, so
 * there is no pointer here to go stale when a room ends.
 */
#include "managers/in_room/ui/member_list/meeting/meeting_member_list_lookups.h"

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace meeting_member_list {

// A null result also covers a service that has no local member to give.
TMemberModelSharedPointer currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
}

// The role comes in as an argument, not from currentMember(), so a role-change slot can test the
// new role directly.
bool isManagingRole(TMemberRole role) {
    return role == kMemberRoleHost || role == kMemberRoleAdmin || role == kMemberRoleAssistantHost;
}

void showOnMainWindows(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

void showOnMemberList(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, ITTooltipUIMgr::kWindowMemberList);
}

}  // namespace meeting_member_list
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
