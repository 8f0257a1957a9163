// TTencentChatService: the IM SDK transport of the room chat, for rooms
// whose chat does not go through the gateway. Each successful member-list
// initialisation runs the login chain: the current member's user signature
// (gateway 105), the chat group (505), the IM login, then joining the
// group. Texts go to the group; the user's own text comes back once, as
// recvNewMsg, when the SDK has sent it. Main thread (the wrapper's signals
// arrive here whatever thread the SDK calls back on).
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "interfaces/services/chat/it_chat_service.h"

class TencentImSDK;

namespace sorvel {
namespace services {

class TTencentChatService : public QObject {
    Q_OBJECT

  public:
    using SendCallback = std::function<void(ChatServiceError, quint64 messageId)>;

    explicit TTencentChatService(QObject* parent = nullptr);
    // Uninitialises the SDK.
    ~TTencentChatService() override;

    // Follows the member list's initFinished (once however often called).
    void enterRoom();
    void leaveRoom();
    // A failure answers (1, 0); a success is not answered, the text comes
    // back through recvNewMsg (answering it too would double the line).
    void sendText(const QString& text, const SendCallback& callback);

  signals:
    void recvNewMsg(quint64 messageId, const QString& senderId, const QString& text);

  public slots:
    void onMemberServiceInitFinished(bool successd, bool isFromReconnect);

  private:
    void onUserSig(int code, const QString& userSig);

    QString m_userId;
    QString m_groupId;
    TencentImSDK* m_sdk;
};

}  // namespace services
}  // namespace sorvel
