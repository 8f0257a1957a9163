/*
 * Runs the chat as a window of its own, with message list and input in one page. The view is made
 * once, hidden, and its page loads at the first show; the load end then sets the title, inserts
 * the logic's lines and applies the chat rights. Opening through showView hides the docked send
 * box and list, and each way of closing goes through onHidePopupChat, whose signal lets the send
 * box manager bring them back. Sent texts wait in m_sent until they return as own lines or are
 * refused.
 */
#include "managers/in_room/ui/chat_frame/t_chat_popup_ui_mgr.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_chat_bottom_ui_mgr.h"
#include "interfaces/managers/it_chat_frame_ui_mgr.h"
#include "interfaces/managers/it_chat_logic_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/chat_frame/chat_page_callbacks.h"
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr char kTag[] = "ChatPopup";
constexpr int kWebviewId = 3;

void registerType() {
    qRegisterMetaType<TChatPopupUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatPopupUIMgr::TChatPopupUIMgr(QObject* parent)
    : QObject(parent),
      m_capture(new TInRoomEventCapture(this)),
      m_host(new TPluginPageHost(kTag,
                                 QUrl(plugin_bridge::chatPageUrl(QStringLiteral("chatBox"),
                                                                 kWebviewId)),
                                 this)),
      m_feed(kTag, m_host, true) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

// Without a view no tooltip window was ever added, so there is nothing to remove. The host is a
// child object and still alive while this body runs.
TChatPopupUIMgr::~TChatPopupUIMgr() {
    if (m_host->view() == nullptr)
        return;
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->removeWindow(ITTooltipUIMgr::kWindowChat);
}

QWidget* TChatPopupUIMgr::getView() {
    return createView();
}

// Only the first call builds the window, so it is added to the tooltips once, which the destructor
// undoes.
TeachingToolView* TChatPopupUIMgr::createView() {
    if (TeachingToolView* view = m_host->view())
        return view;
    TeachingToolView* view = m_host->createView(this);
    view->setObjectName(QStringLiteral("chat_popup_window"));
    // What the task bar and the window switcher show for it.
    view->setWindowTitle(KivoWordings::m_chat);
    view->setWindowIcon(QIcon(QStringLiteral(":/_sorvel_base_internal/icon/desktop")));
    // Set while the view is still hidden, because Qt hides a visible widget when its flags change.
    // The frame is left out as the page draws its own title bar.
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    view->setFixedSize(kWidth, kHeight);
    // The page's frame is rounded as much.
    kivo_rounding::roundWhileUnblended(view, 6);
    view->hide();
    // A refused line's notice shows over the window it was typed in.
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->addWindow(QPointer<QWidget>(view), ITTooltipUIMgr::kWindowChat);
    connect(m_host, &TPluginPageHost::loadEnd, this, &TChatPopupUIMgr::onLoadEnd,
            Qt::UniqueConnection);
    // Comes after the load end is connected. Merely asking for the view, as the send box does to
    // place it, starts no browser; showing it does.
    m_host->loadWhenShown();
    return view;
}

// Only a successful entry connects the notices for lines, refusals and rights.
void TChatPopupUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    chat_page_callbacks::connectMessageFeed(this);
    chat_page_callbacks::connectRefusals(this);
    chat_send_controls::connectStatusSources(this);
    HALLA_LINE(kTag, "popup enter room");
}

void TChatPopupUIMgr::onLoadEnd() {
    // The page's own title bar names the window as its title does.
    m_host->run(plugin_bridge::textScript(QStringLiteral("/setTitle"), KivoWordings::m_chat));
    if (auto* logic = context_helper::inMeetingInstance<ITChatLogicMgr>()) {
        // One copy of the list serves both the logged count and the insertion.
        const QVector<TChatMessageModel> lines = logic->getMessageModels();
        HALLA_LINE(kTag, "popup %d", lines.size());
        onInsertMessageNotify(lines);
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        // Rights that changed before the load never reached the page, as run() drops scripts until
        // then. If the members are still being read, onMemberServiceInitFinished applies the
        // rights later.
        if (members != nullptr && members->isInitFinished())
            onUpdateAllowControlChat();
    }
    HALLA_LINE(kTag, "cef view end");
}

// Code 1000 sends a text, 1102 closes the window, 1103 asks for a translation and 1105 opens the
// options menu. Refused callbacks and other codes do nothing.
void TChatPopupUIMgr::onWebViewCallback(const QString& webJson) {
    int type = 0;
    QVariant data;
    if (!chat_page_callbacks::read(kTag, *m_host, webJson, &type, &data))
        return;
    switch (type) {
        case 1000:
            chat_page_callbacks::sendText(data, &m_sent);
            break;
        case 1102:
            onHidePopupChat();
            break;
        case 1103:
            chat_page_callbacks::translate(data);
            break;
        case 1105:
            popupChat();
            break;
        default:
            break;
    }
}

// Makes the window if needed, then hides the docked send box and list. Their getView calls can
// create those views too, which then stay hidden.
void TChatPopupUIMgr::showView() {
    createView()->show();
    if (auto* bottom = context_helper::inMeetingInstance<ITChatBottomUIMgr>()) {
        if (QWidget* view = bottom->getView())
            view->hide();
    }
    if (auto* frame = context_helper::inMeetingInstance<ITChatFrameUIMgr>()) {
        if (QWidget* view = frame->getView())
            view->hide();
    }
}

// Takes the same way as the page's close button and the menu, so that popupChatClosed is sent and
// the send box returns.
void TChatPopupUIMgr::hideView() {
    onHidePopupChat();
}

// Asks the host and not getView, so that a mere question does not create the window.
bool TChatPopupUIMgr::viewShown() const {
    const TeachingToolView* view = m_host->view();
    return view != nullptr && view->isVisible();
}

// The signal goes out even if there is no view to hide. The send box manager shows its box again
// on it, and the list unless that was folded.
void TChatPopupUIMgr::onHidePopupChat() {
    if (TeachingToolView* view = m_host->view())
        view->hide();
    emit popupChatClosed();
}

// Also called at the load end with the whole list, so own lines found there are struck off the
// waiting ones as well.
void TChatPopupUIMgr::onInsertMessageNotify(const QVector<TChatMessageModel>& models) {
    m_feed.insert(models);
    m_sent.taken(models);
}

// The docked send box is told of the same refusals; only a text sent from this window is put back
// into its input.
void TChatPopupUIMgr::onSendTextRefused(const QString& text) {
    if (m_sent.refused(text))
        chat_page_callbacks::giveBack(*m_host, text);
}

// Also used by onTranslateFailed to send a single line to the page again.
void TChatPopupUIMgr::onUpdateMessageNotify(const QVector<TChatMessageModel>& models) {
    m_feed.update(models);
}

void TChatPopupUIMgr::onDeleteMessageNotify(const QVector<QString>& ids) {
    m_feed.remove(ids);
}

// Turns the numeric ids into the texts that the feed removes by.
void TChatPopupUIMgr::onDeleteMessageIds(QVector<quint64> ids) {
    m_feed.remove(chat_page_callbacks::idTexts(ids));
}

// Only the line is handled here, and only for a nonzero error; the docked list's manager shows the
// notice, so it does not appear twice.
void TChatPopupUIMgr::onTranslateFailed(const TChatMessageModel& model, int error) {
    if (error != 0)
        onUpdateMessageNotify({model});
}

// Before the page has loaded run() drops these scripts, and onLoadEnd asks for the rights anew.
void TChatPopupUIMgr::updateChatSendBoxStatus(bool noRight, bool banned) {
    for (const QString& script : chat_send_controls::statusScripts(noRight, banned))
        m_host->run(script);
}

void TChatPopupUIMgr::onUpdateAllowControlChat() {
    chat_send_controls::refreshStatus(
        [this](bool noRight, bool banned) { updateChatSendBoxStatus(noRight, banned); });
}

// Passes the change on with a callback, which applies the resulting rights to the page.
void TChatPopupUIMgr::onChatEnabledChanged(const QString&, bool enable, bool isSelf) {
    chat_send_controls::ownPermissionChanged(enable, isSelf, [this](bool noRight, bool banned) {
        updateChatSendBoxStatus(noRight, banned);
    });
}

// After a failed read the input keeps its present state.
void TChatPopupUIMgr::onMemberServiceInitFinished(bool successd, bool) {
    if (successd)
        onUpdateAllowControlChat();
}

// The menu is anchored kMenuAnchorFromBottom above the window's lower edge, or at 0 without a
// view. Its window entry calls onHidePopupChat by name, so that text must match the slot.
void TChatPopupUIMgr::popupChat() {
    TeachingToolView* view = m_host->view();
    chat_send_controls::popUpOptionsMenu(
        this, KivoWordings::m_live_im_window_restore_p.arg(KivoWordings::m_chat),
        SLOT(onHidePopupChat()), view,
        QPoint(0, view ? view->height() - kMenuAnchorFromBottom : 0));
}

void TChatPopupUIMgr::onChatControl() {
    chat_send_controls::switchRoomChat();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
