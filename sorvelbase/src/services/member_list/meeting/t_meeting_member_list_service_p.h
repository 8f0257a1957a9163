// The state and server synchronisation of TMeetingMemberListService: the
// three lists, the current member, the initial load and the notifications.
//
// Every member in the lists is connected once (unique connections) to the
// relays here and disconnected when it leaves the member list; the derived
// lists take a member by its state whenever it arrives or changes. Replies
// of a load that a newer load or a clear superseded are dropped. Main
// thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"
#include "services/member_list/common/member_list_upkeep.h"
#include "services/member_list/meeting/t_meeting_member_list_item_init_helper.h"

class TInRoomEvent;

namespace sorvel {
namespace services {

class TMeetingMemberListService;

class TMeetingMemberListServicePrivate : public QObject {
    Q_OBJECT
  public:
    explicit TMeetingMemberListServicePrivate(TMeetingMemberListService* service);
    ~TMeetingMemberListServicePrivate() override;

    TMeetingMemberListService* q_func() const { return q_ptr; }

    // Room events.
    void onEnterRoomEvent(TInRoomEvent* event);
    // A current member again after the room was left.
    void ensureCurrentMember();
    void onRoomReconnectEvent(TInRoomEvent* event);
    void onRoomDisconnectEvent(TInRoomEvent* event);
    void onWaitingStateChangedEvent(TInRoomEvent* event);
    void onRoomKickoutEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);

    // Empties the lists without signals and starts the init helper anew.
    void clear(bool resetCurrentMember);
    void featchCurrentMember();
    void featchMemberList();

    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);
    void onUserStatusChangedNotify(const QString& json);
    void onUserListChangedNotify(const QString& json);

    static void updateMemberFromParam(const TMemberModelSharedPointer& member,
                                      const KivoGateway::Room::UserParam& user);
    // updateMemberFromParam, marking every switch as the server's value.
    void applyServerRecord(const TMemberModelSharedPointer& member,
                           const KivoGateway::Room::UserParam& user);
    // The last server value of a member's switch (a user-status type): a
    // stamp that changes whenever a reply or notification sets it, so that
    // undoing a refused change never overwrites a newer server value.
    quint64 serverStamp(const QString& id, int userStatusType) const {
        return m_serverStamps.stamp(id, userStatusType);
    }
    const member_list::ServerStamps* serverStamps() const { return &m_serverStamps; }
    static TMemberModelSharedPointer convertMemberFromParam(
        const KivoGateway::Room::UserParam& user);
    // The listed member (the current member for the local user's ID),
    // updated from the record, or a new one; then taken online.
    void memberOnlineFromParam(const KivoGateway::Room::UserParam& user);
    void memberOnline(const TMemberModelSharedPointer& member);
    void memberOffline(const QString& id);
    // The visible member of the member list with that ID, or null.
    TMemberModelSharedPointer listedMember(const QString& id) const;

    void connectRoomSwitches();

    TMemberModelSharedPointer currentMember;
    TMemberList* memberList;
    TMemberList* openMicList;
    TMemberList* publisherList;
    TMeetingMemberListItemInitHelper initHelper;

  public slots:
    void onInitHelperFinished(bool isSucceed);
    void onMemberRoleChanged(TMemberModelSharedPointer user, TMemberRole value);
    void onMemberShareEnabledChanged(TMemberModelSharedPointer user, bool value);
    void onMemberDrawEnabledChanged(TMemberModelSharedPointer user, bool value);
    void onMemberCameraEnabledChanged(TMemberModelSharedPointer user,
                                      bool value,
                                      QVariantMap extraParams);
    void onMemberMicrophoneEnabledChanged(TMemberModelSharedPointer user,
                                          bool value,
                                          QVariantMap extraParams);
    void onMemberWaitChanged(TMemberModelSharedPointer user, bool value);
    void onLocalSpeakerMutedChanged(TMemberModelSharedPointer user, bool value);
    void onRoomMicrphoneStatusChanged(bool isOpened,
                                      bool isChangedByRemote,
                                      QString operatorID,
                                      bool updateAttribute);
    void onRoomCameraStatusChanged(bool isOpened,
                                   bool isChangedByRemote,
                                   QString operatorID,
                                   bool updateAttribute);

  private:
    void connectMember(const TMemberModelSharedPointer& member);
    void disconnectMember(const TMemberModelSharedPointer& member);
    // Puts the member into, or takes it out of, each derived list by its
    // microphone and camera.
    void syncDerivedLists(const TMemberModelSharedPointer& member);
    // Removes the members not in `kept` from every list; visible members of
    // the member list leave with memberRemoved.
    void pruneTo(const QSet<QString>& kept);
    bool isCurrentLoad(quint64 load) const { return m_load.isCurrent(load); }
    void markServerValue(const QString& id, int userStatusType) {
        m_serverStamps.mark(id, userStatusType);
    }

    TMeetingMemberListService* q_ptr;
    member_list::LoadCounter m_load;
    member_list::ServerStamps m_serverStamps;
};

}  // namespace services
}  // namespace sorvel
