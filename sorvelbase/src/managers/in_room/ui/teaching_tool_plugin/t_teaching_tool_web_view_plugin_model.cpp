/*
 * Works out the strip by which the local member may drag a panel, from that member's role and the
 * panel's type. The role is asked for anew on each call, so a caller has to fetch the strip again
 * after the role or the size has changed.
 */
#include "managers/in_room/ui/teaching_tool_plugin/t_teaching_tool_web_view_plugin_model.h"

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kStripHeight = 42;

TMemberRole localRole() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self = members ? members->currentMember() : nullptr;
    return self ? self->role() : kMemberRoleNone;
}

}  // namespace

QRect TTeachingToolWebViewPluginModel::getViewMovableRegion() const {
    const TMemberRole role = localRole();
    if (role == kMemberRoleNone)
        return {};
    const bool host = role == kMemberRoleHost;
    switch (type()) {
        case kPluginTypeTimer:
            return host ? QRect(0, 0, 220, kStripHeight) : QRect(0, 0, width(), height());
        case kPluginTypeClicker:
            // The host's strip spans x 140 to 259; other members get the full width.
            return host ? QRect(140, 0, 120, kStripHeight) : QRect(0, 0, width(), kStripHeight);
    }
    return {};
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
