// Shared member types: roles and on-stage states as the room services carry them.
#pragma once

#include <QMetaType>
#include <QSharedPointer>

// A member's role number. Values outside the named ones are kept as they come.
enum TMemberRole : int {
    kMemberRoleNone = 0,
    kMemberRoleHost = 1,
    kMemberRoleAttendee = 2,
    kMemberRoleAssistantHost = 4,
    kMemberRoleGuest = 8,
    kMemberRoleAdmin = 32,
};

// A large-class member's stage state.
enum TOnStageStatus : int {
    kOnStageStatusOff = 1,
    kOnStageStatusOn = 2,
};

class TMemberModel;
typedef QSharedPointer<TMemberModel> TMemberModelSharedPointer;

Q_DECLARE_METATYPE(TMemberRole)
Q_DECLARE_METATYPE(TOnStageStatus)
