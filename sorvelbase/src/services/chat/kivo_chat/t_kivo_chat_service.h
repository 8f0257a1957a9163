// TKivoChatService: the gateway transport of the room chat. Texts go out as
// request 101, one at a time and paced to the IM library's interval (see
// ChatSendPacer); other members' messages come in as notify 1501 (the gateway
// does not echo the user's own). Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "interfaces/services/chat/it_chat_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"

namespace sorvel {
namespace services {

class ChatSendPacer;

class TKivoChatService : public QObject {
    Q_OBJECT

  public:
    // (error, the service's message ID; 0 unless error is 0).
    using SendCallback = std::function<void(ChatServiceError, quint64 messageId)>;

    explicit TKivoChatService(QObject* parent = nullptr);
    ~TKivoChatService() override;

    // Follows notify 1501 from now on (once however often called).
    void enterRoom();
    // The notifications stay followed; lines still waiting to go are
    // dropped with the room.
    void leaveRoom();
    // Answers once, in the order sent: (0, ID), (3, 0) for -10701 still
    // met after the pacer's tries, (1, 0) otherwise.
    void sendText(const QString& text, const SendCallback& callback);

  signals:
    void recvNewMsg(quint64 messageId, const QString& senderId, const QString& text);

  public slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey api, const QString& response);

  private:
    void sendNow(const QString& text, const SendCallback& callback);

    ChatSendPacer* m_pacer;
};

// -10701 is 3, any other failure 1.
ChatServiceError chatErrorOfCode(int code);

}  // namespace services
}  // namespace sorvel
