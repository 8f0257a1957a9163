/*
 * Turns two typed gateway requests into plain (code, text) answers. Both functions go through ask,
 * which sends the request, checks the reply and applies a small reader that picks the one wanted
 * value. They differ in the request, the reply type and that reader.
 */
#include "services/chat/tencent_chat/tencent_chat_requests.h"

#include "common/log/log_stream.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/room/kivo_room_server_room_id.h"

namespace sorvel {
namespace services {

namespace {

using KivoGateway::IKivoGatewayResponse;
using Response = QSharedPointer<IKivoGatewayResponse>;

// Used both for an ID that cannot be parsed and for a request the manager did not take.
constexpr int kNotSent = -1;

// Reply's value, read by `value` from the typed reply Reply.
template <class Reply, class Value>
void ask(const KivoGateway::IKivoGatewayRequest& request,
         const TencentChatAnswer& callback,
         const QPointer<QObject>& caller,
         Value value) {
    const auto answer = [callback](int code, const QString& text) {
        if (callback)
            callback(code, text);
    };
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        caller, request,
        [answer, value](Response response) {
            // The reader runs after both checks, so it may rely on a reply that exists and is
            // valid.
            const Reply* reply = response->convert<Reply>();
            if (reply && response->isValid())
                answer(0, value(*reply));
            else
                answer(KivoGateway::kErrorInvalidResponse, QString());
        },
        [answer](Response response) { answer(response->errorCode(), QString()); });
    // Answered before ask returns, so the callback can run inside the caller's own call.
    if (seq == 0)
        answer(kNotSent, QString());
}

}  // namespace

void getUserSig(const QString& userId,
                const TencentChatAnswer& callback,
                const QPointer<QObject>& caller) {
    bool ok = false;
    // The gateway takes the ID as a number: "1024" is sent as 1024, while "1024x" or empty text is
    // answered with -1.
    const quint64 uid = userId.toULongLong(&ok, 10);
    if (!ok) {
        HALLA_WARNING << "user signature not asked, the user ID is not a number:" << userId;
        if (callback)
            callback(kNotSent, QString());
        return;
    }
    KivoGateway::GetUserSigRequest request;
    request.setUid(uid);
    ask<KivoGateway::GetUserSigResponse>(
        request, callback, caller,
        [](const KivoGateway::GetUserSigResponse& reply) { return reply.userSig(); });
}

// The request carries no arguments, so there is nothing to check before sending.
void getGroupId(const TencentChatAnswer& callback, const QPointer<QObject>& caller) {
    ask<KivoGateway::RoomGetServerRoomIdResponse>(
        KivoGateway::RoomGetServerRoomIdRequest(), callback, caller,
        [](const KivoGateway::RoomGetServerRoomIdResponse& reply) { return reply.serverRoomId(); });
}

}  // namespace services
}  // namespace sorvel
