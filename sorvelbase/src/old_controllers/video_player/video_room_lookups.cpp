/*
 * Answers questions about the room by asking context_helper for a service or manager at the moment
 * of the call and testing the pointer before using it. No pointer is kept between calls, so an
 * answer follows whatever context exists at that time. The only state held here is the replaceable
 * clock that nowMs reads.
 */
#include "old_controllers/video_player/video_room_lookups.h"

#include <QDateTime>
#include <QVariant>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_local_room_status_service.h"

namespace video_room {

namespace {

// The function-local static is built on first use, so the clock can be read or set at any point of
// start-up. It begins empty, which nowMs takes as the real clock.
std::function<qint64()>& clockOverride() {
    static std::function<qint64()> clock;
    return clock;
}

}  // namespace

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

TMemberModelSharedPointer currentMember() {
    ITMemberListService* members = memberList();
    return members ? members->currentMember() : TMemberModelSharedPointer();
}

// An empty ID is refused before the comparison, so it cannot match a local member whose own ID is
// empty.
bool isCurrentUser(const QString& userId) {
    const TMemberModelSharedPointer self = currentMember();
    return self && !userId.isEmpty() && self->id() == userId;
}

bool isManagerRole(int role) {
    return role == kMemberRoleAdmin || role == kMemberRoleHost || role == kMemberRoleAssistantHost;
}

ITVideoSourcesMgr* videoSources() {
    return context_helper::inMeetingInstance<ITVideoSourcesMgr>();
}

int videoSourceCount() {
    ITVideoSourcesMgr* sources = videoSources();
    return sources ? sources->videoSourceCount() : 0;
}

ITRoomLayoutMgr* layoutMgr() {
    return context_helper::inMeetingInstance<ITRoomLayoutMgr>();
}

int currentLayoutMode() {
    ITRoomLayoutMgr* layout = layoutMgr();
    return layout ? static_cast<int>(layout->currentLayoutMode()) : 0;
}

bool can(ITAuthorityMgr::AuthorityCategory category) {
    ITAuthorityMgr* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority && authority->can(category);
}

int roomType() {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

bool isInRoom() {
    ITRoomEntranceService* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance && entrance->isInRoom();
}

bool isAudioOnlyReceiving() {
    ITLocalRoomStatusService* local = context_helper::servicesInstance<ITLocalRoomStatusService>();
    // An invalid QVariant converts to false, so a status without a value counts as not audio-only.
    return local && local->getRoomStatus(ITLocalRoomStatusService::kStatusPullAudioOnly).toBool();
}

qint64 nowMs() {
    if (clockOverride())
        return clockOverride()();
    return QDateTime::currentMSecsSinceEpoch();
}

void setClockForTests(std::function<qint64()> clock) {
    clockOverride() = std::move(clock);
}

}  // namespace video_room
