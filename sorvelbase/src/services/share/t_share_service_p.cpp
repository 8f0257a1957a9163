/*
 * Keeps the room's share state in step with the gateway. An attended event starts the whiteboard
 * engine; a successful enter-room event connects the notifications, reads the share list and then
 * the current share, and only the end of that second read sets sharesRead. Notifications change
 * the same containers: shareList keeps the order, shareIndex finds by ID, and whiteboardList and
 * fileShareIndex hold the shares of one kind, so additions and removals must go through
 * onShareModelAdded and onShareModelRemoved. When the room is gone all of these are emptied, but a
 * stay owed after a close is kept for the return.
 */
#include "services/share/t_share_service_p.h"

#include <algorithm>
#include <functional>

#include <QSet>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/sdk_engine/share/kivo_share_notifications.h"
#include "platform/sdk_engine/share/kivo_share_responses.h"
#include "services/share/share_record_reader.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"

namespace sorvel {
namespace services {
namespace {

using KivoGateway::IKivoGatewayResponse;
using ResponsePtr = QSharedPointer<IKivoGatewayResponse>;
namespace Share = KivoGateway::Share;

// 1401 reasons: 1 created, 2 to 4 closed; the data centre's own -1 (after a
// gap's re-fetch, or a broadcast without a reason) tells by the count's sign.
enum ListChange { kListCreated, kListClosed, kListNeither };

ListChange listChangeOf(const Share::ShareListNotify& notify) {
    switch (notify.reason()) {
        case 1:
            return kListCreated;
        case 2:
        case 3:
        case 4:
            return kListClosed;
        // A delta of 2 counts as created, -1 as closed, and 0 as neither, which leaves the list
        // alone.
        case Share::ShareListNotify::kReasonByDelta:
            return notify.delta() > 0 ? kListCreated
                                      : (notify.delta() < 0 ? kListClosed : kListNeither);
        default:
            return kListNeither;
    }
}

bool isLargeRoom() {
    return TShareServicePrivate::roomConfig().conferenceType ==
           KivoGateway::kConferenceTypeLargeClass;
}

}  // namespace

const RoomConfig& TShareServicePrivate::roomConfig() {
    // Returned by reference when there is no entrance service, so it has to outlive the call.
    // Callers can read the configuration without testing for the service.
    static const RoomConfig kNoRoom;
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig() : kNoRoom;
}

TShareServicePrivate::TShareServicePrivate(TShareService* owner)
    : whiteboardHandler(new TWhiteboardHandler(this)),
      playStateWrites([this](const QString& id, TShareModel::VideoPlayState state,
                             std::function<void(bool)> answered) {
          // Gives playStateWrites its way to the gateway; it hands in the `answered` callback that
          // sendPlayState calls with the outcome.
          return sendPlayState(id, state, answered);
      }),
      m_owner(owner) {
    connect(whiteboardHandler.data(), &TWhiteboardHandler::initFinished, this,
            &TShareServicePrivate::onWhiteboardHandlerInitFinished);
}

TShareServicePrivate::~TShareServicePrivate() = default;

// ---- Room events ----

void TShareServicePrivate::onAttendedEvent(TInRoomEvent* event) {
    // A failed attend brings no token, so the engine is left as it is.
    if (event->errorCode() != 0)
        return;
    const auto response = event->queryParam(TInRoomEvent::kParamAttendResponse)
                              .value<QSharedPointer<IKivoGatewayResponse>>();
    const auto* attend = response ? response->convert<KivoGateway::RoomAttendResponse>() : nullptr;
    // A missing response, one of another type or an absent field all give an empty token, and the
    // engine's init is still called with it.
    const QString token =
        attend ? attend->responseInfo().docsInitToken.value_or(QString()) : QString();
    if (whiteboardHandler)
        whiteboardHandler->init(token);
}

void TShareServicePrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    if (whiteboardHandler)
        whiteboardHandler->refreshWhiteboardList();
    // Sharing a file or a whiteboard needs this handler for the sync IDs; without one
    // shareFileWithWBModel and shareWhiteboardWithWBModel return false.
    idQueryHandler = new TWhiteboardIDQueryHandler(this);
    // Connected by name, in the form Qt's SIGNAL and SLOT macros produce: a leading 2 marks a
    // signal and a leading 1 a slot. The signatures are matched as text at run time, so renaming
    // the slot or changing its parameters breaks this without a compile error. The connection is
    // unique because enter-room events recur, and a second one would handle each state twice.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITStreamService"),
                             "2publishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
                             "KIVO::STRATA::KivoPublisherState)",
                             this,
                             "1onPublishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel, "
                             "KIVO::STRATA::KivoPublisherState)",
                             Qt::UniqueConnection);
    // Connected before the list is read, so a change made while the read is under way is not
    // missed. A share that arrives both ways is added once, since onShareModelAdded ignores an ID
    // it already has.
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TShareServicePrivate::onGatewayNotify, Qt::UniqueConnection);
    queryShareList();
}

void TShareServicePrivate::onRoomDisconnectEvent(TInRoomEvent* event) {
    // A temporary disconnect keeps the shares. The enter-room event after it reads the list again,
    // and dropSharesMissingFrom removes what was closed in between.
    if (event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
        return;
    onRoomGone();
}

// Shared by leaving, a kick-out and a lasting disconnect. It sends no share signals, so listeners
// are not told of each share that goes.
void TShareServicePrivate::onRoomGone() {
    uninitWhiteboardSDK();
    clear();
    // Stays set until the next complete read. Until then a close that is answered late records its
    // stay instead of switching in a room that is no longer there.
    roomGone = true;
    sharesRead = false;
}

void TShareServicePrivate::uninitWhiteboardSDK() {
    if (whiteboardHandler)
        whiteboardHandler->uninit();
}

void TShareServicePrivate::onWhiteboardHandlerInitFinished() {
    emit m_owner->whiteboardSDKInitFinished(true);
}

// Empties the list and its indexes together, because a lookup in one is expected to agree with the
// others. stayOwed, readRoomId and readRoomLarge are left alone: they are needed after the room
// has gone.
void TShareServicePrivate::clear() {
    currentShare.reset();
    shareList.clear();
    fileShareIndex.clear();
    shareIndex.clear();
    whiteboardList.clear();
    playStateWrites.clear();
}

// ---- Start-up: the list, then the current share ----

// Sends one start-up read; `onReply` gets the typed reply of a successful,
// readable answer. Every other end of the read ends the start-up with
// false: listeners wait for it, so an unreadable reply ends it too.
template <class Reply>
void TShareServicePrivate::startUpRead(KivoGateway::RequestCommandKey key,
                                       const char* failure,
                                       const char* refused,
                                       std::function<void(const Reply&)> onReply) {
    // The answer may come after this object is deleted. `onReply` captures a plain `this`, so the
    // pointer has to be tested before it is called.
    const QPointer<TShareServicePrivate> self(this);
    const quint32 sent = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), KivoGateway::KivoGatewayEmptyRequest(key),
        [self, onReply](ResponsePtr response) {
            if (!self)
                return;
            // No response, one of another type and one that is not valid are treated alike.
            const auto* reply = response ? response->convert<Reply>() : nullptr;
            if (!reply || !reply->isValid()) {
                HALLA_INFO << "response is invalid";
                emit self->m_owner->initFinished(false);
                return;
            }
            onReply(*reply);
        },
        [self, failure](ResponsePtr response) {
            HALLA_INFO << failure << errorOf(response);
            if (self)
                emit self->m_owner->initFinished(false);
        });
    if (sent != 0)
        return;
    HALLA_INFO << refused;
    emit m_owner->initFinished(false);
}

void TShareServicePrivate::queryShareList() {
    startUpRead<Share::GetShareListResponse>(
        KivoGateway::kRequestShareGetList,
        "fail to query share list:", "fail to query share lister",
        [this](const Share::GetShareListResponse& list) {
            // Closed shares go first, then the records are added. A share held from before keeps
            // its model, because onShareModelAdded ignores known IDs. The operator is 0, as a read
            // has no user behind it.
            dropSharesMissingFrom(list.shareList());
            for (const Share::ShareFileInfo& record : list.shareList())
                onShareModelAdded(shareModelOf(record), 0);
            // Asked only once the list is in place, since the answer is an ID that has to be found
            // in shareIndex.
            queryCurrentShare();
            emit m_owner->shareModelListUpdated();
        });
}

// The read is the services' whole list: a share still held from before it
// whose close was never heard of (a notice lost, or dropped while the room
// came back) is gone.
void TShareServicePrivate::dropSharesMissingFrom(const QVector<Share::ShareFileInfo>& records) {
    QSet<QString> listed;
    for (const Share::ShareFileInfo& record : records)
        listed.insert(record.id);
    // The loop needs its own copy because onShareModelRemoved erases from shareList. With A, B and
    // C held and B and D listed, A and C are removed here, and D is added by the caller.
    const QVector<TShareModelSharedPointer> held = shareList;
    for (const TShareModelSharedPointer& share : held) {
        if (!listed.contains(share->getID()))
            onShareModelRemoved(share, 0);
    }
}

void TShareServicePrivate::queryCurrentShare() {
    startUpRead<Share::GetCurrentShareResponse>(
        KivoGateway::kRequestShareGetCurrent,
        "fail to query current share:", "fail to query current share",
        [this](const Share::GetCurrentShareResponse& current) {
            const QString id = current.id();
            if (!id.isEmpty()) {
                // When the ID is not in the list, the current share stays as it was and the
                // start-up still ends with true.
                if (const TShareModelSharedPointer model = shareIndex.value(id)) {
                    updateCurrentShare(model);
                    HALLA_INFO << "inited current share:" << currentShare->toString();
                } else {
                    HALLA_WARNING << "share model map does not contain current share model";
                }
            } else if (currentShare) {
                // Held from before the read: none is current on the services now.
                updateCurrentShare({});
            }
            // Has to come before settleOwedStay, which does nothing while the room counts as gone.
            roomGone = false;
            sharesRead = true;
            // Noted now because they are needed once the room is gone: oweStay then takes the
            // room's ID from here, and showShareThatStays its size.
            readRoomId = roomConfig().roomId;
            readRoomLarge = roomConfig().isLargeRoom();
            settleOwedStay();
            // Sent last, so listeners find areRoomSharesRead true and any owed stay already dealt
            // with.
            emit m_owner->initFinished(true);
        });
}

// ---- Notifications ----

void TShareServicePrivate::onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json) {
    HALLA_INFO << QStringLiteral("api:%1").arg(static_cast<int>(key));
    switch (key) {
        case KivoGateway::kNotifyShareList:
            onShareList(json);
            break;
        case KivoGateway::kNotifyShareSwitch:
            onShareSwitch(json);
            break;
        case KivoGateway::kNotifyShareStatus:
            onShareStatus(json);
            break;
        default:
            break;
    }
}

void TShareServicePrivate::onShareList(const QString& json) {
    Share::ShareListNotify notify;
    if (!notify.fromNotify(json))
        return;
    switch (listChangeOf(notify)) {
        case kListCreated:
            for (const Share::ShareFileInfo& record : notify.createList()) {
                // A file already held is refreshed in place, so everyone holding its model sees
                // the new values and no listItemUpdated is sent. Other known shares are left
                // unchanged by onShareModelAdded.
                if (const TShareModelSharedPointer file = fileShareIndex.value(record.id))
                    fillShareModel(file.data(), record);
                else
                    onShareModelAdded(shareModelOf(record), notify.operatorUID());
            }
            break;
        case kListClosed:
            for (const QString& id : notify.closeList()) {
                // An ID that is not held is logged and skipped, and the rest of the list is still
                // handled.
                if (const TShareModelSharedPointer model = shareIndex.value(id))
                    onShareModelRemoved(model, notify.operatorUID());
                else
                    HALLA_WARNING << "close unknown share model!???";
            }
            break;
        case kListNeither:
            break;
    }
    // Sent for each readable notification, even one that changed nothing.
    emit m_owner->shareModelListUpdated();
}

void TShareServicePrivate::onShareSwitch(const QString& json) {
    Share::ShareSwitchNotify notify;
    if (!notify.fromNotify(json))
        return;
    const QString id = notify.id();
    // An empty ID means that no share is current now. If that follows a close whose answer was
    // lost, settleOwedStay then picks the replacement.
    if (id.isEmpty()) {
        updateCurrentShare({});
        settleOwedStay();
        return;
    }
    if (const TShareModelSharedPointer model = shareIndex.value(id)) {
        updateCurrentShare(model);
        settleOwedStay();
        return;
    }
    // A switch can overtake the list notification that brings its share. The ID waits here, the
    // current share stays as it is, and onShareModelAdded completes the switch when the share
    // comes.
    pendingSwitchId = id;
    HALLA_INFO << "does not contain switching share model, wait until list notify arrived";
}

void TShareServicePrivate::onShareStatus(const QString& json) {
    Share::ShareStatusNotify notify;
    if (!notify.fromNotify(json))
        return;
    const TShareModelSharedPointer model = shareIndex.value(notify.id());
    if (!model) {
        HALLA_WARNING << "share model is not exist in list, id:" << notify.id();
        return;
    }
    // 0 is a field the notification does not carry.
    if (notify.sheetIndex() != 0)
        model->setSheetIndex(static_cast<int>(notify.sheetIndex()));
    // takeNotice is asked only when the notification carries a play state, as the nonzero test
    // comes first. A notice it claims is not applied to the model.
    if (notify.videoPlayState() != 0 && !playStateWrites.takeNotice(notify.id()))
        model->setVideoPlayState(videoPlayStateOf(notify.videoPlayState()));
}

// ---- The list ----

namespace {

// False for a null model; logs the model a list change is about.
bool isLoggedModel(const TShareModelSharedPointer& model) {
    if (!model) {
        HALLA_INFO << "share model is null";
        return false;
    }
    HALLA_INFO << "share model:%s" << model->toString();
    return true;
}

}  // namespace

// The one way into the containers, for the start-up read and for notifications. The first model
// for an ID stays, so pointers handed out earlier keep showing the live share.
void TShareServicePrivate::onShareModelAdded(const TShareModelSharedPointer& model,
                                             quint64 operatorID) {
    if (!isLoggedModel(model))
        return;
    const QString id = model->getID();
    if (shareIndex.contains(id)) {
        HALLA_INFO << "share model is already exist";
        return;
    }
    // Appending keeps the newest share at the end, which showShareThatStays relies on when it
    // walks backwards.
    shareList << model;
    shareIndex.insert(id, model);
    // Media shares go into neither of the two; they are found through shareList and shareIndex.
    if (model->getContentType() == kShareContentWhiteboard)
        whiteboardList << model;
    else if (model->getContentType() == kShareContentFile)
        fileShareIndex.insert(id, model);
    if (!pendingSwitchId.isEmpty()) {
        HALLA_INFO << "waiting share model id:" << pendingSwitchId;
        // If a switch to "s2" came first, adding "s2" makes it current here.
        // currentShareModelUpdated therefore goes out before listItemUpdated for the same share.
        if (pendingSwitchId == id) {
            pendingSwitchId.clear();
            updateCurrentShare(model);
        }
    }
    emit m_owner->listItemUpdated(model, true, operatorID);
}

// Takes a share out of the containers but leaves currentShare alone: a switch notification or the
// current-share read changes that. `model` is a reference used after the erase, so it must not
// point into shareList; the callers pass a copy of their own.
void TShareServicePrivate::onShareModelRemoved(const TShareModelSharedPointer& model,
                                               quint64 operatorID) {
    if (!isLoggedModel(model))
        return;
    const QString id = model->getID();
    if (!shareIndex.contains(id)) {
        HALLA_INFO << "share model does not exist";
        return;
    }
    // Compared by ID, not by pointer, so any model with the same ID will do.
    const auto sameId = [&id](const TShareModelSharedPointer& share) {
        return share->getID() == id;
    };
    shareList.erase(std::remove_if(shareList.begin(), shareList.end(), sameId), shareList.end());
    shareIndex.remove(id);
    if (model->getContentType() == kShareContentWhiteboard)
        whiteboardList.erase(std::remove_if(whiteboardList.begin(), whiteboardList.end(), sameId),
                             whiteboardList.end());
    else if (model->getContentType() == kShareContentFile)
        fileShareIndex.remove(id);
    emit m_owner->listItemUpdated(model, false, operatorID);
}

void TShareServicePrivate::updateCurrentShare(const TShareModelSharedPointer& model) {
    // A share that is current already keeps its present model object, yet the signal is still
    // sent, so listeners hear of each request. A null model passes this test and clears the
    // current share below.
    if (model && currentShare && model->getID() == currentShare->getID()) {
        emit m_owner->currentShareModelUpdated(currentShare);
        HALLA_INFO << "model is sharing, ignore";
        return;
    }
    HALLA_INFO << "switch to " << (model ? model->toString() : QString());
    currentShare = model;
    emit m_owner->currentShareModelUpdated(currentShare);
}

// ---- Large rooms: the main stream's publishing ----

void TShareServicePrivate::onPublishStateUpdated(QString,
                                                 KIVO::STRATA::KivoPublishChannel channel,
                                                 KIVO::STRATA::KivoPublisherState state) {
    if (channel != KIVO::STRATA::KivoPublishChannelMain || !isLargeRoom())
        return;
    // Only the two end states give a command; any state in between returns before a request is
    // made, so `key` is set whenever it is used.
    KivoGateway::RequestCommandKey key;
    if (state == KIVO::STRATA::KivoPublisherStatePublishing)
        key = KivoGateway::kRequestShareMainStreamPublished;
    else if (state == KIVO::STRATA::KivoPublisherStateNoPublish)
        key = KivoGateway::kRequestShareMainStreamUnpublished;
    else
        return;
    // No operation of these keys is known: the gateway manager refuses them.
    if (KivoGatewayManager::instance()->request(KivoGateway::KivoGatewayEmptyRequest(key), {},
                                                {}) == 0)
        HALLA_INFO << "main stream state not sent, command:" << static_cast<int>(key);
}

}  // namespace services
}  // namespace sorvel
