// KivoPushManager: the server's push messages, as the data-centre library
// delivers them (a JSON array of messages), become actions of this library:
// conference notifications, account warnings, the end of waiting, and
// kick-outs (kickOutFromRoom, which the module entry turns into room event
// 4006).
//
// One per process (instance()), never deleted, living on the main thread.
// The library calls the callback on one of its task threads; the callback
// only hands the text over through a queued signal, so all handling runs on
// the main thread. Bad input (too long, not JSON, not an array, elements
// without "message_id", unknown types) is logged and dropped; the raw text
// is never logged. A kick-out for another room than the current one is
// ignored.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "interfaces/gateway/room_kick_out_notify.h"
#include "old_controllers/push/kivo_push_messages.h"

class KivoPushManager : public QObject {
    Q_OBJECT

  public:
    struct MessageTipInfo {
        int userId = 0;
        int status = 0;
        QString conferenceId;
    };

    // Texts longer than this are dropped unread.
    static constexpr int kMaxMessageListBytes = kivo_push::kMaxMessageListBytes;

    static KivoPushManager* instance();

    // Registers the callback with the library / withdraws it together with
    // every delivered notification.
    void initialize();
    void uninitialize();

    // The library's callback; `user_context` is the manager. Any thread.
    static void kivo_halladc_push_message_notify(const char* message, void* user_context);

    // Conference notifications not answered yet, by message ID.
    QMap<QString, MessageTipInfo> messageTips() const { return m_messageTips; }
    int blockType() const { return m_blockType; }
    QString blockEndTime() const { return m_blockEndTime; }

  signals:
    void pushEvent(QString messages);
    void kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);

  public slots:
    void onPushEvent(QString messages);
    // Withdraws every delivered notification and forgets their tips.
    void onLogout();
    // The user's answer to a conference notification; takes no action.
    void onConferenceOperate(int uid, QString tokenId, int status);

  private slots:
    void onNotificationFired(const QString& identifier, bool activated);

  private:
    KivoPushManager();
    ~KivoPushManager() override;

    void handlePushMessage(const QVariantMap& message);
    void handleConferenceMessage(const QString& messageId, const QVariantMap& content);
    void handleAccountBlocked(const QVariantMap& content);
    void handleAccountReported(const QVariantMap& content);
    void handleCancelWaitingState();
    void handleKickOut(const QString& content);
    void handleEndUpRoom(const QString& content);
    void handleCancelRoom(const QString& content);
    void kickOut(int reason, const QString& content);

    QMap<QString, MessageTipInfo> m_messageTips;
    int m_blockType = 1;
    QString m_blockEndTime;
    bool m_listensToNotifications = false;
};
