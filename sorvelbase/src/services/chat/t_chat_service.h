// TChatService: the room's text chat (see it_chat_service.h). On a
// successful enter (4002) it readies the transport the room configuration
// chooses (imType 1: the gateway, else the IM SDK) and keeps it for later
// enters; sending goes through that transport, history, translation and
// withdrawal always through the gateway.
//
// History paging: a fetch from the newest (offset 0) or of more than 50
// asks pages of 50, each from the previous page's smallest ID, until a
// page spans fewer than 50 IDs, reaches the fetch's lower bound, does not
// go below its own offset (a server that repeats itself) or the 1000th
// page. A failed page ends the fetch with an empty last page. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/chat/it_chat_service.h"

class TInRoomEvent;

namespace KivoGateway {
struct MessageModel;
}

namespace sorvel {
namespace services {

class TKivoChatService;
class TTencentChatService;

class TChatService : public QObject, public ITChatService {
    Q_OBJECT
    Q_INTERFACES(ITChatService)

  public:
    static constexpr int kPageSize = 50;
    static constexpr int kMaxPages = 1000;

    Q_INVOKABLE explicit TChatService(QObject* parent = nullptr);
    ~TChatService() override;

    void sendText(const QString& text,
                  SendTextCallBack callback,
                  QPointer<QObject> caller) override;
    void fetchHistoryMessages(qint64 offset, int count) override;
    void fetchAllHistoryMessages() override;
    void translateMessage(const TMessageInfo& message,
                          const TranslateCallBack& callback,
                          QPointer<QObject> caller) override;
    void withDrawMessage(const QString& targetUid,
                         const QString& msgSeq,
                         const WithDrawCallBack& callback,
                         QPointer<QObject> caller) override;

    // The gateway's record as the chat's (unknown category or type: 0).
    static TMessageInfo convertGatewayMessage(const KivoGateway::MessageModel& model);

  signals:
    void recvNewMsg(const QVector<TMessageInfo>& messages);
    void recvHistoryMsg(const QVector<TMessageInfo>& onePageMessages, bool isFetchFinished);
    void withDrawMsg(const QString& operatorId,
                     const QString& operatorName,
                     const QString& messageId,
                     const QString& uid);

  public slots:
    void onRecvNewMsg(quint64 messageId, const QString& senderId, const QString& text);

  private:
    bool isKivoIM() const;
    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onMessageGetSuccess(const QVector<KivoGateway::MessageModel>& page, qint64 requestOffset);
    void onMessageGetFailure();
    void resetPaging();

    TKivoChatService* m_kivoChat = nullptr;
    TTencentChatService* m_tencentChat = nullptr;
    bool m_fetchingPages = false;
    qint64 m_fetchLowerBound = 0;
    qint64 m_fetchTotalCount = 0;
    int m_fetchedPages = 0;
};

}  // namespace services
}  // namespace sorvel
