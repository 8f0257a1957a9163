/*
 * Keeps the room's chat as one list of display lines and feeds it from four sides: history pages,
 * live messages, the user's own sent texts, and system lines about members joining, leaving or
 * being muted. Entering a room connects the services; once the member list has loaded, history is
 * fetched, sorted and added, followed by the user's own join line. Server message IDs in
 * m_knownIds keep a message from being listed twice, while lines made here carry IDs from
 * nextLocalLineId. New lines go out through insertMessageNotify, and translations change a line in
 * place and go out through updateMessageNotify.
 */
#include "managers/in_room/logic/chat/t_chat_logic_mgr.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const char kTextColor[] = "#e6e6e6";
const char kNickNameColor[] = "#1084fe";
const char kSystemTextColor[] = "#fcb507";
const char kSystemNickNameColor[] = "#ffffff";

// Makes these types known to Qt's meta-type system, which needs them to carry values through
// queued signals.
void registerType() {
    qRegisterMetaType<TChatLogicMgr*>();
    qRegisterMetaType<TChatMessageModel>();
    qRegisterMetaType<QVector<TChatMessageModel>>();
}

quint64 localNowMs() {
    return static_cast<quint64>(QDateTime::currentMSecsSinceEpoch());
}

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

TMemberModelSharedPointer currentMember() {
    const ITMemberListService* members = memberList();
    return members ? members->currentMember() : nullptr;
}

// Compares IDs as well as the member's own flag, so another record of the same user also counts.
// The member must not be null; callers check that first.
bool isCurrent(const TMemberModelSharedPointer& member) {
    const TMemberModelSharedPointer self = currentMember();
    return member->isCurrentMember() || (self && self->id() == member->id());
}

RoomConfig roomConfig() {
    const ITRoomEntranceService* entrance =
        context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig() : RoomConfig();
}

// Without a tooltip manager the notice is dropped silently.
void showTooltip(const QString& text, ITTooltipUIMgr::WindowName window) {
    if (ITTooltipUIMgr* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showNormalTooltip(text, window);
}

// Where the person who typed a line looks: the chat's own window while it is
// open (it stands in for the docked box, also beside a share, where the room
// window is hidden), else the room window.
ITTooltipUIMgr::WindowName sendBoxWindow() {
    const auto* popup = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    return popup != nullptr && popup->viewShown() ? ITTooltipUIMgr::kWindowChat
                                                  : ITTooltipUIMgr::kWindowPrimaryMain;
}

// With no current member known the line counts as the user's own, which also takes away its
// translate button. Otherwise the button needs both the room's translate setting and a sender
// other than the user.
TChatMessageModel lineOf(const TMessageInfo& message, bool translateEnabled) {
    const TMemberModelSharedPointer self = currentMember();
    TChatMessageModel line;
    line.role = message.senderRole;
    line.messageType = message.type;
    line.messageId = message.messageId;
    line.nickName = message.senderName;
    line.context = message.text;
    line.targetText = message.translatedText;
    line.textColor = kTextColor;
    line.nickNameColor = kNickNameColor;
    line.isSelfMessage = !self || self->id() == message.senderId;
    line.showTranslateButton = translateEnabled && !line.isSelfMessage;
    return line;
}

}  // namespace

// Runs registerType when the application object is constructed, before any manager of this class
// needs the types.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatLogicMgr::TChatLogicMgr(QObject* parent) : QObject(parent) {
    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [](TInRoomEvent*) {};
}

TChatLogicMgr::~TChatLogicMgr() = default;

// The connections are made by name, with the digits that Qt's own macros put in front: "2" marks a
// signal and "1" a slot. Qt matches such strings as text, so the parameter types must be written
// as in the declarations, alias names included; the compiler checks none of it.
void TChatLogicMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    const auto services = TContextEngine::kContextTypeServices;
    const QString members = QStringLiteral("Sorvel.ITMemberListService");
    const QString chat = QStringLiteral("Sorvel.ITChatService");
    const auto unique = Qt::UniqueConnection;
    context_helper::tconnect(services, members, "2memberAdded(TMemberModelSharedPointer)", this,
                             "1onMemberAdded(TMemberModelSharedPointer)", unique);
    context_helper::tconnect(services, members, "2memberRemoved(TMemberModelSharedPointer)", this,
                             "1onMemberRemoved(TMemberModelSharedPointer)", unique);
    context_helper::tconnect(services, chat, "2recvHistoryMsg(QVector<TMessageInfo>,bool)", this,
                             "1onRecvHistoryMsg(QVector<TMessageInfo>,bool)", unique);
    context_helper::tconnect(services, chat, "2recvNewMsg(QVector<TMessageInfo>)", this,
                             "1onRecvNewMsg(QVector<TMessageInfo>)", unique);
    context_helper::tconnect(services, chat, "2withDrawMsg(QString,QString,QString,QString)", this,
                             "1onWithDrawMsg(QString,QString,QString,QString)", unique);
    context_helper::tconnect(services, members, "2initFinished(bool,bool)", this,
                             "1onMemberServiceInitFinished(bool,bool)", unique);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITChatAuthorityMgr"),
                             "2chatEnabledChanged(QString,bool,bool)", this,
                             "1onChatEnabledChanged(QString,bool,bool)", unique);
    // Set on each successful entry and cleared when the history has been added, so the user's own
    // join line appears once per entry.
    m_ownJoinLinePending = true;
}

// History waits for the member list because lineOf needs the current member to tell own messages
// from others', and join lines are skipped until the list has loaded. If this runs again, the
// repeated messages are dropped by their known IDs.
void TChatLogicMgr::onMemberServiceInitFinished(bool successd, bool) {
    if (!successd)
        return;
    if (ITChatService* chat = context_helper::servicesInstance<ITChatService>())
        chat->fetchAllHistoryMessages();
}

// Every path that does not send gives the text back through sendTextRefused, so the sender's input
// need not be lost. A listed line appears only after the service reports success.
void TChatLogicMgr::sendText(const QString& text) {
    if (text.isEmpty()) {
        showTooltip(KivoWordings::m_send_message_is_empty, sendBoxWindow());
        emit sendTextRefused(text);
        return;
    }
    // QString::size counts UTF-16 units, so a character outside the basic plane, such as most
    // emoji, counts as two. A text of exactly kMaxTextLength passes.
    if (text.size() > kMaxTextLength) {
        showTooltip(KivoWordings::m_send_message_too_long, sendBoxWindow());
        emit sendTextRefused(text);
        return;
    }
    ITChatService* chat = context_helper::servicesInstance<ITChatService>();
    if (!chat) {
        emit sendTextFailed(kChatFailure);
        emit sendTextRefused(text);
        return;
    }
    // The line is filled in before sending, so it shows the name and role the user had at that
    // moment, whatever changes before the reply.
    const TMemberModelSharedPointer self = currentMember();
    TChatMessageModel line;
    line.role = self ? self->role() : kMemberRoleNone;
    line.messageType = kMessageTypeText;
    line.messageId = nextLocalLineId();
    line.nickName = self ? self->name() : QString();
    line.context = text;
    line.textColor = kTextColor;
    line.nickNameColor = kNickNameColor;
    line.showTranslateButton = false;
    line.isSelfMessage = true;
    // The reply may come after this object is gone; the guarded pointer then reads null and the
    // callback returns.
    const QPointer<TChatLogicMgr> guard(this);
    chat->sendText(
        text,
        [guard, line](ChatServiceError error, const TMessageInfo& message) {
            if (!guard)
                return;
            if (error != kChatSuccess) {
                emit guard->sendTextFailed(error);
                // Shown in two windows, because during a screen share the user may be looking at
                // the toolbar rather than the chat.
                if (error == kChatSentTooOften) {
                    showTooltip(KivoWordings::m_send_message_later, sendBoxWindow());
                    showTooltip(KivoWordings::m_send_message_later,
                                ITTooltipUIMgr::kWindowScreenShareToolbar);
                }
                emit guard->sendTextRefused(line.context);
                return;
            }
            guard->m_lines.append(line);
            // The line keeps its local ID, while the server's ID goes into the known set. If the
            // server returns ID 42, the set gains 42, and a later echo of message 42 is skipped by
            // appendMessages.
            guard->m_knownIds.insert(message.messageId);
            emit guard->sendTextSuccess();
            emit guard->insertMessageNotify({line});
        },
        this);
}

QVector<TChatMessageModel> TChatLogicMgr::getMessageModels() const {
    return QVector<TChatMessageModel>(m_lines.begin(), m_lines.end());
}

void TChatLogicMgr::translate(const TChatMessageModel& model) {
    ITChatService* chat = context_helper::servicesInstance<ITChatService>();
    if (!chat) {
        emit translateFailed(model, kChatTranslateFailed);
        return;
    }
    TMessageInfo message;
    message.messageId = model.messageId;
    message.text = model.context;
    message.translateParam1 = 1;
    const QPointer<TChatLogicMgr> guard(this);
    chat->translateMessage(
        message,
        [guard, model](ChatServiceError error, const TMessageInfo& translated) {
            if (!guard)
                return;
            if (error != kChatSuccess) {
                emit guard->translateFailed(model, error);
                return;
            }
            // Reports success before the search below, so it is emitted even if the line is no
            // longer in the list.
            emit guard->translateSuccess();
            // The line is found again by ID because the list may have grown while the request was
            // running; the caller's model is only a copy.
            for (TChatMessageModel& line : guard->m_lines) {
                if (line.messageId != model.messageId)
                    continue;
                line.targetText = translated.translatedText;
                line.showTranslateButton = false;
                emit guard->updateMessageNotify({line});
                // Leaves right after the emit, so a slot that changes m_lines cannot disturb a
                // loop that is still running.
                return;
            }
        },
        this);
}

// Returns only the lines that were new and leaves the signal to the caller. Each ID is recorded as
// soon as its line is added, so a repeat within the same batch is dropped too.
QVector<TChatMessageModel> TChatLogicMgr::appendMessages(const QVector<TMessageInfo>& messages,
                                                         bool earlier) {
    const bool translateEnabled = roomConfig().translateEnabled;
    QVector<TChatMessageModel> appended;
    for (const TMessageInfo& message : messages) {
        if (m_knownIds.contains(message.messageId))
            continue;
        TChatMessageModel line = lineOf(message, translateEnabled);
        line.earlier = earlier;
        m_lines.append(line);
        m_knownIds.insert(message.messageId);
        appended.append(line);
    }
    return appended;
}

void TChatLogicMgr::onRecvHistoryMsg(const QVector<TMessageInfo>& onePageMessages,
                                     bool isFetchFinished) {
    // Pages are only collected until the last one arrives; nothing is listed or announced before
    // that.
    m_historyPages += onePageMessages;
    if (!isFetchFinished)
        return;
    // Record IDs grow with the time a line was sent.
    std::stable_sort(m_historyPages.begin(), m_historyPages.end(),
                     [](const TMessageInfo& a, const TMessageInfo& b) {
                         // Equal IDs keep their order of arrival, as the sort is stable, and
                         // appendMessages then keeps the first of them.
                         return a.messageId < b.messageId;
                     });
    const int from = m_lines.size();
    // The exchange hands over the pages and leaves m_historyPages empty, so a later fetch starts
    // afresh.
    appendMessages(std::exchange(m_historyPages, {}), true);
    if (isFetchFinished && m_ownJoinLinePending) {
        addEnterOrExitMessage(currentMember(), true);
        m_ownJoinLinePending = false;
    }
    emit insertMessageNotify(QVector<TChatMessageModel>(m_lines.begin() + from, m_lines.end()));
}

void TChatLogicMgr::onRecvNewMsg(const QVector<TMessageInfo>& messages) {
    // A live message already known is the server's echo of the user's own.
    const QVector<TChatMessageModel> appended = appendMessages(messages, false);
    if (!appended.isEmpty())
        emit insertMessageNotify(appended);
}

// The user's own joining is left to onRecvHistoryMsg, which puts it in its place after the
// history.
void TChatLogicMgr::onMemberAdded(TMemberModelSharedPointer member) {
    if (!member || isCurrent(member))
        return;
    appendAndNotify([&] { addEnterOrExitMessage(member, true); });
}

void TChatLogicMgr::onMemberRemoved(TMemberModelSharedPointer member) {
    if (!member || isCurrent(member))
        return;
    appendAndNotify([&] { addEnterOrExitMessage(member, false); });
}

// Adds at most one line and sends no signal; callers announce it. While the member list is still
// loading nothing is added, so the people it brings in do not each produce a line.
void TChatLogicMgr::addEnterOrExitMessage(const TMemberModelSharedPointer& member, bool joined) {
    const ITMemberListService* members = memberList();
    if (!member || !members || !members->isInitFinished())
        return;
    const TMemberModelSharedPointer self = members->currentMember();
    // Without a current member this time is invalid, and the comparison below is then skipped
    // rather than hiding the line. The user's own line passes it, because a time is not earlier
    // than itself.
    const QDateTime selfJoined = self ? self->meetingAttributes().joinRoomTime() : QDateTime();
    const QDateTime memberJoined = member->meetingAttributes().joinRoomTime();
    HALLA_INFO << "current member join time:" << selfJoined << "valid:" << selfJoined.isValid()
               << "member join time:" << memberJoined;
    // Members already present when the user arrived get no joined line.
    if (joined && selfJoined.isValid() && memberJoined.isValid() && memberJoined < selfJoined)
        return;
    // From here on the tests apply to leaving as well as joining, unlike the time test above.
    if (member->id().startsWith(QLatin1String("i-rp-")))
        return;
    if (!roomConfig().showEnterExitMessages)
        return;
    const QString who = isCurrent(member) ? KivoWordings::m_I : member->name();
    const QString& pattern = joined ? KivoWordings::m_meeting_im_user_online_msg_p
                                    : KivoWordings::m_meeting_im_user_offline_msg_p;
    // A single arg() call does not scan the inserted text again, so a name that contains "%1"
    // appears as typed.
    addSystemLine(QString(pattern).arg(who));
}

// Takes the clock or one past the last ID, whichever is greater. With the last ID at 1000 and the
// clock still at 1000 the result is 1001; if the clock then falls back to 900 it is 1002, so local
// IDs always rise.
quint64 TChatLogicMgr::nextLocalLineId() {
    // The lists take a line once by its ID: two lines made in the same
    // millisecond (two typed back to back, two members joining) are both
    // listed.
    m_lastLocalLineId = std::max(localNowMs(), m_lastLocalLineId + 1);
    return m_lastLocalLineId;
}

// Only appends; the caller sends the signal. The local ID is not put into m_knownIds, which holds
// server IDs alone.
void TChatLogicMgr::addSystemLine(const QString& text) {
    TChatMessageModel line;
    line.role = kMemberRoleNone;
    line.messageType = 0;
    line.messageId = nextLocalLineId();
    line.context = text;
    line.textColor = kSystemTextColor;
    line.nickNameColor = kSystemNickNameColor;
    line.showTranslateButton = false;
    line.isSelfMessage = false;
    m_lines.append(line);
}

// Announces exactly what add appended, and nothing if it appended nothing, as when a join line is
// switched off. The add function runs before this returns, so callers may capture locals by
// reference; it must only append, or the range from the old size would be wrong.
void TChatLogicMgr::appendAndNotify(const std::function<void()>& add) {
    const int from = m_lines.size();
    add();
    if (m_lines.size() > from)
        emit insertMessageNotify(QVector<TChatMessageModel>(m_lines.begin() + from, m_lines.end()));
}

// Only a host or assistant host sees these lines, and not for a change to their own right. A user
// who is no longer in the member list has no name to show, so no line is made.
void TChatLogicMgr::onChatEnabledChanged(const QString& userId, bool enable, bool isSelf) {
    if (isSelf)
        return;
    const TMemberModelSharedPointer self = currentMember();
    if (!self || (self->role() != kMemberRoleHost && self->role() != kMemberRoleAssistantHost))
        return;
    const ITMemberListService* members = memberList();
    const TMemberModelSharedPointer member =
        members ? members->getMemberWithUserID(userId) : nullptr;
    if (!member)
        return;
    appendAndNotify([&] {
        addSystemLine(member->name() + (enable ? KivoWordings::m_member_has_been_remove_banned
                                               : KivoWordings::m_member_has_been_banned));
    });
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
