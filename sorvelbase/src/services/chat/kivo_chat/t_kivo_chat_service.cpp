/*
 * Sends chat texts as gateway requests and turns message notifications into recvNewMsg. A text
 * goes from sendText into the pacer, which calls sendNow through the function given in the
 * constructor when the line's turn comes. The callback sendNow receives is the pacer's own, and
 * its result decides whether the line is repeated or the next one goes.
 */
#include "services/chat/kivo_chat/t_kivo_chat_service.h"

#include "common/log/log_stream.h"
#include "services/chat/kivo_chat/chat_send_pacer.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace sorvel {
namespace services {

namespace {

constexpr int kErrorSentTooOften = -10701;

}  // namespace

// Keeps the too-often refusal apart from other failures, because it is the one error the pacer
// answers by sending the line again.
ChatServiceError chatErrorOfCode(int code) {
    return code == kErrorSentTooOften ? kChatSentTooOften : kChatFailure;
}

TKivoChatService::TKivoChatService(QObject* parent)
    : QObject(parent),
      m_pacer(new ChatSendPacer(
          [this](const QString& text, const ChatSendPacer::Answer& answer) {
              // The pacer is a child of this service and is deleted with it, so the captured
              // pointer serves for the pacer's lifetime.
              sendNow(text, answer);
          },
          this)) {}

TKivoChatService::~TKivoChatService() = default;

void TKivoChatService::enterRoom() {
    connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, this,
            &TKivoChatService::onGatewayNotify, Qt::UniqueConnection);
}

void TKivoChatService::leaveRoom() {
    m_pacer->drop();
}

void TKivoChatService::sendText(const QString& text, const SendCallback& callback) {
    m_pacer->send(text, callback);
}

// Each outcome has to reach the callback, as the pacer holds back every later line until this one
// is answered.
void TKivoChatService::sendNow(const QString& text, const SendCallback& callback) {
    using KivoGateway::IKivoGatewayResponse;
    KivoGateway::MessageSendRequest request;
    request.setCategory(KivoGateway::kMessageCategoryChat);
    request.setType(KivoGateway::kMessageTypeText);
    request.setContent(text);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(this), request,
        [callback](QSharedPointer<IKivoGatewayResponse> response) {
            const auto* sent = response->convert<KivoGateway::MessageSendResponse>();
            if (!callback)
                return;
            // A success response that does not convert or is not valid counts as a failure with ID
            // 0.
            if (sent && response->isValid())
                callback(kChatSuccess, sent->latestMessageId());
            else
                callback(kChatFailure, 0);
        },
        [callback](QSharedPointer<IKivoGatewayResponse> response) {
            HALLA_WARNING << "send message failed, error code:" << response->errorCode();
            if (callback)
                callback(chatErrorOfCode(response->errorCode()), 0);
        });
    // A sequence number of 0 is taken as a request that did not go out, so the failure is answered
    // here, still inside the pacer's call.
    if (seq != 0)
        return;
    HALLA_WARNING << "seq: " << seq;
    HALLA_WARNING << "Send message: " << text;
    if (callback)
        callback(kChatFailure, 0);
}

void TKivoChatService::onGatewayNotify(KivoGateway::NotifyCommandKey api, const QString& response) {
    if (api != KivoGateway::kNotifyImMessage)
        return;
    KivoGateway::MessageReceiveNotify notify;
    if (!notify.fromNotify(response)) {
        HALLA_WARNING << "notify is unvalid";
        return;
    }
    const KivoGateway::MessageModel& message = notify.message();
    // The numeric sender ID is passed on as decimal text, so 42 becomes "42".
    emit recvNewMsg(message.messageId, QString::number(message.senderId), message.content);
}

}  // namespace services
}  // namespace sorvel
