// Test doubles of the room services that in-room components read: the member
// list (real TMemberModel and TMemberList objects), the room status, the
// large-class status and the local room status. Each emits its service's
// signals with the exact signatures the components connect to by ID.
#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

#include "common/models/member_list.h"
#include "common/models/member_list_p.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_local_room_status_service.h"
#include "interfaces/services/status/it_room_status_service.h"

namespace sorvel_test {

// One object stands in for three service interfaces. Q_INTERFACES is what lets qobject_cast reach
// each of them from a plain QObject pointer; an interface that is inherited but not named there
// would cast to null.
class FakeMemberListService : public QObject,
                              public ITMemberListService,
                              public ITMeetingMemberListService,
                              public ITLargeMemberListService {
    Q_OBJECT
    Q_INTERFACES(ITMemberListService ITMeetingMemberListService ITLargeMemberListService)

  public:
    FakeMemberListService();

    // Reads a plain field: setting listInitFinished emits nothing, so a test that ends the loading
    // also emits initFinished itself.
    bool isInitFinished() const override { return listInitFinished; }
    unsigned memberCount() const override;
    TMemberModelSharedPointer currentMember() const override { return member; }
    TMemberModelSharedPointer getMemberWithUserID(const QString& userId) const override;
    QVector<TMemberModelSharedPointer> queryMembersByRole(TMemberRole role) const override;
    // Changes are not kept: queries answer invalid; each update request is
    // recorded and answered with acceptUpdates (false: nothing sent).
    QVariant queryAttribute(const QString&, MemberAttribute) const override { return {}; }
    bool updateAttribute(const QString& userId,
                         MemberAttribute attribute,
                         const QVariant& value,
                         const QPointer<QObject>&,
                         const MemberListSuccessCallBack&,
                         const MemberListFailCallBack& fail) override {
        // The entry is added whether or not the request is accepted. Of the callbacks only the
        // failure one is kept, and neither is run here, so a test can fail the request later
        // through updates. The member itself does not change.
        updates.push_back({userId, attribute, value, fail});
        return acceptUpdates;
    }
    TMemberList* memberlist() const override { return m_meetingList; }
    TMemberList* openMiclist() const override { return nullptr; }
    TMemberList* streamPublishlist() const override { return nullptr; }
    // The interface's request to remove a member: refused, with no callback run. The overload that
    // takes only a member is the one that really takes it out of the list.
    bool removeMember(const QString&,
                      const QPointer<QObject>&,
                      const MemberListSuccessCallBack&,
                      const MemberListFailCallBack&) override {
        return false;
    }
    bool setMemberWait(const QString&,
                       bool,
                       const QPointer<QObject>&,
                       const MemberListSuccessCallBack&,
                       const MemberListFailCallBack&) override {
        return false;
    }
    bool setAssistant(const QString&,
                      const QString&,
                      bool,
                      const QPointer<QObject>&,
                      const MemberListSuccessCallBack&,
                      const MemberListFailCallBack&) override {
        return false;
    }
    // Reports success without refreshing anything; a test reads pullCount to see how often a pull
    // was asked for.
    bool updatAttributesByPullList() override {
        ++pullCount;
        return true;
    }
    TMemberList* onStagelist() const override { return m_onStageList; }
    // The same object memberlist() returns. Members written straight into it are counted by
    // memberCount(), but they are not in m_members and no memberAdded goes out for them.
    TMemberList* memberlistForWrite() override { return m_meetingList; }
    // Finds nobody: the callback gets an empty vector at once.
    bool searchMember(const QString&,
                      const QPointer<QObject>&,
                      MemberListSearchCallback callback) override {
        // Runs before searchMember returns, so a caller must have its own state ready before it
        // calls. An empty callback is skipped.
        if (callback)
            callback({});
        return true;
    }

    // A member in the meeting list (and on stage when `onStage`); `current`
    // makes it the local user. memberAdded is emitted.
    TMemberModelSharedPointer addMember(const QString& id,
                                        bool camera,
                                        bool microphone,
                                        bool current = false,
                                        bool onStage = false);
    // Changes the member's camera or microphone and emits the base-attribute
    // signal.
    void setCamera(const TMemberModelSharedPointer& member, bool on);
    void setMicrophone(const TMemberModelSharedPointer& member, bool on);
    void setSpeakerMute(const TMemberModelSharedPointer& member, bool muted);
    void setOnStage(const TMemberModelSharedPointer& member, bool onStage);

    // The local user's member (addMember with `current` sets it).
    TMemberModelSharedPointer member;
    struct AttributeUpdate {
        QString userId;
        MemberAttribute attribute;
        QVariant value;
        MemberListFailCallBack fail;
    };
    QVector<AttributeUpdate> updates;
    // Requests are refused until a test sets this.
    bool acceptUpdates = false;
    int pullCount = 0;

    // Chat: members leaving, and a list still loading.
    void removeMember(const TMemberModelSharedPointer& member);
    bool listInitFinished = true;
    // Adding or removing members does not emit the count by itself. This sends the current count
    // each time it is called, even when it has not changed.
    void announceMemberCount() { emit memberCountChanged(memberCount()); }

  signals:
    void initFinished(bool successed, bool isFromReconnect);
    void memberAdded(TMemberModelSharedPointer member);
    void memberRemoved(TMemberModelSharedPointer member);
    // moc records parameter types as they are spelled, so the ITMemberListService:: scope is part
    // of the signature. Dropping it could still compile, yet a lookup by signature would no longer
    // match. The same holds for the overload below.
    void memberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                TMemberModelSharedPointer member);
    void memberAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                TMemberModelSharedPointer member);
    // Emitted only by the test (announceMemberCount).
    void memberCountChanged(uint count);

  private:
    TMemberList* m_meetingList;
    TMemberList* m_onStageList;
    // Keyed by member id; adding an id again replaces the earlier entry.
    QHash<QString, TMemberModelSharedPointer> m_members;
};

// The set functions store the value and then emit, even when it equals the old one. Writing the
// public fields directly sets a starting state without any signal.
class FakeRoomStatusService : public QObject, public ITRoomStatusService {
    Q_OBJECT
    Q_INTERFACES(ITRoomStatusService)

  public:
    // Changes nothing and answers nobody; each request is noted (type, number).
    void updateRoomStatus(KivoStatusType type,
                          const StatusValue& value,
                          const QPointer<QObject>&,
                          const SuccessCallBack&,
                          const FailCallBack&) override {
        // The request leaves mode, allowChat and speakerStatus as they are; a test that wants the
        // change to happen calls the matching set function.
        statusUpdates.append({static_cast<int>(type), statusNumber(value)});
    }
    QVector<QPair<int, int>> statusUpdates;
    RoomMode roomMode() const override { return mode; }
    bool isAllowChat() const override { return allowChat; }
    RoomSpeakerStatus roomSpeakerStatus() const override { return speakerStatus; }
    void setSpeakerStatus(RoomSpeakerStatus status) {
        speakerStatus = status;
        emit roomSpeakerStatusChanged(status);
    }
    void setRoomMode(RoomMode roomMode) {
        mode = roomMode;
        // The mode change is always reported as made by the remote side; setAllowChat lets the
        // test choose.
        emit roomModeChanged(roomMode, true);
    }
    void setAllowChat(bool allowed, bool byRemote = true) {
        allowChat = allowed;
        emit chatAllowedStatusChanged(allowed, byRemote);
    }
    RoomMode mode = kRoomModeVideo;
    bool allowChat = false;
    RoomSpeakerStatus speakerStatus = kRoomSpeakerOn;

  signals:
    void roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus status);
    void roomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangedByRemote);
    void chatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
};

class FakeLargeRoomStatusService : public QObject, public ITLargeRoomStatusService {
    Q_OBJECT
    Q_INTERFACES(ITLargeRoomStatusService)

  public:
    // Keeps the request's callbacks for the test to answer.
    void beginClass(const QPointer<QObject>& caller,
                    const std::function<void()>& ok,
                    const std::function<void(int)>& fail) override {
        // Only the latest request's caller and callbacks are kept, while the counter goes on:
        // after two requests beginRequests is 2 and beginOk belongs to the second. The status does
        // not move until the test calls setStatus.
        ++beginRequests;
        beginCaller = caller;
        beginOk = ok;
        beginFail = fail;
    }
    ITRoomStatusService::RoomStatus roomStatus() const override { return status; }
    // Stays 0 whatever setStatus does, so it cannot show when a class began.
    qint64 roomStatusTimeStamp() const override { return 0; }
    void setStatus(ITRoomStatusService::RoomStatus value, bool byRemote = true) {
        status = value;
        emit statusChanged(value, byRemote);
    }
    ITRoomStatusService::RoomStatus status = ITRoomStatusService::kRoomStatusNotStarted;
    int beginRequests = 0;
    // A QPointer, so it turns null if the caller is destroyed before the test answers.
    QPointer<QObject> beginCaller;
    std::function<void()> beginOk;
    std::function<void(int)> beginFail;

  signals:
    void statusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);
};

// Behaves as the real local status: an equal value is ignored.
class FakeLocalRoomStatusService : public QObject, public ITLocalRoomStatusService {
    Q_OBJECT
    Q_INTERFACES(ITLocalRoomStatusService)

  public:
    void updateRoomStatus(LocalStatusType type, const QVariant& value) override {
        // A missing key reads as an invalid QVariant, so equality alone would drop a first update
        // that carries an invalid value; contains() lets it through. Setting true twice emits
        // once, and a following false emits again.
        if (m_values.value(type) == value && m_values.contains(type))
            return;
        // Stored before the signal, so a slot that calls getRoomStatus gets the new value, and one
        // that sets the same value again returns at the check above instead of looping.
        m_values.insert(type, value);
        emit statusChanged(type, value);
    }
    // A type that was never set gives an invalid QVariant, which toBool() reads as false.
    QVariant getRoomStatus(LocalStatusType type) const override { return m_values.value(type); }

  signals:
    void statusChanged(ITLocalRoomStatusService::LocalStatusType type, QVariant value);

  private:
    QHash<int, QVariant> m_values;
};

}  // namespace sorvel_test
