// What the video tiles and pages read of the room, each looked up afresh in
// the application contexts: a missing context, service or manager gives the
// "absent" answer (null, 0, false), never a failure. Main thread.
#pragma once

#include <functional>

#include <QString>

#include "common/models/member_model.h"
#include "interfaces/managers/it_authority_mgr.h"

class ITMemberListService;
class ITVideoSourcesMgr;
class ITRoomLayoutMgr;

namespace video_room {

ITMemberListService* memberList();
// Null without the member-list service or before it knows the local user.
TMemberModelSharedPointer currentMember();
bool isCurrentUser(const QString& userId);
// Roles 32, 1 and 4.
bool isManagerRole(int role);
ITVideoSourcesMgr* videoSources();
int videoSourceCount();
ITRoomLayoutMgr* layoutMgr();
// 0 without the room layout manager.
int currentLayoutMode();
// False without the rights manager.
bool can(ITAuthorityMgr::AuthorityCategory category);
// The room configuration's conference type; 0 without the room entrance.
int roomType();
bool isInRoom();
// Key 0 of the local room status: audio-only receiving.
bool isAudioOnlyReceiving();

// The clock of the overlay's gestures and wave hold, in ms since the epoch.
qint64 nowMs();
// Tests: a clock of their own (an empty function restores the real one).
void setClockForTests(std::function<qint64()> clock);

}  // namespace video_room
