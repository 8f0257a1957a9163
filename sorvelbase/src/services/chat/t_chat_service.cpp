/*
 * Routes the room's text chat between two transports and the gateway. Enter and leave events pick
 * a transport from the room configuration, and its incoming texts return through onRecvNewMsg,
 * which adds the sender's name and role. A history fetch is a loop across replies:
 * fetchHistoryMessages sends one request, and onMessageGetSuccess emits the page and calls it
 * again while more is wanted. The m_fetch fields carry that loop's state from reply to reply, and
 * resetPaging ends it.
 */
#include "services/chat/t_chat_service.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/chat/kivo_chat/t_kivo_chat_service.h"
#include "services/chat/tencent_chat/t_tencent_chat_service.h"

namespace sorvel {
namespace services {

namespace {

using KivoGateway::IKivoGatewayResponse;
using Response = QSharedPointer<IKivoGatewayResponse>;

// Also means "not known yet": the first page of a paged fetch replaces it in onMessageGetSuccess.
constexpr qint64 kNoLowerBound = -1;

// Runs when the application object is constructed, so the meta-object system knows TMessageInfo
// and its vector before a queued signal has to copy them.
void registerType() {
    qRegisterMetaType<TChatService*>();
    qRegisterMetaType<TMessageInfo>();
    qRegisterMetaType<QVector<TMessageInfo>>();
}

// Pairs the constants by name instead of casting, so the gateway's numbers and the chat's may
// differ.
TMessageCategory categoryOf(int gatewayValue) {
    static const QHash<int, TMessageCategory> map = {
        {KivoGateway::kMessageCategoryChat, kMessageCategoryChat},
        {KivoGateway::kMessageCategorySignal, kMessageCategorySignal},
        {KivoGateway::kMessageCategoryNotice, kMessageCategoryNotice},
        {KivoGateway::kMessageCategorySystem, kMessageCategorySystem},
        {KivoGateway::kMessageCategoryCustom, kMessageCategoryCustom},
    };
    return map.value(gatewayValue, kMessageCategoryUnknown);
}

TMessageType typeOf(int gatewayValue) {
    static const QHash<int, TMessageType> map = {
        {KivoGateway::kMessageTypeText, kMessageTypeText},
        {KivoGateway::kMessageTypeImage, kMessageTypeImage},
        {KivoGateway::kMessageTypeFile, kMessageTypeFile},
        {KivoGateway::kMessageTypeCustom, kMessageTypeCustom},
    };
    return map.value(gatewayValue, kMessageTypeUnknown);
}

// The transport's answer as the caller's: the message ID in a default record.
template <class Transport>
void sendThrough(Transport* transport,
                 const QString& text,
                 const ITChatService::SendTextCallBack& callback) {
    // The IM SDK transport answers failures alone, so on that path a text that was sent leaves the
    // callback uncalled.
    transport->sendText(text, [callback](ChatServiceError error, quint64 messageId) {
        if (!callback)
            return;
        TMessageInfo message;
        message.messageId = messageId;
        callback(error, message);
    });
}

// The pointer is taken by reference so that a new transport lands in the service's member and
// later enters reuse it.
template <class Transport>
void enterThrough(Transport*& transport, TChatService* service) {
    if (!transport)
        transport = new Transport(service);
    transport->enterRoom();
    // Every later enter passes here again with the same transport; without UniqueConnection each
    // message would then arrive twice. Qt can detect the duplicate because the slot is a member
    // function, not a lambda.
    QObject::connect(transport, &Transport::recvNewMsg, service, &TChatService::onRecvNewMsg,
                     Qt::UniqueConnection);
}

// Fails on empty text, on letters and on values beyond 64 bits, leaving 0 in id: "12a" gives false
// and 0.
bool readDecimalId(const QString& text, quint64* id) {
    bool ok = false;
    *id = text.toULongLong(&ok, 10);
    return ok;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatService::TChatService(QObject* parent) : QObject(parent) {
    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [this](TInRoomEvent* event) { onLeaveRoomEvent(event); };
}

TChatService::~TChatService() = default;

// Read afresh on each call, so the answer follows the current configuration; without an entrance
// service the default RoomConfig decides.
bool TChatService::isKivoIM() const {
    const ITRoomEntranceService* entrance =
        context_helper::servicesInstance<ITRoomEntranceService>();
    return (entrance ? entrance->roomConfig().imType : RoomConfig().imType) == 1;
}

void TChatService::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    if (isKivoIM())
        enterThrough(m_kivoChat, this);
    else
        enterThrough(m_tencentChat, this);
}

void TChatService::onLeaveRoomEvent(TInRoomEvent*) {
    if (isKivoIM()) {
        if (m_kivoChat)
            m_kivoChat->leaveRoom();
    } else if (m_tencentChat) {
        m_tencentChat->leaveRoom();
    }
}

void TChatService::sendText(const QString& text, SendTextCallBack callback, QPointer<QObject>) {
    QString copy = text;
    copy.replace(QChar(0x2028), QChar('\n'));
    // The other transport may still exist from an earlier room, so both the configuration and the
    // pointer are tested.
    if (isKivoIM() && m_kivoChat) {
        sendThrough(m_kivoChat, copy, callback);
    } else if (!isKivoIM() && m_tencentChat) {
        sendThrough(m_tencentChat, copy, callback);
    } else {
        HALLA_WARNING << "send text before the room's chat is ready";
        if (callback)
            callback(kChatFailure, TMessageInfo());
    }
}

void TChatService::onRecvNewMsg(quint64 messageId, const QString& senderId, const QString& text) {
    TMessageInfo message;
    message.messageId = messageId;
    message.senderId = senderId;
    message.text = text;
    // If the member list is absent or does not know the ID, the message still goes out, with role
    // and name at their defaults.
    if (ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>()) {
        if (TMemberModelSharedPointer member = members->getMemberWithUserID(senderId)) {
            message.senderRole = member->role();
            message.senderName = member->name();
        }
    }
    emit recvNewMsg({message});
}

void TChatService::fetchHistoryMessages(qint64 offset, int count) {
    // Sets up a paged fetch. Follow-up calls from onMessageGetSuccess pass the previous page's
    // smallest ID and a count of exactly 50, so with a nonzero ID they skip this block and keep
    // the bound.
    if (count > kPageSize || offset == 0) {
        if (!m_fetchingPages)
            m_fetchedPages = 0;
        m_fetchingPages = true;
        // Offset 500 with count 120 gives the bound 380: paging stops once a page's smallest ID is
        // 380 or lower.
        m_fetchTotalCount = count;
        // A negative offset is not a message ID: no bound (and no overflow).
        m_fetchLowerBound = offset <= 0 ? kNoLowerBound : offset - count;
    }
    ++m_fetchedPages;
    KivoGateway::GetHistroyMessageRequest request;
    request.setOffset(offset);
    request.setCount(std::min(count, kPageSize));
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [this, offset](Response response) {
            const auto* page = response->convert<KivoGateway::GetHistroyMessageResponse>();
            if (page && response->isValid()) {
                onMessageGetSuccess(page->messageModel(), offset);
            } else {
                HALLA_WARNING << "fail to fetch history messages " << response->errorCode();
                onMessageGetFailure();
            }
        },
        [this](Response response) {
            HALLA_WARNING << "fail to fetch history messages " << response->errorCode();
            onMessageGetFailure();
        });
    HALLA_INFO << QStringLiteral(
                      "Fetch history messages succeed: startMessageId[%1] count[%2] result[%3]")
                      .arg(offset)
                      .arg(count)
                      .arg(seq != 0 ? 1 : 0);
    // Zero is treated as a request that was not sent. Without this call m_fetchingPages would stay
    // true and fetchAllHistoryMessages would keep returning at once.
    if (seq == 0)
        onMessageGetFailure();
}

void TChatService::fetchAllHistoryMessages() {
    if (m_fetchingPages)
        return;
    // With a newest ID of 1000 this total gives the bound -2147482647, which no message ID
    // reaches, so the other stop conditions end the fetch.
    fetchHistoryMessages(0, std::numeric_limits<int>::max());
}

void TChatService::onMessageGetSuccess(const QVector<KivoGateway::MessageModel>& models,
                                       qint64 requestOffset) {
    QVector<TMessageInfo> page;
    page.reserve(models.size());
    qint64 largest = 0;
    qint64 smallest = std::numeric_limits<qint64>::max();
    for (const KivoGateway::MessageModel& model : models) {
        page.push_back(convertGatewayMessage(model));
        // Record IDs are below 2^63 (the reply reader refuses others).
        const auto id = static_cast<qint64>(model.messageId);
        largest = std::max(largest, id);
        smallest = std::min(smallest, id);
    }
    // A newest ID of 1000 and a total of 120 give the bound 880.
    if (m_fetchingPages && m_fetchLowerBound == kNoLowerBound)
        m_fetchLowerBound = largest - m_fetchTotalCount;
    // With the bound 880, a first page from 1000 down to 940 spans 60 and the next request starts
    // at 940; one from 1000 to 951 spans 49 and ends the fetch. Requiring smallest to be below the
    // request's offset makes each step go down, so a repeated page cannot keep the loop running.
    const bool more = m_fetchingPages && !models.isEmpty() && largest - smallest >= kPageSize &&
                      smallest > m_fetchLowerBound &&
                      (requestOffset == 0 || smallest < requestOffset) &&
                      m_fetchedPages < kMaxPages;
    // Done before the signal, so a slot that starts a new fetch on the last page finds the state
    // free and its own state is not wiped afterwards.
    if (!more)
        resetPaging();
    // A slot may delete this object during the signal; self detects that before the next request
    // touches members.
    const QPointer<TChatService> self(this);
    emit recvHistoryMsg(page, !more);
    if (more && self)
        fetchHistoryMessages(smallest, kPageSize);
}

// A single-page fetch that fails emits nothing, because m_fetchingPages is false for it.
void TChatService::onMessageGetFailure() {
    if (!m_fetchingPages)
        return;
    resetPaging();
    emit recvHistoryMsg({}, true);
}

void TChatService::resetPaging() {
    m_fetchingPages = false;
    m_fetchLowerBound = kNoLowerBound;
    m_fetchTotalCount = 0;
    m_fetchedPages = 0;
}

TMessageInfo TChatService::convertGatewayMessage(const KivoGateway::MessageModel& model) {
    TMessageInfo message;
    message.messageId = model.messageId;
    message.timestamp = model.time.isValid() ? model.time.toMSecsSinceEpoch() : 0;
    message.category = categoryOf(model.category);
    message.type = typeOf(model.type);
    message.senderId = QString::number(model.senderId);
    message.senderName = model.senderName;
    message.text = model.content;
    // Passed on by number, unlike category and type, so the gateway's roles must be numbered as in
    // TMemberRole.
    message.senderRole = static_cast<TMemberRole>(model.senderRole);
    return message;
}

void TChatService::translateMessage(const TMessageInfo& message,
                                    const TranslateCallBack& callback,
                                    QPointer<QObject>) {
    KivoGateway::MessageTranslateRequest request;
    request.setMessageId(message.messageId);
    request.setText(message.text);
    request.setParam1(message.translateParam1);
    request.setParam2(message.translateParam2);
    // Shared by the error reply, the unreadable reply and the unsent request; the original message
    // goes back so the caller can tell which one failed.
    const auto failed = [message, callback] {
        if (callback)
            callback(kChatTranslateFailed, message);
    };
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [message, callback, failed](Response response) {
            const auto* reply = response->convert<KivoGateway::MessageTranslateResponse>();
            if (!reply || !response->isValid()) {
                HALLA_WARNING << "Translate failed: " << message.messageId;
                failed();
                return;
            }
            TMessageInfo translated = message;
            translated.translatedText = reply->targetText();
            if (callback)
                callback(kChatSuccess, translated);
            HALLA_INFO << "Translate target text: " << translated.translatedText;
        },
        [message, failed](Response) {
            HALLA_WARNING << "Translate failed: " << message.messageId;
            failed();
        });
    // With 0 the failure is answered before this function returns, so the callback can run inside
    // the caller's own call.
    if (seq != 0)
        return;
    HALLA_WARNING << "seq: " << seq;
    HALLA_WARNING << "Translate failed: " << message.messageId << message.text;
    failed();
}

void TChatService::withDrawMessage(const QString& targetUid,
                                   const QString& msgSeq,
                                   const WithDrawCallBack& callback,
                                   QPointer<QObject> caller) {
    // The caller is tested when the answer arrives, so one deleted in the meantime is not called.
    // A caller that is null from the start gets no answer either, though the request is still
    // sent.
    const auto answer = [caller, callback, msgSeq](ChatServiceError error) {
        if (caller && callback)
            callback(error, msgSeq);
    };
    quint64 uid = 0;
    quint64 seqNumber = 0;
    if (!readDecimalId(targetUid, &uid) || !readDecimalId(msgSeq, &seqNumber)) {
        HALLA_WARNING << "withdraw not sent, the IDs are not numbers:" << targetUid << msgSeq;
        answer(kChatFailure);
        return;
    }
    KivoGateway::WithDrawRequest request;
    request.setTargetUid(uid);
    request.setMessageSeq(seqNumber);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request, [answer](Response) { answer(kChatSuccess); },
        [answer](Response response) {
            HALLA_WARNING << "withdraw failed, error code:" << response->errorCode();
            answer(kChatFailure);
        });
    if (seq == 0) {
        HALLA_WARNING << "withdraw not sent";
        answer(kChatFailure);
    }
}

}  // namespace services
}  // namespace sorvel
