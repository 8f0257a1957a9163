/*
 * Turns push texts from the data-centre library into notifications, warnings and kick-out signals.
 * A text enters through the static callback, crosses to the manager's thread by way of pushEvent,
 * is split into messages by kivo_push, and each message is dispatched on its content type.
 * Conference messages leave a tip under their message ID, which is taken out again when the
 * notification is answered. The tips and the block state have no lock, so the handlers must stay
 * on the manager's thread.
 */
#include "old_controllers/push/kivo_push_manager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "old_controllers/push/kivo_push_functions.h"
#include "old_controllers/push/kivo_push_messages.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_local_notification_service.h"

namespace {

constexpr const char* kTag = "RoomWindowManager";

// Values of "content_type" in a push message. 10001 and 10002 take the same path; a number not
// listed here is dropped in handlePushMessage.
enum ContentType : int {
    kConferenceMessage = 10001,
    kConferenceMessageOther = 10002,
    kAccountBlocked = 10003,
    kAccountReported = 10004,
    kWaitingCancelled = 10005,
    kKickedOut = 10006,
    kRoomEnded = 10007,
    kRoomCancelled = 10008,
};

// Passed on unchanged as the gateway's KickOutReason. Content type 10006 leads to 301, 10007 to
// 201 and 10008 to 203.
enum KickOutReason : int {
    kReasonRoomEnded = 201,
    kReasonRoomCancelled = 203,
    kReasonKickedOut = 301
};

// The first two are "block_type" values from the push, the next two the codes reported for them: 1
// goes out as 22, 2 as 23.
constexpr int kBlockedForATime = 1;
constexpr int kBlockedForEver = 2;
constexpr int kCodeBlockedForATime = 22;
constexpr int kCodeBlockedForEver = 23;
constexpr int kConferenceTypeLive = 4;
constexpr int kStatusJoinable = 2;

KivoAppMiscService* appService() {
    return KivoCoreService::instance()->appMiscService();
}

}  // namespace

KivoPushManager* KivoPushManager::instance() {
    // Built once even if several threads make the first call together. Only the pointer is static,
    // so no destructor runs at exit.
    static KivoPushManager* const manager = new KivoPushManager();
    return manager;
}

KivoPushManager::KivoPushManager() {
    HALLA_LINE(kTag, "entry");
    // Handling must run on the main thread whoever asked first.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    // The connection type is automatic: an emit from a library thread is queued to the thread this
    // object lives in, while an emit on that same thread runs the handler at once. The
    // moveToThread above therefore decides where handling happens.
    connect(this, &KivoPushManager::pushEvent, this, &KivoPushManager::onPushEvent);
}

KivoPushManager::~KivoPushManager() {
    HALLA_LINE(kTag, "entry");
    disconnect(this, &KivoPushManager::pushEvent, this, &KivoPushManager::onPushEvent);
}

void KivoPushManager::initialize() {
    // The library hands `this` back as user_context, the callback's one way to reach the manager.
    pushFunctions().registerMessageNotify(&KivoPushManager::kivo_halladc_push_message_notify, this);
}

void KivoPushManager::uninitialize() {
    // The registration is withdrawn before the clean-up. The pushEvent connection stays, so a text
    // already queued is still handled after this returns.
    pushFunctions().registerMessageNotify(nullptr, nullptr);
    onLogout();
}

void KivoPushManager::kivo_halladc_push_message_notify(const char* message, void* user_context) {
    HALLA_LINE(kTag, "entry");
    // fromUtf8 makes a copy, so the library's buffer need not outlive this call. Null becomes an
    // empty text, which onPushEvent drops.
    const QString text = QString::fromUtf8(message != nullptr ? message : "");
    HALLA_LINE(kTag, "receive push message, length: %d", text.size());
    if (user_context != nullptr)
        emit static_cast<KivoPushManager*>(user_context)->pushEvent(text);
}

void KivoPushManager::onPushEvent(QString messages) {
    HALLA_LINE(kTag, "entry");
    if (messages.isEmpty()) {
        HALLA_LINE(kTag, "receive null push message");
        return;
    }
    // Back to UTF-8, because the length limit in readMessageList counts bytes, not characters.
    const QList<QVariantMap> list = kivo_push::readMessageList(messages.toUtf8());
    if (list.isEmpty()) {
        HALLA_LINE(kTag, "messagearrary is empty");
        return;
    }
    // Messages are handled in array order, so of two conference messages with the same ID the
    // later one's tip stays.
    for (const QVariantMap& message : list)
        handlePushMessage(message);
}

void KivoPushManager::handlePushMessage(const QVariantMap& message) {
    HALLA_LINE(kTag, "entry");
    if (message.isEmpty())
        return;
    const QString messageId = message.value(QStringLiteral("message_id")).toString();
    const int type = message.value(QStringLiteral("content_type")).toInt();
    // "content" is JSON text inside the JSON message and needs a second parse. Both forms are
    // kept: most handlers read the map, while the kick-out handlers pass the raw text on in their
    // signal.
    const QString contentText = message.value(QStringLiteral("content")).toString();
    const QVariantMap content = kivo_push::readMessageContent(contentText);
    HALLA_LINE(kTag, "messageId: %s, messageType: %d", messageId.toUtf8().constData(), type);
    // A missing or non-numeric "content_type" reads as 0 and ends in the default branch.
    switch (type) {
        case kConferenceMessage:
        case kConferenceMessageOther:
            handleConferenceMessage(messageId, content);
            break;
        case kAccountBlocked:
            handleAccountBlocked(content);
            break;
        case kAccountReported:
            handleAccountReported(content);
            break;
        case kWaitingCancelled:
            handleCancelWaitingState();
            break;
        case kKickedOut:
            handleKickOut(contentText);
            break;
        case kRoomEnded:
            handleEndUpRoom(contentText);
            break;
        case kRoomCancelled:
            handleCancelRoom(contentText);
            break;
        default:
            break;
    }
}

void KivoPushManager::handleConferenceMessage(const QString& messageId,
                                              const QVariantMap& content) {
    QString title;
    QString conferenceId;
    QString data;
    // Stands only when the content is empty. A non-empty content without "status" gives 0 instead.
    int status = 1;
    if (!content.isEmpty()) {
        title = content.value(QStringLiteral("title")).toString();
        conferenceId = content.value(QStringLiteral("conference_id")).toString();
        data = content.value(QStringLiteral("data")).toString();
        status = content.value(QStringLiteral("status")).toInt();
    }
    MessageTipInfo tip;
    tip.status = status;
    tip.conferenceId = conferenceId;
    m_messageTips.insert(messageId, tip);

    KivoLocalNotificationService* notifications = KivoLocalNotificationService::instance();
    // Connected on the first conference message and then never again; a second connection would
    // run onNotificationFired twice for one answer.
    if (!m_listensToNotifications) {
        connect(notifications, &KivoLocalNotificationService::notificationFired, this,
                &KivoPushManager::onNotificationFired);
        m_listensToNotifications = true;
    }
    // Scheduled for the current time, with the message ID as identifier so that the answer finds
    // its tip. The body is HTML-escaped, so markup in the server's text shows as plain characters.
    // Status 2 labels the first button with m_join; other values use the lookup wording with the
    // title filled in.
    notifications->scheduleNotification(
        messageId, QDateTime::currentDateTime(), title, data.toHtmlEscaped(),
        status == kStatusJoinable ? KivoWordings::m_join
                                  : KivoWordings::m_notification_lookup_p.arg(title).trimmed(),
        KivoWordings::m_close, 0);
}

void KivoPushManager::onNotificationFired(const QString& identifier, bool activated) {
    if (identifier.isEmpty())
        HALLA_LINE(kTag, "messageId isEmpty");
    // Answered: the tip is no longer needed.
    const MessageTipInfo tip = m_messageTips.take(identifier);
    // take() has removed the tip, so a second answer for the same ID works on a default one (user
    // 0, status 0, no conference). Activating a tip with status 2 passes 2; dismissing it passes
    // 1.
    onConferenceOperate(tip.userId, tip.conferenceId, activated ? tip.status : 1);
}

void KivoPushManager::onConferenceOperate(int, QString, int) {}

void KivoPushManager::onLogout() {
    KivoLocalNotificationService::instance()->cancelAllDeliveredNotifications();
    m_messageTips.clear();
}

void KivoPushManager::handleAccountBlocked(const QVariantMap& content) {
    // Stored before the service is looked up, so blockType() and blockEndTime() are up to date
    // even when nobody can be notified.
    m_blockEndTime = content.value(QStringLiteral("end_time")).toString();
    m_blockType = content.value(QStringLiteral("block_type")).toInt();
    KivoAppMiscService* app = appService();
    if (app == nullptr)
        return;
    // A missing "block_type" reads as 0 and matches neither branch, so the values are stored
    // without a notification.
    if (m_blockType == kBlockedForATime)
        emit app->appMiscErrorNotify(
            kCodeBlockedForATime,
            KivoWordings::m_account_stop_use_short_time_p.arg(m_blockEndTime));
    else if (m_blockType == kBlockedForEver)
        emit app->appMiscErrorNotify(kCodeBlockedForEver, KivoWordings::m_account_stop_use_forever);
}

void KivoPushManager::handleAccountReported(const QVariantMap& content) {
    // Without this check an empty content would read as conference type 0 and bring up the meeting
    // warning.
    if (content.isEmpty())
        return;
    const QString warning =
        content.value(QStringLiteral("conference_type")).toInt() == kConferenceTypeLive
            ? KivoWordings::m_live_report_warning
            : KivoWordings::m_meeting_report_warning;
    KivoAppMiscService* app = appService();
    if (app == nullptr)
        return;
    // The room window comes first: with one open, the dialog belongs to it and the home window is
    // left as it is.
    if (QWidget* room = app->primaryRoomWindow()) {
        KivoIndicatorWrapper::showDialog(
            room, warning, {KivoWordings::m_i_get_it},
            [](int) { HALLA_LINE(kTag, "on report dialog  confirm btn clikced, do noting"); },
            KivoIndicatorWrapper::DialogParam());
        return;
    }
    if (QWidget* home = app->homeWindow()) {
        // Clears only the minimized bit, so a window that was minimized and maximized comes back
        // maximized. The window is brought forward before the box opens on it.
        home->setWindowState((home->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        home->activateWindow();
        home->show();
        home->raise();
        KivoIndicatorWrapper::showMessageBox(home, warning, QString(), QString(), false);
    }
}

void KivoPushManager::handleCancelWaitingState() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr) {
        HALLA_WARNING << "ITRoomEntranceService not available for handle cancel waiting state!";
        return;
    }
    entrance->setWaitingState(false);
    HALLA_INFO << "Handle cancel waiting state by ITRoomEntranceService...";
}

void KivoPushManager::handleKickOut(const QString& content) {
    kickOut(kReasonKickedOut, content);
}

void KivoPushManager::handleEndUpRoom(const QString& content) {
    kickOut(kReasonRoomEnded, content);
}

void KivoPushManager::handleCancelRoom(const QString& content) {
    kickOut(kReasonRoomCancelled, content);
}

// Shared end of the three kick-out handlers. Outside a room there is nothing to leave, and the
// push is dropped without a signal.
void KivoPushManager::kickOut(int reason, const QString& content) {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr || !entrance->isInRoom())
        return;
    // A late push about an earlier room must not remove the user from this one.
    const QString roomId = kivo_push::conferenceIdOf(content);
    // A content without "conference_id" gives an empty ID and counts as meant for the current
    // room. With ID "77" while the user is in room "78", the push is ignored.
    if (!roomId.isEmpty() && roomId != entrance->roomConfig().roomId) {
        HALLA_LINE(kTag, "push for another room ignored, reason: %d", reason);
        return;
    }
    emit kickOutFromRoom(static_cast<KivoGateway::RoomKickOutNotify::KickOutReason>(reason),
                         content);
}
