// The member-list services of the services context (meeting room or large
// room). Signals, reached by signature through the context:
//   memberAdded(TMemberModelSharedPointer),
//   memberAttributeUpdated(ITMemberListService::MemberBaseAttribute, TMemberModelSharedPointer),
//   memberAttributeUpdated(ITMemberListService::LargeMemberAttribute, TMemberModelSharedPointer).
// Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include "common/models/member_model.h"

class TMemberList;

class ITMemberListService {
  public:
    enum MemberBaseAttribute : int {
        kAttributeUserId = 1,
        kAttributeName = 2,
        kAttributeRole = 3,
        kAttributeCameraEnabled = 4,
        kAttributeMicrophoneEnabled = 5,
        kAttributeShareEnabled = 6,
        kAttributeDrawEnabled = 7,
        kAttributeChatEnabled = 8,
        kAttributeSpeakerMute = 9,
    };
    enum LargeMemberAttribute : int {
        kAttributeOnStageStatus = 101,
        kAttributeOnStageTime = 102,
    };
    enum MeetingMemberAttribute : int {
        kAttributeWaiting = 201,
        kAttributeJoinTime = 202,
    };

    // The local user's member; null while the list has not got it.
    virtual QSharedPointer<TMemberModel> currentMember() const = 0;
    // Null for a user the list does not hold.
    virtual QSharedPointer<TMemberModel> getMemberWithUserID(const QString& userId) const = 0;

  protected:
    ~ITMemberListService() = default;
};

// The meeting room's member list.
class ITMeetingMemberListService {
  public:
    virtual TMemberList* memberlist() const = 0;
    // Pulls the attendee list again to refresh every member's attributes;
    // false when the request was not sent.
    virtual bool updatAttributesByPullList() = 0;

  protected:
    ~ITMeetingMemberListService() = default;
};

// The large class's list of members on stage.
class ITLargeMemberListService {
  public:
    virtual TMemberList* onStagelist() const = 0;

  protected:
    ~ITLargeMemberListService() = default;
};

Q_DECLARE_INTERFACE(ITMemberListService, "Sorvel.ITMemberListService")
Q_DECLARE_INTERFACE(ITMeetingMemberListService, "Sorvel.ITMeetingMemberListService")
Q_DECLARE_INTERFACE(ITLargeMemberListService, "Sorvel.ITLargeMemberListService")
Q_DECLARE_METATYPE(ITMemberListService::MemberBaseAttribute)
Q_DECLARE_METATYPE(ITMemberListService::LargeMemberAttribute)
