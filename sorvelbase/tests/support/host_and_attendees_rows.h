// The meeting member list's rows as the tests under a pointer show them: the
// local user "me", host, with the room control right, then attendees m0, m1,
// m2. Main thread.
#pragma once

#include <QString>
#include <QVector>

#include "support/meeting_member_list_world.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace sorvel_test {

// Fills `model` from `world`'s members; returns the local user's member.
inline TMemberModelSharedPointer fillHostAndThreeAttendees(MeetingMemberListWorld& world,
                                                           KivoMemberListModel& model) {
    world.fixture.grant({ITAuthorityMgr::kAuthorityRoomControl});
    TMemberModelSharedPointer self = world.members.addMember("me", false, true, true);
    self->setRole(kMemberRoleHost);
    QVector<TMemberModelSharedPointer> rows{self};
    for (int i = 0; i < 3; ++i) {
        rows << world.members.addMember(QString("m%1").arg(i), false, true);
        rows.last()->setRole(kMemberRoleAttendee);
    }
    model.updateMemberList(rows);
    return self;
}

}  // namespace sorvel_test
