/*
 * Looks up services and the current member anew on each call and keeps no state, so callers get
 * the room as it is at that moment and must check the pointers they receive.
 */
#include "managers/in_room/logic/share/media/media_share_context.h"

#include "common/context/context_helper.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/stream/it_stream_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace media_share {

ITShareService* shareService() {
    return context_helper::servicesInstance<ITShareService>();
}

ITStreamService* streamService() {
    return context_helper::servicesInstance<ITStreamService>();
}

TMemberModelSharedPointer currentMember() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    // A missing member service and a missing current member look the same to the caller: a null
    // pointer.
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

QString currentUserId() {
    const TMemberModelSharedPointer member = currentMember();
    return member ? member->id() : QString();
}

void showTip(const QString& text) {
    // Without a tooltip manager the text is dropped silently.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

QString withCode(const QString& text, int code) {
    // For example, "Open failed" with code 12 becomes "Open failed:12".
    return QStringLiteral("%1:%2").arg(text).arg(code);
}

}  // namespace media_share
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
