// What the meeting member list's handler, manager and menu look up alike:
// the local member, its privileged roles and the notices they give. Main
// thread; every lookup answers null or does nothing outside a room.
#pragma once

#include <QString>

#include "common/models/member_types.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace meeting_member_list {

TMemberModelSharedPointer currentMember();
// Hosts, administrators and assistant hosts manage the list.
bool isManagingRole(TMemberRole role);
// A normal notice on every main window.
void showOnMainWindows(const QString& text);
// A normal notice over the member list window.
void showOnMemberList(const QString& text);

}  // namespace meeting_member_list
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
