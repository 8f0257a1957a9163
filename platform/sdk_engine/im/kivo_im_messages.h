// The chat traffic of every room type over the gateway's "/im" API: the
// message record, sending (101), translating (104), the IM SDK's user
// signature (105), history pages (106), withdrawal (107) and the message of
// another member (1501).
//
// Wire form of a message record: "message_id" (whole, >= 0), "uid" (the
// sender, whole, >= 0) and "message_content" (text) are required;
// "message_category" and "message_type" (default 1), "nick_name", "role"
// and "timestamp" (ms since the epoch, 0 for none) are optional but must be
// of their type when present. Replies: 101 {"message_id"}, 104
// {"target_text"}, 105 {"user_sig"}, 106 {"message_list": [record, ...]}
// (a list that is not an array or holds a bad record makes the reply
// invalid). Value types; any thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/kivo_gateway_request.h"
#include "platform/sdk_engine/kivo_gateway_response.h"

namespace KivoGateway {

enum MessageCategory : int {
    kMessageCategoryChat = 1,
    kMessageCategorySignal = 2,
    kMessageCategoryNotice = 3,
    kMessageCategorySystem = 4,
    kMessageCategoryCustom = 100,
};

enum MessageType : int {
    kMessageTypeText = 1,
    kMessageTypeImage = 2,
    kMessageTypeFile = 3,
    kMessageTypeCustom = 100,
};

struct MessageModel {
    quint64 messageId = 0;
    QDateTime time;  // invalid for none
    int category = kMessageCategoryChat;
    int type = kMessageTypeText;
    QString content;
    quint64 senderId = 0;
    QString senderName;
    int senderRole = 0;
};

// False, with *out unchanged, for a record that breaks the wire form above.
bool readMessageModel(const QVariant& value, MessageModel* out);

class MessageSendRequest : public IKivoGatewayRequest {
  public:
    MessageSendRequest() : IKivoGatewayRequest(kRequestImSendMessage) {}
    void setCategory(int category) { m_category = category; }
    void setType(int type) { m_type = type; }
    void setContent(const QString& content) { m_content = content; }
    QVariantMap toVariantMap() const override;

  private:
    int m_category = kMessageCategoryChat;
    int m_type = kMessageTypeText;
    QString m_content;
};

class MessageSendResponse : public IKivoGatewayResponse {
  public:
    quint64 latestMessageId() const { return m_latestMessageId; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    quint64 m_latestMessageId = 0;
};

class MessageTranslateRequest : public IKivoGatewayRequest {
  public:
    MessageTranslateRequest() : IKivoGatewayRequest(kRequestImTranslate) {}
    void setMessageId(quint64 id) { m_messageId = id; }
    void setText(const QString& text) { m_text = text; }
    void setParam1(int value) { m_param1 = value; }
    void setParam2(int value) { m_param2 = value; }
    QVariantMap toVariantMap() const override;

  private:
    quint64 m_messageId = 0;
    QString m_text;
    int m_param1 = 0;
    int m_param2 = 0;
};

class MessageTranslateResponse : public IKivoGatewayResponse {
  public:
    QString targetText() const { return m_targetText; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_targetText;
};

class GetUserSigRequest : public IKivoGatewayRequest {
  public:
    GetUserSigRequest() : IKivoGatewayRequest(kRequestImGetUserSig) {}
    void setUid(quint64 uid) { m_uid = uid; }
    QVariantMap toVariantMap() const override;

  private:
    quint64 m_uid = 0;
};

// The signature is a secret: never log it.
class GetUserSigResponse : public IKivoGatewayResponse {
  public:
    QString userSig() const { return m_userSig; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QString m_userSig;
};

class GetHistroyMessageRequest : public IKivoGatewayRequest {
  public:
    GetHistroyMessageRequest() : IKivoGatewayRequest(kRequestImGetHistoryMessage) {}
    // The message ID to start from (0: the newest) and the page size.
    void setOffset(qint64 offset) { m_offset = offset; }
    void setCount(int count) { m_count = count; }
    QVariantMap toVariantMap() const override;

  private:
    qint64 m_offset = 0;
    int m_count = 50;
};

class GetHistroyMessageResponse : public IKivoGatewayResponse {
  public:
    const QVector<MessageModel>& messageModel() const { return m_messages; }

  protected:
    bool readParams(const QVariantMap& params) override;

  private:
    QVector<MessageModel> m_messages;
};

class WithDrawRequest : public IKivoGatewayRequest {
  public:
    WithDrawRequest() : IKivoGatewayRequest(kRequestImWithdraw) {}
    void setTargetUid(quint64 uid) { m_targetUid = uid; }
    void setMessageSeq(quint64 seq) { m_messageSeq = seq; }
    QVariantMap toVariantMap() const override;

  private:
    quint64 m_targetUid = 0;
    quint64 m_messageSeq = 0;
};

class MessageReceiveNotify : public IKivoGatewayNotify {
  public:
    const MessageModel& message() const { return m_message; }

  protected:
    bool readParams(const QVariantMap& data) override;

  private:
    MessageModel m_message;
};

}  // namespace KivoGateway
