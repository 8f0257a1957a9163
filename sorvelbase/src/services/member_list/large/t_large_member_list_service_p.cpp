// TLargeMemberListServicePrivate: lists, initial load, notifications and
// the relays of member changes.
#include "services/member_list/large/t_large_member_list_service_p.h"

#include "common/log/log_stream.h"
#include "common/models/member_list_p.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_requests.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_responses.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_notifications.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "services/member_list/common/member_list_room_events.h"
#include "services/member_list/large/t_large_member_list_service.h"

namespace sorvel {
namespace services {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::Room::UserParam;
using member_list::keepAllIn;
using member_list::keepIn;
using InitHelper = TLargeMemberListItemInitHelper;

namespace {

// Passes the status type on as the reason, which relies on both enums using the same numbers for
// the types listed. Any other type, kUserStatusDraw for example, becomes kUpdateReasonOther and is
// never cast to a value the reason enum may lack.
ITMemberListService::AttributeUpdateReason reasonOf(int userStatusType) {
    switch (userStatusType) {
        case KivoGateway::Room::kUserStatusRole:
        case KivoGateway::Room::kUserStatusCamera:
        case KivoGateway::Room::kUserStatusMicrophone:
        case KivoGateway::Room::kUserStatusWait:
        case KivoGateway::Room::kUserStatusShare:
        case KivoGateway::Room::kUserStatusStage:
        case KivoGateway::Room::kUserStatusChat:
            return static_cast<ITMemberListService::AttributeUpdateReason>(userStatusType);
        default:
            return ITMemberListService::kUpdateReasonOther;
    }
}

// Off stage the time is set to a null QDateTime whatever the record holds, so an earlier stage
// time cannot outlive the stage.
void setStage(TMemberModel& member, const UserParam& user) {
    member.largeAttributesForWrite().setOnStageStatus(user.onStage ? kOnStageStatusOn
                                                                   : kOnStageStatusOff);
    member.largeAttributesForWrite().setOnStageTimestamp(user.onStage ? user.onStageTime
                                                                      : QDateTime());
}

// What puts a member into each derived list.
bool microphoneOn(const TMemberModel& member) {
    return member.microphoneEnabled();
}

// Either device is enough, so everyone in the open-microphone list is also in the publisher list.
// A member with only the camera on is in the publisher list alone.
bool publishing(const TMemberModel& member) {
    return member.microphoneEnabled() || member.cameraEnabled();
}

bool onStage(const TMemberModel& member) {
    return member.largeAttributes().onStageStatus() == kOnStageStatusOn;
}

// The member gets no ID here. The flag alone marks it as the local user until the own record
// arrives in featchCurrentMember().
TMemberModelSharedPointer newCurrentMember() {
    const TMemberModelSharedPointer member = TMemberModelSharedPointer::create();
    member->setIsCurrentMember(true);
    return member;
}

}  // namespace

// Runs while the service is still constructing its d_ptr, so the service may be connected to here,
// but none of its methods that go through d_func() may be called. The four lists take this object
// as parent, and q_ptr is a plain back pointer to the owner.
TLargeMemberListServicePrivate::TLargeMemberListServicePrivate(TLargeMemberListService* service)
    : QObject(nullptr),
      memberList(new TMemberList(this)),
      openMicList(new TMemberList(this)),
      publisherList(new TMemberList(this)),
      onStageList(new TMemberList(this)),
      q_ptr(service) {
    HALLA_INFO.noquote() << "ENTRY";
    // Kept ahead of ensureCurrentMember(): connecting that member builds a relay table, and its
    // parameter check refuses types the meta-type system does not know yet.
    member_list::registerMemberAttributeTypes();
    initHelper.clear();
    ensureCurrentMember();
    // Only memberList is tied to the service's signals. A move in or out of a derived list alone,
    // say a microphone switched off, therefore gives no memberAdded or memberRemoved.
    connect(memberList, &TMemberList::memberAdded, service, &TLargeMemberListService::memberAdded);
    connect(memberList, &TMemberList::memberRemoved, service,
            &TLargeMemberListService::memberRemoved);
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TLargeMemberListServicePrivate::onGatewayNotify, Qt::UniqueConnection);

    const TMemberListSorter sorter(TMemberListSorter::kListTypeLarge, true);
    memberList->setObjectName(QStringLiteral("meeting_list"));
    openMicList->setObjectName(QStringLiteral("open_mic_list"));
    publisherList->setObjectName(QStringLiteral("stream_publish_list"));
    onStageList->setObjectName(QStringLiteral("on_stage_list"));
    for (TMemberList* list : {memberList, openMicList, publisherList, onStageList})
        list->setSorter(sorter);
    connect(memberList, &TMemberList::listUpdated, service, &TLargeMemberListService::listUpdated);
    HALLA_INFO.noquote() << "EXIT";
}

TLargeMemberListServicePrivate::~TLargeMemberListServicePrivate() = default;

// ---- Room events ----

void TLargeMemberListServicePrivate::ensureCurrentMember() {
    // Called from the constructor and on each successful entry, because leaving the room resets
    // the pointer. An existing member is kept with its connections, so holders of the object go on
    // seeing the local user.
    if (currentMember)
        return;
    currentMember = newCurrentMember();
    connectMember(currentMember);
}

void TLargeMemberListServicePrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    ensureCurrentMember();
    // A room can be entered many times in the life of this object. Without Qt::UniqueConnection
    // the second entry would connect again, and initFinished would be emitted twice per load.
    connect(&initHelper, &InitHelper::finished, this,
            &TLargeMemberListServicePrivate::onInitHelperFinished, Qt::UniqueConnection);
    startLoad(false);
}

void TLargeMemberListServicePrivate::onRoomReconnectEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // The lists are not emptied for a reconnect. The old members stay in place so that
    // parseAttendListResponse() can compare them with the new list and remove only those who are
    // gone.
    startLoad(true);
}

// Starts a load from scratch; the order matters. m_load.next() has to come before the requests,
// since each captures the current number to recognise a stale reply. The buffering flag and the
// reconnect flag must be set by then as well, because a request that cannot be sent fails within
// the call and may already finish the load.
void TLargeMemberListServicePrivate::startLoad(bool fromReconnect) {
    initHelper.clear();
    m_load.next();
    m_loading = true;
    pendingListReply.clear();
    m_bufferedUserList.clear();
    initHelper.setFromReconnect(fromReconnect);
    featchCurrentMember();
    featchMemberList();
}

void TLargeMemberListServicePrivate::onRoomDisconnectEvent(TInRoomEvent* event) {
    // A temporary disconnect keeps all members, and the load after the reconnect works on them.
    if (event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        return;
    clear();
}

void TLargeMemberListServicePrivate::onWaitingStateChangedEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    // Only the start of waiting empties the lists; its end starts no load here.
    if (event->queryParam(TInRoomEvent::kParamWaiting).toBool())
        clear();
}

void TLargeMemberListServicePrivate::onRoomKickoutEvent(TInRoomEvent*) {
    clear();
}

void TLargeMemberListServicePrivate::onLeaveRoomEvent(TInRoomEvent*) {
    // clear() comes first and leaves the current member wiped but connected again. Only then are
    // its relays cut and the pointer dropped; others may still hold the object, so dropping the
    // pointer alone would not silence it.
    clear();
    if (currentMember)
        disconnectMember(currentMember);
    currentMember.reset();
}

// Goes back to the state before a load while keeping the current member object. m_load.next()
// turns replies still under way into stale ones, so a late list cannot fill the lists again. The
// count is set directly and not through setMemberCount(), so no memberCountChanged goes out.
void TLargeMemberListServicePrivate::clear() {
    HALLA_INFO.noquote() << "ENTRY";
    member_list::dropMembers({memberList, openMicList, publisherList, onStageList}, currentMember,
                             this);
    if (currentMember) {
        // Silently: clearing tells nobody anything.
        disconnectMember(currentMember);
        currentMember->clear();
        currentMember->setIsCurrentMember(true);
        connectMember(currentMember);
    }
    initHelper.clear();
    m_load.next();
    m_loading = false;
    m_bufferedUserList.clear();
    memberCount = 0;
}

// ---- Initial load ----

void TLargeMemberListServicePrivate::featchCurrentMember() {
    // Ties the handlers to this load. If a reconnect moves the number from 4 to 5 before the reply
    // arrives, isCurrent(4) is false and the reply of the old load is ignored.
    const quint64 load = m_load.current();
    const KivoGateway::LargeRoom::GetUserInfoRequest request;
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!m_load.isCurrent(load))
                return;
            const auto* reply = response->convert<KivoGateway::LargeRoom::GetUserInfoResponse>();
            if (currentMember && reply && reply->isValid() && !reply->users().isEmpty())
                applyServerRecord(currentMember, reply->users().first());
            else
                HALLA_WARNING.noquote() << "fail to initialize current member, rsp is not valid.";
            HALLA_INFO.noquote() << "initialize current member finish, member info:"
                                 << (currentMember ? currentMember->toString()
                                                   : QStringLiteral("nullptr"));
            initHelper.updateInitedStatus(InitHelper::kInitCurrentMember, !currentMember.isNull());
            // A list reply that overtook the own record was held in raw form and is parsed now. If
            // none is held, the list handler parses its reply itself when it comes. The held copy
            // is cleared before parsing, so it is used once.
            if (pendingListReply.isEmpty())
                return;
            KivoGateway::Meeting::GetAttendeeListResponse held;
            held.fromResponse(pendingListReply);
            pendingListReply.clear();
            parseAttendListResponse(held);
        },
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!m_load.isCurrent(load))
                return;
            HALLA_WARNING.noquote()
                << "fail to initialize current member:" << response->errorCode();
            failCurrentMember();
        });
    // A sequence number of 0 means the request was not sent. The failure is then recorded at once,
    // before startLoad() goes on to ask for the list.
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to initialize current member";
        failCurrentMember();
    }
}

// Fails the own record and, if a list reply is already waiting for it, the list too. If no reply
// waits, the list part is left open: its handler later sees through hasSucceeded() that the own
// record failed and calls failList() itself. Either way both parts get a result, which the helper
// needs to finish.
void TLargeMemberListServicePrivate::failCurrentMember() {
    initHelper.updateInitedStatus(InitHelper::kInitCurrentMember, false);
    if (pendingListReply.isEmpty())
        return;
    // Without the own record the list cannot tell who is local.
    HALLA_WARNING.noquote() << "current member failed, list dropped";
    pendingListReply.clear();
    failList();
}

// Ends the load without touching any member, so after a failed reconnect load the lists keep their
// earlier content. Joins and leaves buffered meanwhile are dropped. The status update comes last,
// because it can lead to initFinished, and receivers should then find the load over.
void TLargeMemberListServicePrivate::failList() {
    m_loading = false;
    m_bufferedUserList.clear();
    initHelper.updateInitedStatus(InitHelper::kInitList, false);
}

void TLargeMemberListServicePrivate::featchMemberList() {
    const quint64 load = m_load.current();
    const KivoGateway::KivoGatewayEmptyRequest request(
        KivoGateway::kRequestLargeRoomGetAttendeeList);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!m_load.isCurrent(load))
                return;
            // The two replies may come in either order. If the list is first, its raw reply is
            // kept for the own-record handler, so that the local user's ID is known when the
            // records are matched with currentMember.
            if (!initHelper.hasAnswered(InitHelper::kInitCurrentMember)) {
                pendingListReply = response->response();
                return;
            }
            if (!initHelper.hasSucceeded(InitHelper::kInitCurrentMember)) {
                HALLA_WARNING.noquote() << "current member failed, list dropped";
                failList();
                return;
            }
            const auto* reply = response->convert<KivoGateway::Meeting::GetAttendeeListResponse>();
            if (reply)
                parseAttendListResponse(*reply);
            else
                failList();
        },
        [this, load](QSharedPointer<IKivoGatewayResponse> response) {
            if (!m_load.isCurrent(load))
                return;
            HALLA_WARNING.noquote() << "fail to initialize list:" << response->errorCode();
            failList();
        });
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to initialize list";
        failList();
    }
}

// Brings the lists in line with the server's: members it no longer names leave, the others are
// added or refreshed, then the buffered joins and leaves are applied. With 1, 2 and 3 listed and a
// reply of 2, 3 and 4, member 1 goes offline, 2 and 3 are updated in place, 4 is added and the
// count becomes 3. An invalid reply changes no member and fails the list part.
void TLargeMemberListServicePrivate::parseAttendListResponse(
    const KivoGateway::Meeting::GetAttendeeListResponse& reply) {
    const bool valid = reply.isValid();
    m_loading = false;
    if (valid) {
        // On a first load nothing is listed and the comparison is skipped. Invisible members count
        // as well, or a list holding only those would keep people who have left.
        const bool anyListed =
            !memberList->members().isEmpty() || !memberList->invisibleMembers().isEmpty();
        if (anyListed) {
            for (const QString& id :
                 member_list::idsNotIn(memberList, member_list::idsOf(reply.users())))
                memberOffline(id);
        }
        membersOnlineFromParams(reply.users());
        setMemberCount(static_cast<quint32>(reply.users().size()));
        // Joins and leaves since the list was taken.
        const QVector<KivoGateway::LargeRoom::UserListStatusNotify> buffered = m_bufferedUserList;
        // The buffer is emptied before the replay, which walks its own copy; signals emitted on
        // the way can then not disturb the loop.
        m_bufferedUserList.clear();
        // Their online counts were taken no later than the list's own.
        for (const auto& notify : buffered)
            applyUserListNotify(notify, false);
    }
    // After a valid reply this is already empty. After an invalid one it drops notifications that
    // have no list to apply to.
    m_bufferedUserList.clear();
    HALLA_INFO.noquote() << "initialize list finish";
    // Last on purpose: this can lead to initFinished, and its receivers should find the lists and
    // the count filled.
    initHelper.updateInitedStatus(InitHelper::kInitList, valid);
}

void TLargeMemberListServicePrivate::onInitHelperFinished(bool isSucceed) {
    emit q_func()->initFinished(isSucceed, initHelper.isFromReconnect());
}

void TLargeMemberListServicePrivate::setMemberCount(quint32 count) {
    // An unchanged number is not announced, so a notification that repeats the count stays silent.
    if (memberCount == count)
        return;
    memberCount = count;
    emit q_func()->memberCountChanged(count);
}

// ---- Notifications ----

void TLargeMemberListServicePrivate::onGatewayNotify(KivoGateway::NotifyCommandKey key,
                                                     const QString& json) {
    if (key == KivoGateway::kNotifyLargeUserStatus)
        onUserStatusChangedNotify(json);
    else if (key == KivoGateway::kNotifyLargeUserListStatus)
        onUserListChangedNotify(json);
}

// Writes new values into members that are listed; an unknown ID is skipped, since people join
// through the user-list notification. For each member found, memberAttributeUpdatedReasonNotify
// follows the writes, in addition to what the relay slots emit for single attributes.
void TLargeMemberListServicePrivate::onUserStatusChangedNotify(const QString& json) {
    KivoGateway::Meeting::UserStatusNotify notify;
    if (!notify.fromNotify(json)) {
        HALLA_WARNING.noquote() << "user status notify does not read";
        return;
    }
    using namespace KivoGateway::Room;
    const int type = notify.notifyType();
    // Marks the camera and microphone writes of the stage case below as unannounced.
    const QVariantMap quiet = TMemberModel::unannouncedChange();
    for (const UserParam& user : notify.users()) {
        const QString id = QString::number(user.userId);
        const TMemberModelSharedPointer member = q_func()->getMemberWithUserID(id);
        if (!member)
            continue;
        switch (type) {
            case kUserStatusAll:
                applyServerRecord(member, user);
                break;
            case kUserStatusStage:
                // A stage record brings camera, microphone, share and draw along, so all four are
                // stamped as server values before they are written. If the server then refuses a
                // local change still under way, the stamp shows that a newer value has arrived and
                // the undo does not overwrite it.
                for (int changed :
                     {kUserStatusCamera, kUserStatusMicrophone, kUserStatusShare, kUserStatusDraw})
                    markServerValue(id, changed);
                setStage(*member, user);
                member->setCameraEnabled(user.cameraEnabled, quiet);
                member->setMicrophoneEnabled(user.microphoneEnabled, quiet);
                member->setShareEnabled(user.shareEnabled);
                member->setDrawEnabled(user.drawEnabled);
                break;
            case kUserStatusChat:
                markServerValue(id, type);
                member->setChatEnabled(user.chatEnabled);
                break;
            default:
                member_list::applyUserStatus(*member, type, user, &m_serverStamps);
                break;
        }
        emit q_func()->memberAttributeUpdatedReasonNotify(reasonOf(type), member);
    }
}

void TLargeMemberListServicePrivate::onUserListChangedNotify(const QString& json) {
    KivoGateway::LargeRoom::UserListStatusNotify notify;
    if (!notify.fromNotify(json)) {
        HALLA_WARNING.noquote() << "user list notify does not read";
        return;
    }
    // During a load the list reply may have been taken before or after this join or leave.
    // Applying it now could be overwritten by that reply, so it is held and replayed in order of
    // arrival once the list is in.
    if (m_loading) {
        // Limits what a slow load can pile up. The earliest notifications are kept, and those
        // beyond the limit are dropped.
        if (m_bufferedUserList.size() >= kMaxBufferedUserListNotifies) {
            HALLA_WARNING.noquote() << "too many user list notifies during the load, dropped";
            return;
        }
        m_bufferedUserList.append(notify);
        return;
    }
    // Neither loading nor loaded, as after clear(): there is no list this change could belong to.
    if (!initHelper.isFinished()) {
        HALLA_INFO.noquote() << "service is not inited, ignore this reponse:" << json;
        return;
    }
    applyUserListNotify(notify);
}

void TLargeMemberListServicePrivate::applyUserListNotify(
    const KivoGateway::LargeRoom::UserListStatusNotify& notify,
    bool takeCount) {
    // Joins are +1 and leaves -1; another delta moves no member, but its count is still taken if
    // takeCount is set. The member is moved first, so receivers of memberCountChanged find the
    // lists up to date.
    if (notify.delta() == -1)
        memberOffline(QString::number(notify.user().userId));
    else if (notify.delta() == 1)
        memberOnlineFromParam(notify.user());
    if (takeCount)
        setMemberCount(notify.onlineNum());
}

// ---- Members ----

void TLargeMemberListServicePrivate::updateMemberFromParam(const TMemberModelSharedPointer& member,
                                                           const UserParam& user) {
    // The ID is written first, because the relay slots reached by the later setters look the
    // member up by ID. For a connected member these setters also move it between the derived
    // lists; a new member has no relays yet and is filled quietly.
    member->setId(QString::number(user.userId));
    member->setName(user.nickName);
    member->setRole(static_cast<TMemberRole>(user.role));
    member->setMicrophoneEnabled(user.microphoneEnabled, QVariantMap());
    member->setCameraEnabled(user.cameraEnabled, QVariantMap());
    member->setShareEnabled(user.shareEnabled);
    member->setDrawEnabled(user.drawEnabled);
    member->setChatEnabled(user.chatEnabled);
    member->meetingAttributesForWrite().setIsWait(user.isWait);
    member->meetingAttributesForWrite().setJoinRoomTime(user.joinTime);
    setStage(*member, user);
}

void TLargeMemberListServicePrivate::applyServerRecord(const TMemberModelSharedPointer& member,
                                                       const UserParam& user) {
    // The stamps go before the write, so code reached from the setters already sees these values
    // as the server's. Chat is stamped by its own call beside markRecord().
    const QString id = QString::number(user.userId);
    m_serverStamps.markRecord(id);
    markServerValue(id, KivoGateway::Room::kUserStatusChat);
    updateMemberFromParam(member, user);
}

TMemberModelSharedPointer TLargeMemberListServicePrivate::convertMemberFromParam(
    const UserParam& user) {
    // The new object is neither listed nor connected. The caller has to pass it to memberOnline()
    // or put it in a batch for takeOnline().
    const TMemberModelSharedPointer member = TMemberModelSharedPointer::create();
    updateMemberFromParam(member, user);
    return member;
}

void TLargeMemberListServicePrivate::memberOnlineFromParam(const UserParam& user) {
    // Takes a single join. A local or listed member with this ID is reused, so a repeated join
    // makes no second object. The values are written before memberOnline(), which picks the
    // derived lists by them.
    const QString id = QString::number(user.userId);
    TMemberModelSharedPointer member = member_list::memberForRecord(currentMember, memberList, id);
    if (member) {
        // In place: whoever holds the listed object keeps seeing the member.
        applyServerRecord(member, user);
    } else {
        member = convertMemberFromParam(user);
    }
    memberOnline(member);
}

// Batch form of memberOnlineFromParam() for a whole list: newcomers are collected and added
// together, while listed members are refreshed on the spot. With 2 already listed and records 4,
// 2, 4, the first 4 is collected, 2 is refreshed, and the second 4 makes the batch go in first, so
// that it then updates the listed 4 and adds no duplicate.
void TLargeMemberListServicePrivate::membersOnlineFromParams(const QVector<UserParam>& users) {
    QVector<TMemberModelSharedPointer> arrivals;
    QSet<qint64> arrived;
    arrivals.reserve(users.size());
    for (const UserParam& user : users) {
        // A repeated record finds its member listed, as it would one by one.
        if (arrived.contains(user.userId)) {
            takeOnline(&arrivals);
            // The set holds the IDs waiting in arrivals, so the two are always emptied together.
            arrived.clear();
        }
        const QString id = QString::number(user.userId);
        TMemberModelSharedPointer member =
            member_list::memberForRecord(currentMember, memberList, id);
        if (member && isListed(member)) {
            applyServerRecord(member, user);
            memberOnline(member);
            continue;
        }
        // Known but not listed: this is how the current member gets in. Its existing object joins
        // the batch, so currentMember and the list share one object.
        if (member)
            applyServerRecord(member, user);
        else
            member = convertMemberFromParam(user);
        arrivals.append(member);
        arrived.insert(user.userId);
    }
    takeOnline(&arrivals);
}

void TLargeMemberListServicePrivate::takeOnline(QVector<TMemberModelSharedPointer>* arrivals) {
    // The derived lists are filled before memberList. When memberList then announces the
    // newcomers, receivers already find them in the lists where they belong.
    keepAllIn(openMicList, *arrivals, microphoneOn);
    keepAllIn(publisherList, *arrivals, publishing);
    keepAllIn(onStageList, *arrivals, onStage);
    memberList->d_func()->addMembers(*arrivals);
    // The current member already has its relays from ensureCurrentMember() or clear(), and
    // Qt::UniqueConnection keeps them from doubling, which would emit each change twice. The
    // others are newly made, so they are connected without the search for duplicates.
    for (const TMemberModelSharedPointer& member : *arrivals)
        connectMember(member, member == currentMember ? Qt::UniqueConnection : Qt::AutoConnection);
    arrivals->clear();
}

void TLargeMemberListServicePrivate::memberOnline(const TMemberModelSharedPointer& member) {
    if (!member)
        return;
    // The same order as in takeOnline(): derived lists first, then memberList with its signals.
    // The relays are connected only if addMember() reports that it added the member, so refreshing
    // a listed member adds none.
    syncDerivedLists(member);
    if (memberList->d_func()->addMember(member))
        connectMember(member);
}

void TLargeMemberListServicePrivate::memberOffline(const QString& id) {
    const TMemberModelSharedPointer listed =
        member_list::removeFromLists({memberList, openMicList, publisherList, onStageList}, id);
    // A removed member may still be held elsewhere, so its relays are cut to stop it from being
    // reported further. The current member keeps its relays, as it outlives its place in the list
    // and can be listed again.
    if (listed && listed != currentMember)
        disconnectMember(listed);
}

bool TLargeMemberListServicePrivate::isListed(const TMemberModelSharedPointer& member) const {
    return member_list::isListedIn(memberList, member);
}

// Decides the place in each derived list afresh from the member's present values, so a repeated
// call changes nothing. The relay slots call it only for listed members; otherwise someone missing
// from memberList could appear in a derived list.
void TLargeMemberListServicePrivate::syncDerivedLists(const TMemberModelSharedPointer& member) {
    keepIn(openMicList, member, microphoneOn(*member));
    keepIn(publisherList, member, publishing(*member));
    keepIn(onStageList, member, onStage(*member));
}

// Has memberList put a listed member in its sorted position again after a change; it exchanges no
// object, and an unlisted member is left alone.
void TLargeMemberListServicePrivate::replace(const TMemberModelSharedPointer& member) {
    if (isListed(member))
        memberList->sortByStateChanged(member->id(), false);
}

void TLargeMemberListServicePrivate::connectMember(const TMemberModelSharedPointer& member,
                                                   Qt::ConnectionType type) {
    using member_list::MemberRelays;
    // Built on the first call and shared by all members after that. The slot names are plain text:
    // a renamed slot still compiles, but its pair is then logged and left unconnected.
    static const MemberRelays largeRelays(
        staticMetaObject, {{QMetaMethod::fromSignal(&TMemberModel::onStageTimestampChanged),
                            "onMemberStageTimestampChanged"},
                           {QMetaMethod::fromSignal(&TMemberModel::onStageStatusChanged),
                            "onMemberOnStageStatusChanged"},
                           {QMetaMethod::fromSignal(&TMemberModel::chatEnabledChanged),
                            "onMemberChatEnabledChanged"}});
    // The large-room relays go before the common ones so that onStageTimestampChanged is the first
    // signal connected on a new member, in keeping with the order rule in MemberRelays.
    largeRelays.connect(member.data(), this, type);
    member_list::connectCommonRelays(member.data(), this, type);
}

void TLargeMemberListServicePrivate::disconnectMember(const TMemberModelSharedPointer& member) {
    // With null for signal and slot this cuts every connection from the member to this object,
    // those made by index included. Connections to other receivers stay.
    disconnect(member.data(), nullptr, this, nullptr);
}

// ---- Relays ----

void TLargeMemberListServicePrivate::onMemberRoleChanged(TMemberModelSharedPointer user,
                                                         TMemberRole) {
    // The list is put in order before the signal goes out, so receivers see the new position. The
    // role decides no derived list, so no sync is needed.
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeRole, user);
}

void TLargeMemberListServicePrivate::onMemberShareEnabledChanged(TMemberModelSharedPointer user,
                                                                 bool) {
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeShareEnabled, user);
}

void TLargeMemberListServicePrivate::onMemberChatEnabledChanged(TMemberModelSharedPointer user,
                                                                bool) {
    // The member keeps its place: neither the derived lists nor a new sort is involved in a chat
    // change.
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeChatEnabled, user);
}

void TLargeMemberListServicePrivate::onMemberDrawEnabledChanged(TMemberModelSharedPointer user,
                                                                bool) {
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeDrawEnabled, user);
}

void TLargeMemberListServicePrivate::onMemberCameraEnabledChanged(TMemberModelSharedPointer user,
                                                                  bool,
                                                                  QVariantMap) {
    // The current member is connected before it is listed. The check keeps it out of the derived
    // lists until then, while the change itself is still emitted below.
    if (isListed(user))
        syncDerivedLists(user);
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeCameraEnabled, user);
}

void TLargeMemberListServicePrivate::onMemberMicrophoneEnabledChanged(
    TMemberModelSharedPointer user,
    bool,
    QVariantMap) {
    // With the microphone switched off and the camera still on, the member leaves openMicList but
    // stays in publisherList; with the camera off too, it leaves both.
    if (isListed(user))
        syncDerivedLists(user);
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeMicrophoneEnabled, user);
}

void TLargeMemberListServicePrivate::onMemberWaitChanged(TMemberModelSharedPointer user, bool) {
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeWaiting, user);
}

void TLargeMemberListServicePrivate::onLocalSpeakerMutedChanged(TMemberModelSharedPointer user,
                                                                bool) {
    // The end of a local path: updateAttribute() sets the flag on the member, and this slot tells
    // the service's receivers. No list depends on it.
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeSpeakerMute, user);
}

void TLargeMemberListServicePrivate::onMemberOnStageStatusChanged(TMemberModelSharedPointer user,
                                                                  TOnStageStatus) {
    // This is where a stage change takes effect on onStageList: setStage() writes the status, and
    // the sync adds or removes the member accordingly.
    if (isListed(user))
        syncDerivedLists(user);
    replace(user);
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeOnStageStatus, user);
}

void TLargeMemberListServicePrivate::onMemberStageTimestampChanged(TMemberModelSharedPointer user,
                                                                   QDateTime) {
    // Being in onStageList depends on the status alone, so a new time needs no sync.
    emit q_func()->memberAttributeUpdated(ITMemberListService::kAttributeOnStageTime, user);
}

}  // namespace services
}  // namespace sorvel
