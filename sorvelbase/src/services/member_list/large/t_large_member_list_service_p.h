// The state and server synchronisation of TLargeMemberListService: the four
// lists, the current member, the initial load and the notifications.
//
// Every member in the lists is connected once (unique connections) to the
// relays here and disconnected when it leaves the member list; the derived
// lists take a member by its state whenever it arrives or changes. Replies
// of a load that a newer load or a clear superseded are dropped. Main
// thread only.
#pragma once

#include <QObject>
#include <QVector>

#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_notifications.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"
#include "services/member_list/common/member_list_upkeep.h"
#include "services/member_list/meeting/t_meeting_member_list_item_init_helper.h"

class TInRoomEvent;

namespace KivoGateway {
namespace Meeting {
class GetAttendeeListResponse;
}
}  // namespace KivoGateway

namespace sorvel {
namespace services {

class TLargeMemberListService;

// Both rooms' loads have the same two parts.
using TLargeMemberListItemInitHelper = TMeetingMemberListItemInitHelper;

class TLargeMemberListServicePrivate : public QObject {
    Q_OBJECT
  public:
    // User-list notifications kept while the load runs; later ones are
    // dropped with a log line.
    static constexpr int kMaxBufferedUserListNotifies = 1000;

    explicit TLargeMemberListServicePrivate(TLargeMemberListService* service);
    ~TLargeMemberListServicePrivate() override;

    TLargeMemberListService* q_func() const { return q_ptr; }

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
    void clear();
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
    const member_list::ServerStamps* serverStamps() const { return &m_serverStamps; }
    static TMemberModelSharedPointer convertMemberFromParam(
        const KivoGateway::Room::UserParam& user);
    // The listed member (the current member for the local user's ID),
    // updated from the record, or a new one; then taken online.
    void memberOnlineFromParam(const KivoGateway::Room::UserParam& user);
    // memberOnlineFromParam for each record of a list, in order, except that
    // the members new to the lists go in together (each list sorted once)
    // after the listed members the records update, or before the record
    // that repeats one of them. The lists end the same unless a listed
    // member's place was left stale (a change not re-placed): new members
    // then take their places beside it as it stands after the updates.
    void membersOnlineFromParams(const QVector<KivoGateway::Room::UserParam>& users);
    void memberOnline(const TMemberModelSharedPointer& member);
    void memberOffline(const QString& id);
    void setMemberCount(quint32 count);

    TMemberModelSharedPointer currentMember;
    TMemberList* memberList;
    TMemberList* openMicList;
    TMemberList* publisherList;
    TMemberList* onStageList;
    quint32 memberCount = 0;
    TLargeMemberListItemInitHelper initHelper;
    // The raw text of an attendee-list reply that came before the own record.
    QString pendingListReply;

  public slots:
    void onInitHelperFinished(bool isSucceed);
    void onMemberRoleChanged(TMemberModelSharedPointer user, TMemberRole value);
    void onMemberShareEnabledChanged(TMemberModelSharedPointer user, bool value);
    void onMemberChatEnabledChanged(TMemberModelSharedPointer user, bool value);
    void onMemberDrawEnabledChanged(TMemberModelSharedPointer user, bool value);
    void onMemberCameraEnabledChanged(TMemberModelSharedPointer user,
                                      bool value,
                                      QVariantMap extraParams);
    void onMemberMicrophoneEnabledChanged(TMemberModelSharedPointer user,
                                          bool value,
                                          QVariantMap extraParams);
    void onMemberWaitChanged(TMemberModelSharedPointer user, bool value);
    void onLocalSpeakerMutedChanged(TMemberModelSharedPointer user, bool value);
    void onMemberOnStageStatusChanged(TMemberModelSharedPointer user, TOnStageStatus status);
    void onMemberStageTimestampChanged(TMemberModelSharedPointer user, QDateTime timestamp);

  private:
    void startLoad(bool fromReconnect);
    // A failed own record fails a list reply held for it.
    void failCurrentMember();
    void failList();
    void parseAttendListResponse(const KivoGateway::Meeting::GetAttendeeListResponse& reply);
    // A notice held back during the load keeps the list's member count.
    void applyUserListNotify(const KivoGateway::LargeRoom::UserListStatusNotify& notify,
                             bool takeCount = true);
    // Unique connections unless the member is new: nothing is connected to
    // it yet.
    // Takes the gathered new members into the lists and connects them.
    void takeOnline(QVector<TMemberModelSharedPointer>* arrivals);
    void connectMember(const TMemberModelSharedPointer& member,
                       Qt::ConnectionType type = Qt::UniqueConnection);
    void disconnectMember(const TMemberModelSharedPointer& member);
    void syncDerivedLists(const TMemberModelSharedPointer& member);
    // Re-places a listed member after a change that its order depends on.
    void replace(const TMemberModelSharedPointer& member);
    bool isListed(const TMemberModelSharedPointer& member) const;
    void markServerValue(const QString& id, int userStatusType) {
        m_serverStamps.mark(id, userStatusType);
    }

    TLargeMemberListService* q_ptr;
    member_list::LoadCounter m_load;
    member_list::ServerStamps m_serverStamps;
    // True from a load's start until its list is parsed or it fails.
    bool m_loading = false;
    QVector<KivoGateway::LargeRoom::UserListStatusNotify> m_bufferedUserList;
};

}  // namespace services
}  // namespace sorvel
