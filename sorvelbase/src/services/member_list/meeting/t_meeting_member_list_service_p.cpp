// TMeetingMemberListServicePrivate: lists, initial load, notifications and
// the relays of member changes.
#include "services/member_list/meeting/t_meeting_member_list_service_p.h"

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list_p.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "services/member_list/common/member_list_room_events.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"

namespace sorvel {
namespace services {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::Room::UserParam;
using member_list::keepIn;

namespace {

const QString kRoomSwitchesId = QStringLiteral("Sorvel.ITZizizuvAzerStatusService");

// Maps a user-status type to the reason sent with memberAttributeUpdatedReasonNotify. The cast
// relies on both enums giving these five entries equal numbers, so a change to one enum must be
// matched in the other. Everything else, kUserStatusAll included, becomes kUpdateReasonOther.
ITMemberListService::AttributeUpdateReason reasonOf(int userStatusType) {
    switch (userStatusType) {
        case KivoGateway::Room::kUserStatusRole:
        case KivoGateway::Room::kUserStatusCamera:
        case KivoGateway::Room::kUserStatusMicrophone:
        case KivoGateway::Room::kUserStatusWait:
        case KivoGateway::Room::kUserStatusShare:
            return static_cast<ITMemberListService::AttributeUpdateReason>(userStatusType);
        default:
            return ITMemberListService::kUpdateReasonOther;
    }
}

}  // namespace

// The object has no QObject parent, so its owner must delete it. The three lists are its children
// and go with it.
TMeetingMemberListServicePrivate::TMeetingMemberListServicePrivate(
    TMeetingMemberListService* service)
    : QObject(nullptr),
      memberList(new TMemberList(this)),
      openMicList(new TMemberList(this)),
      publisherList(new TMemberList(this)),
      q_ptr(service) {
    HALLA_INFO.noquote() << "ENTRY";
    member_list::registerMemberAttributeTypes();
    memberList->setObjectName(QStringLiteral("meeting_list"));
    memberList->setSorter(TMemberListSorter(TMemberListSorter::kListTypeMeeting, true));
    openMicList->setObjectName(QStringLiteral("open_mic_list"));
    publisherList->setObjectName(QStringLiteral("stream_publish_list"));

    ensureCurrentMember();

    // Signals are chained to signals, so the service repeats what the member list emits. The two
    // derived lists are not connected, and their changes stay unannounced by the service.
    connect(memberList, &TMemberList::memberAdded, service,
            &TMeetingMemberListService::memberAdded);
    connect(memberList, &TMemberList::memberRemoved, service,
            &TMeetingMemberListService::memberRemoved);
    connect(memberList, &TMemberList::countChanged, service,
            &TMeetingMemberListService::memberCountChanged);
    // The room switches are looked up by name in the services context, so connecting waits until
    // its modules have added their interfaces. Without a services context this step is skipped.
    if (TApplicationContext* services =
            TContextEngine::context(TContextEngine::kContextTypeServices)) {
        connect(services, &TApplicationContext::moduleAddInterfacesFinished, this,
                &TMeetingMemberListServicePrivate::connectRoomSwitches);
    }
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TMeetingMemberListServicePrivate::onGatewayNotify, Qt::UniqueConnection);
    HALLA_INFO.noquote() << "EXIT";
}

TMeetingMemberListServicePrivate::~TMeetingMemberListServicePrivate() = default;

// ---- Room events ----

void TMeetingMemberListServicePrivate::ensureCurrentMember() {
    // Makes repeated calls harmless: the constructor and every successful room entry call this,
    // but a new object is created only after onLeaveRoomEvent has dropped the old one.
    if (currentMember)
        return;
    currentMember = TMemberModelSharedPointer::create();
    // Set before connectMember, so the new object's own setup triggers no relay.
    currentMember->setIsCurrentMember(true);
    connectMember(currentMember);
}

void TMeetingMemberListServicePrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    ensureCurrentMember();
    initHelper.clear();
    // Opens a new load before the two requests below, which then share its number. Replies still
    // on their way for an earlier load no longer match and are dropped.
    m_load.next();
    // Connected before the fetches, because a request that cannot be sent reports its failure to
    // the helper at once. The unique connection keeps a second room entry from doubling
    // initFinished.
    connect(&initHelper, &TMeetingMemberListItemInitHelper::finished, this,
            &TMeetingMemberListServicePrivate::onInitHelperFinished, Qt::UniqueConnection);
    // Must be set before the fetches as well, since onInitHelperFinished reads the flag when it
    // emits.
    initHelper.setFromReconnect(false);
    featchCurrentMember();
    featchMemberList();
}

void TMeetingMemberListServicePrivate::onRoomReconnectEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // The lists are deliberately not emptied on reconnect. featchMemberList later removes those
    // who have gone and updates the rest in place, so the objects of members who stayed remain
    // valid for their holders.
    initHelper.clear();
    m_load.next();
    initHelper.setFromReconnect(true);
    featchCurrentMember();
    featchMemberList();
}

void TMeetingMemberListServicePrivate::onRoomDisconnectEvent(TInRoomEvent* event) {
    // A temporary disconnect keeps all members, as a reconnect will bring the lists up to date.
    // Only a final one empties them.
    if (event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        return;
    clear(true);
}

void TMeetingMemberListServicePrivate::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // Entering the waiting state empties the lists but keeps the current member's data, so status
    // notifications for the local user can still be matched by ID. Leaving the waiting state
    // changes nothing here.
    if (event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        clear(false);
}

void TMeetingMemberListServicePrivate::onRoomKickoutEvent(TInRoomEvent*) {
    clear(true);
}

void TMeetingMemberListServicePrivate::onLeaveRoomEvent(TInRoomEvent*) {
    clear(true);
    // Has to follow clear(true), which connects the current member again after resetting it.
    // Without this disconnect, an object still held elsewhere would go on firing relays after the
    // room was left.
    if (currentMember)
        disconnectMember(currentMember);
    currentMember.reset();
}

void TMeetingMemberListServicePrivate::clear(bool resetCurrentMember) {
    HALLA_INFO.noquote() << "ENTRY";
    // The current member is passed along because it outlives the lists, unlike the other members.
    member_list::dropMembers({memberList, openMicList, publisherList}, currentMember, this);
    if (currentMember && resetCurrentMember) {
        // Silently: clearing tells nobody anything.
        disconnectMember(currentMember);
        currentMember->clear();
        // Set again so that the object still marks the local user, whatever clear() resets. It
        // happens before connectMember, so no relay reports it.
        currentMember->setIsCurrentMember(true);
        connectMember(currentMember);
    }
    initHelper.clear();
    // Makes pending replies outdated. Otherwise a list reply arriving late would refill the lists
    // just emptied.
    m_load.next();
}

// ---- Initial load ----

void TMeetingMemberListServicePrivate::featchCurrentMember() {
    HALLA_INFO.noquote() << "ENTRY";
    // The number is copied into both handlers. For example, if load 4 is pending when a reconnect
    // starts load 5, the reply to 4 fails isCurrentLoad and touches neither the members nor the
    // init helper.
    const quint64 load = m_load.current();
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestMeetingGetUserInfo);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!isCurrentLoad(load))
                return;
            const auto* reply = response->convert<KivoGateway::Meeting::GetUserInfoResponse>();
            if (currentMember && reply && reply->isValid()) {
                // The record also sets the ID, which the lookup below needs: ensureCurrentMember
                // creates the object without assigning one.
                applyServerRecord(currentMember, reply->user());
                // A list that came first holds the local user as another object.
                const TMemberModelSharedPointer listed = listedMember(currentMember->id());
                // The two replies can arrive in either order. If the list came first, its object
                // for the local user is taken out and disconnected, then currentMember goes in, so
                // that one object represents the user everywhere.
                if (listed && listed != currentMember) {
                    memberOffline(listed->id());
                    memberOnline(currentMember);
                }
            }
            HALLA_INFO.noquote() << "initialize current member finish, member info:"
                                 << (currentMember ? currentMember->toString()
                                                   : QStringLiteral("nullptr"));
            initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitCurrentMember,
                                          !currentMember.isNull());
        },
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!isCurrentLoad(load))
                return;
            HALLA_WARNING.noquote()
                << "fail to initialize current member:" << response->errorCode();
            initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitCurrentMember,
                                          false);
        });
    // With sequence number 0 the failure is reported here, so the helper is not left waiting for
    // this half of the load.
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to initialize current member";
        initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitCurrentMember, false);
    }
}

void TMeetingMemberListServicePrivate::featchMemberList() {
    HALLA_INFO.noquote() << "ENTRY";
    const quint64 load = m_load.current();
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestMeetingGetAttendeeList);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!isCurrentLoad(load))
                return;
            const auto* reply = response->convert<KivoGateway::Meeting::GetAttendeeListResponse>();
            const bool valid = reply && reply->isValid();
            if (valid) {
                // Prunes first, then adds. With 1, 2 and 3 listed and a reply of 2, 3 and 4,
                // member 1 goes offline, 2 and 3 are updated in place and 4 is added. An invalid
                // reply skips both steps and leaves the lists as they were.
                pruneTo(member_list::idsOf(reply->users()));
                for (const UserParam& user : reply->users())
                    memberOnlineFromParam(user);
            }
            HALLA_INFO.noquote() << "initialize list finish";
            initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitList, valid);
        },
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!isCurrentLoad(load))
                return;
            HALLA_WARNING.noquote() << "fail to initialize list:" << response->errorCode();
            initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitList, false);
        });
    // As for the current member, a request that was not sent counts as a failed half of the load.
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to initialize list";
        initHelper.updateInitedStatus(TMeetingMemberListItemInitHelper::kInitList, false);
    }
}

void TMeetingMemberListServicePrivate::onInitHelperFinished(bool isSucceed) {
    // The reconnect flag lets listeners tell a first load from a refresh after a lost connection.
    emit q_func()->initFinished(isSucceed, initHelper.isFromReconnect());
}

// ---- Notifications ----

void TMeetingMemberListServicePrivate::onGatewayNotify(KivoGateway::NotifyCommandKey key,
                                                       const QString& json) {
    // Only these two notification keys concern the member lists; others are ignored.
    if (key == KivoGateway::kNotifyUserStatus)
        onUserStatusChangedNotify(json);
    else if (key == KivoGateway::kNotifyUserListStatus)
        onUserListChangedNotify(json);
}

void TMeetingMemberListServicePrivate::onUserStatusChangedNotify(const QString& json) {
    KivoGateway::Meeting::UserStatusNotify notify;
    if (!notify.fromNotify(json)) {
        HALLA_WARNING.noquote() << "user status notify does not read";
        return;
    }
    // One type applies to every user in the notification.
    const int type = notify.notifyType();
    for (const UserParam& user : notify.users()) {
        const QString id = QString::number(user.userId);
        TMemberModelSharedPointer member = q_func()->getMemberWithUserID(id);
        // The local user stays known while the lists are empty (waiting room).
        if (!member && currentMember && currentMember->id() == id)
            member = currentMember;
        // Users not known here are skipped rather than added; members join through the user list
        // notification or a list reply.
        if (!member)
            continue;
        // kUserStatusAll carries a whole record and stamps every switch. Any other type is applied
        // on its own, with the stamps passed along so that the server's value is noted.
        switch (type) {
            case KivoGateway::Room::kUserStatusAll:
                applyServerRecord(member, user);
                break;
            default:
                member_list::applyUserStatus(*member, type, user, &m_serverStamps);
                break;
        }
        // Sent for each known user, even if no value differed. It comes in addition to
        // memberAttributeUpdated, which the relays emit when a setter signals a change.
        emit q_func()->memberAttributeUpdatedReasonNotify(reasonOf(type), member);
    }
}

void TMeetingMemberListServicePrivate::onUserListChangedNotify(const QString& json) {
    KivoGateway::Meeting::UserListStatusNotify notify;
    if (!notify.fromNotify(json)) {
        HALLA_WARNING.noquote() << "user list notify does not read";
        return;
    }
    // A delta of -1 takes the user offline and 1 brings the user online or updates the record.
    // Other values do nothing.
    if (notify.delta() == -1)
        memberOffline(QString::number(notify.user().userId));
    else if (notify.delta() == 1)
        memberOnlineFromParam(notify.user());
}

// ---- Members ----

void TMeetingMemberListServicePrivate::updateMemberFromParam(
    const TMemberModelSharedPointer& member,
    const UserParam& user) {
    // The ID comes first, so a relay fired by a later setter already carries a member with the
    // right one.
    member->setId(QString::number(user.userId));
    member->setName(user.nickName);
    member->setRole(static_cast<TMemberRole>(user.role));
    // On a connected and listed member this setter and the camera one reach the relays, which also
    // re-sort the member into the derived lists.
    member->setMicrophoneEnabled(user.microphoneEnabled, QVariantMap());
    member->setCameraEnabled(user.cameraEnabled, QVariantMap());
    member->setShareEnabled(user.shareEnabled);
    member->setDrawEnabled(user.drawEnabled);
    member->meetingAttributesForWrite().setIsWait(user.isWait);
    member->meetingAttributesForWrite().setJoinRoomTime(user.joinTime);
}

void TMeetingMemberListServicePrivate::applyServerRecord(const TMemberModelSharedPointer& member,
                                                         const UserParam& user) {
    const QString id = QString::number(user.userId);
    // Marked before the setters run. They can fire relays immediately, and code reached that way
    // must already see the new stamp.
    m_serverStamps.markRecord(id);
    updateMemberFromParam(member, user);
}

TMemberModelSharedPointer TMeetingMemberListServicePrivate::convertMemberFromParam(
    const UserParam& user) {
    const TMemberModelSharedPointer member = TMemberModelSharedPointer::create();
    // The new object is not connected yet, so filling it in fires no relays; listeners learn of it
    // when it is added to the list.
    updateMemberFromParam(member, user);
    return member;
}

TMemberModelSharedPointer TMeetingMemberListServicePrivate::listedMember(const QString& id) const {
    return memberList->queryVisible(id);
}

void TMeetingMemberListServicePrivate::memberOnlineFromParam(const UserParam& user) {
    const QString id = QString::number(user.userId);
    TMemberModelSharedPointer member = member_list::memberForRecord(currentMember, memberList, id);
    if (member) {
        // In place: whoever holds the listed object keeps seeing the member.
        applyServerRecord(member, user);
    } else {
        member = convertMemberFromParam(user);
    }
    // Also called for a member that is already listed: its derived lists are brought into line
    // again, and a current member not yet listed gets its place.
    memberOnline(member);
}

void TMeetingMemberListServicePrivate::memberOnline(const TMemberModelSharedPointer& member) {
    if (!member)
        return;
    // Done before the add, so a slot run by memberAdded already finds the derived lists in order.
    syncDerivedLists(member);
    // Relays are connected only if addMember accepts the member, so one that is already listed is
    // not connected a second time.
    if (memberList->d_func()->addMember(member))
        connectMember(member);
}

void TMeetingMemberListServicePrivate::memberOffline(const QString& id) {
    const TMemberModelSharedPointer listed =
        member_list::removeFromLists({memberList, openMicList, publisherList}, id);
    // The current member keeps its relays after leaving the list, because it remains in use until
    // the room is left. An ID that was not listed gives null and needs nothing more.
    if (listed && listed != currentMember)
        disconnectMember(listed);
}

void TMeetingMemberListServicePrivate::pruneTo(const QSet<QString>& kept) {
    // The IDs are gathered before the first removal, so memberOffline can change the list during
    // the loop.
    for (const QString& id : member_list::idsNotIn(memberList, kept))
        memberOffline(id);
}

void TMeetingMemberListServicePrivate::syncDerivedLists(const TMemberModelSharedPointer& member) {
    // A member with the microphone off and the camera on is kept out of openMicList but in
    // publisherList; with both off it is in neither.
    keepIn(openMicList, member, member->microphoneEnabled());
    keepIn(publisherList, member, member->microphoneEnabled() || member->cameraEnabled());
}

void TMeetingMemberListServicePrivate::connectMember(const TMemberModelSharedPointer& member) {
    member_list::connectCommonRelays(member.data(), this);
}

void TMeetingMemberListServicePrivate::disconnectMember(const TMemberModelSharedPointer& member) {
    // The null signal and slot remove every connection from this member to this object, while
    // connections to other receivers stay. The member must not be null.
    disconnect(member.data(), nullptr, this, nullptr);
}

// ---- Relays ----

void TMeetingMemberListServicePrivate::onMemberRoleChanged(TMemberModelSharedPointer user,
                                                           TMemberRole) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeRole, user);
}

void TMeetingMemberListServicePrivate::onMemberShareEnabledChanged(TMemberModelSharedPointer user,
                                                                   bool) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeShareEnabled, user);
}

void TMeetingMemberListServicePrivate::onMemberDrawEnabledChanged(TMemberModelSharedPointer user,
                                                                  bool) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeDrawEnabled, user);
}

void TMeetingMemberListServicePrivate::onMemberCameraEnabledChanged(TMemberModelSharedPointer user,
                                                                    bool,
                                                                    QVariantMap) {
    // The current member is connected even while it is not listed, for example in the waiting
    // room. Without this test its camera change would put it into publisherList although
    // memberList does not hold it. The lists are updated before the signal, so listeners read the
    // new state.
    if (member_list::isListedIn(memberList, user))
        syncDerivedLists(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, user);
}

void TMeetingMemberListServicePrivate::onMemberMicrophoneEnabledChanged(
    TMemberModelSharedPointer user,
    bool,
    QVariantMap) {
    // The same guard and order as for the camera; here openMicList can change too.
    if (member_list::isListedIn(memberList, user))
        syncDerivedLists(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, user);
}

void TMeetingMemberListServicePrivate::onMemberWaitChanged(TMemberModelSharedPointer user, bool) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeWaiting, user);
}

void TMeetingMemberListServicePrivate::onLocalSpeakerMutedChanged(TMemberModelSharedPointer user,
                                                                  bool) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeSpeakerMute, user);
}

// ---- Room-wide switches ----

void TMeetingMemberListServicePrivate::connectRoomSwitches() {
    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature.
    // Being plain strings, these are matched at run time, so renaming a slot or changing its
    // parameters breaks the link without a compile error. The unique connection covers a repeated
    // moduleAddInterfacesFinished.
    context_helper::tconnect(TContextEngine::kContextTypeServices, kRoomSwitchesId,
                             "2micrphoneStatusChanged(bool, bool, QString, bool)", this,
                             "1onRoomMicrphoneStatusChanged(bool, bool, QString, bool)",
                             Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, kRoomSwitchesId,
                             "2cameraStatusChanged(bool, bool, QString, bool)", this,
                             "1onRoomCameraStatusChanged(bool, bool, QString, bool)",
                             Qt::UniqueConnection);
}

void TMeetingMemberListServicePrivate::onRoomMicrphoneStatusChanged(bool isOpened,
                                                                    bool,
                                                                    QString operatorID,
                                                                    bool updateAttribute) {
    // A change without an operator is not applied to the members.
    if (operatorID.isEmpty())
        return;
    HALLA_INFO.noquote() << "update attribute:" << updateAttribute;
    if (!updateAttribute)
        return;
    HALLA_INFO.noquote() << "need update attribute";
    // A copy: the relays re-place members in the derived lists meanwhile.
    const QVector<TMemberModelSharedPointer> members = memberList->members();
    for (const TMemberModelSharedPointer& member : members) {
        // When user 7 switches microphones off, all listed members but 7 are set to off. When 7
        // switches them on, 7 is included.
        if (member->id() != operatorID || isOpened) {
            // Counts the switch as a server value, so undoing an earlier refused change cannot
            // bring back the old microphone state. It precedes the setter because the setter fires
            // relays.
            markServerValue(member->id(), KivoGateway::Room::kUserStatusMicrophone);
            member->setMicrophoneEnabled(isOpened, QVariantMap());
        }
    }
}

void TMeetingMemberListServicePrivate::onRoomCameraStatusChanged(bool isOpened,
                                                                 bool,
                                                                 QString operatorID,
                                                                 bool updateAttribute) {
    if (operatorID.isEmpty())
        return;
    HALLA_INFO.noquote() << "update attribute:" << updateAttribute;
    if (!updateAttribute)
        return;
    // Copied for the same reason as in the microphone handler: the camera relay changes
    // publisherList during the loop.
    const QVector<TMemberModelSharedPointer> members = memberList->members();
    for (const TMemberModelSharedPointer& member : members) {
        if (member->id() != operatorID) {
            // Stamps are kept per member and status type, so this leaves the microphone's stamp
            // alone.
            markServerValue(member->id(), KivoGateway::Room::kUserStatusCamera);
            member->setCameraEnabled(isOpened, QVariantMap());
        }
    }
}

}  // namespace services
}  // namespace sorvel
