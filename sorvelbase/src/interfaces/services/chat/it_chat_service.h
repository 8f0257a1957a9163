// The room's text chat (services context, "Sorvel.ITChatService"). Signals,
// reached by signature through the context:
//   recvNewMsg(const QVector<TMessageInfo>&) - one live message at a time;
//   recvHistoryMsg(const QVector<TMessageInfo>&, bool isFetchFinished) - one
//     page of history; the last page of a fetch carries true;
//   withDrawMsg(const QString& operatorId, const QString& operatorName,
//     const QString& messageId, const QString& uid) - declared, not emitted.
// Every operation answers its callback exactly once, on the main thread,
// when the callback is set. Main thread.
#pragma once

#include <functional>

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "common/models/member_types.h"

// The gateway's numbers; any other value arrives as 0.
enum TMessageCategory : int {
    kMessageCategoryUnknown = 0,
    kMessageCategoryChat = 1,
    kMessageCategorySignal = 2,
    kMessageCategoryNotice = 3,
    kMessageCategorySystem = 4,
    kMessageCategoryCustom = 100,
};

enum TMessageType : int {
    kMessageTypeUnknown = 0,
    kMessageTypeText = 1,
    kMessageTypeImage = 2,
    kMessageTypeFile = 3,
    kMessageTypeCustom = 100,
};

enum ChatServiceError : int {
    kChatSuccess = 0,
    kChatFailure = 1,  // not sent, or refused by the service
    kChatTranslateFailed = 2,
    kChatSentTooOften = 3,  // the service's -10701
};

struct TMessageInfo {
    quint64 messageId = 0;
    qint64 timestamp = 0;  // ms since the epoch; 0 for live messages
    QString senderId;      // decimal text
    QString senderName;
    TMemberRole senderRole = kMemberRoleNone;
    QString text;
    int translateParam1 = 0;
    int translateParam2 = 0;
    QString translatedText;
    TMessageCategory category = kMessageCategoryChat;
    TMessageType type = kMessageTypeText;
};

class ITChatService {
  public:
    using SendTextCallBack = std::function<void(ChatServiceError, const TMessageInfo&)>;
    using TranslateCallBack = std::function<void(ChatServiceError, const TMessageInfo&)>;
    using WithDrawCallBack = std::function<void(ChatServiceError, const QString&)>;

    // U+2028 goes out as a line feed. Success carries the service's message
    // ID; before any room was entered the answer is (1, empty).
    virtual void sendText(const QString& text,
                          SendTextCallBack callback,
                          QPointer<QObject> caller) = 0;
    // offset: the message ID to start from, 0 for the newest.
    virtual void fetchHistoryMessages(qint64 offset, int count) = 0;
    // Every page from the newest; ignored while a paged fetch runs.
    virtual void fetchAllHistoryMessages() = 0;
    // Success: (0, the message with its translation); otherwise (2, the
    // message unchanged).
    virtual void translateMessage(const TMessageInfo& message,
                                  const TranslateCallBack& callback,
                                  QPointer<QObject> caller) = 0;
    // IDs in decimal text. (0, msgSeq) on success, (1, msgSeq) otherwise;
    // nothing while the caller is gone.
    virtual void withDrawMessage(const QString& targetUid,
                                 const QString& msgSeq,
                                 const WithDrawCallBack& callback,
                                 QPointer<QObject> caller) = 0;

  protected:
    ~ITChatService() = default;
};

Q_DECLARE_INTERFACE(ITChatService, "Sorvel.ITChatService")
Q_DECLARE_METATYPE(TMessageInfo)
