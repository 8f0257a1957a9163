/*
 * Runs the send box in two stages: a native face over a hidden or unloaded page, then the page
 * alone. Arrow, new-line mark and chat rights go to whichever of the two exists, and the arrow and
 * mark are also kept in fields so that onLoadEnd can replay them to the page. After the load,
 * handOverToPage waits until the face holds no text, and replaceFace then drops it. Texts sent
 * from either stage go through the same m_sent, so a refused line finds its way back even if the
 * stage changed meanwhile.
 */
#include "managers/in_room/ui/chat_frame/t_chat_bottom_ui_mgr.h"

#include <QCoreApplication>

#include <algorithm>

#include "common/context/context_helper.h"
#include "common/input/typing_pause.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "interfaces/managers/it_chat_frame_ui_mgr.h"
#include "interfaces/managers/it_chat_popup_ui_mgr.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "managers/in_room/ui/chat_frame/chat_page_callbacks.h"
#include "managers/in_room/ui/chat_frame/chat_send_controls.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr char kTag[] = "ChatBottom";
constexpr int kWebviewId = 1;

void registerType() {
    qRegisterMetaType<TChatBottomUIMgr*>();
}

// Null without a chat frame manager. Asking can also make the list's view, as
// TChatFrameUIMgr::getView creates it on the first call.
QWidget* messageListView() {
    auto* frame = context_helper::inMeetingInstance<ITChatFrameUIMgr>();
    return frame ? frame->getView() : nullptr;
}

}  // namespace

// Runs when the application object is made, so the pointer type is registered from then on.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatBottomUIMgr::TChatBottomUIMgr(QObject* parent)
    : QObject(parent),
      m_capture(new TInRoomEventCapture(this)),
      m_host(new TPluginPageHost(kTag,
                                 QUrl(plugin_bridge::chatPageUrl(QStringLiteral("sendBox"),
                                                                 kWebviewId)),
                                 this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TChatBottomUIMgr::~TChatBottomUIMgr() = default;

QWidget* TChatBottomUIMgr::getView() {
    return createView();
}

// The early return keeps the set-up below to one run. No load starts here: the face's wanted
// signal asks for it.
TeachingToolView* TChatBottomUIMgr::createView() {
    if (TeachingToolView* view = m_host->view())
        return view;
    TeachingToolView* view = m_host->createView(this);
    view->setObjectName(QStringLiteral("chat_send_box"));
    view->hide();
    view->setMovable(false);
    view->setFixedHeight(kHeight);
    view->setMaximumWidth(kWidth);
    view->resize(kWidth, kHeight);
    connect(m_host, &TPluginPageHost::loadEnd, this, &TChatBottomUIMgr::onLoadEnd,
            Qt::UniqueConnection);
    // Must come before the minimum width, which is measured on the face.
    createFace(view);
    // The page lays its row out as the face does: the least width the face
    // needs for the usual hint holds for the page too.
    view->setMinimumWidth(
        qMin(kWidth, m_face->leastWidthShowing(KivoWordings::m_send_message_placeholder)));
    return view;
}

// The arrow and the mark may have changed before the view was made, so the new face starts from
// the fields and not from defaults.
void TChatBottomUIMgr::createFace(TeachingToolView* view) {
    m_face = new ChatSendBoxFace(view);
    m_face->setArrowUp(m_arrowUp);
    m_face->setNewFlagShown(m_newFlag);
    connect(m_face, &ChatSendBoxFace::wanted, m_host, &TPluginPageHost::loadClearOfPopUps);
    connect(m_face, &ChatSendBoxFace::textSent, this,
            [this](const QString& text) { chat_page_callbacks::sendText(text, &m_sent); });
    // The face reports only a click, so the wanted position is the opposite of the current one;
    // the page sends the position itself.
    connect(m_face, &ChatSendBoxFace::arrowClicked, this,
            [this] { onArrowRequested(!m_arrowUp); });
    connect(m_face, &ChatSendBoxFace::menuClicked, this, &TChatBottomUIMgr::popupChat);
    // The face only: the page's scripts would be logged with nothing to run.
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (members != nullptr && members->isInitFinished())
        chat_send_controls::refreshStatus(
            [this](bool noRight, bool banned) { showStatusOnFace(noRight, banned); });
    m_face->show();
}

// Reached from the load end, from the face when its draft empties, and from itself after a pause.
// The unique connection keeps repeated calls during one draft from adding up.
void TChatBottomUIMgr::handOverToPage() {
    if (m_face.isNull())
        return;
    // A draft stays where it is being typed, and so does a refused line on
    // its way back; the page takes over once the face holds nothing, and the
    // keys paused: keys typed while the focus moves would reach neither.
    if (m_face->holdsLines()) {
        connect(m_face, &ChatSendBoxFace::draftEmptied, this, &TChatBottomUIMgr::handOverToPage,
                Qt::UniqueConnection);
        return;
    }
    // Typing may have begun again during the wait, so the face is tested once more; if it holds
    // text, the wait for an empty draft starts over.
    typing_pause::whenPaused(this, [this] {
        if (!m_face.isNull() && m_face->holdsLines())
            handOverToPage();
        else
            replaceFace();
    });
}

void TChatBottomUIMgr::replaceFace() {
    if (m_face.isNull())
        return;
    // Read before the face is hidden, because a hidden widget loses the focus.
    const bool typing = m_face->inputHasFocus();
    ChatSendBoxFace* face = m_face;
    // Cleared before the rights are refreshed: updateChatSendBoxStatus tests this pointer to
    // decide what the page gets, and would otherwise still treat the page as covered.
    m_face = nullptr;
    face->hide();
    face->deleteLater();
    refreshStatusOnceMembersAreRead();
    if (typing) {
        // The focus moves in two steps, first to the view as a widget and then to the input
        // element inside the page.
        m_host->view()->setFocus();
        m_host->run(QStringLiteral("document.getElementById('input').focus()"));
    }
}

// A failed entry connects nothing. The unique connections made here keep a second entry from
// delivering a notice twice.
void TChatBottomUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    const auto meeting = TContextEngine::kContextTypeInMeeting;
    context_helper::tconnect(meeting, QStringLiteral("Sorvel.ITChatLogicMgr"),
                             SIGNAL(insertMessageNotify(QVector<TChatMessageModel>)), this,
                             SLOT(onInsertMessageNotify(QVector<TChatMessageModel>)),
                             Qt::UniqueConnection);
    chat_page_callbacks::connectRefusals(this);
    chat_send_controls::connectStatusSources(this);
    context_helper::tconnect(meeting, QStringLiteral("Sorvel.ITChatPopupUIMgr"),
                             SIGNAL(popupChatClosed()), this, SLOT(onPopupChatClosed()),
                             Qt::UniqueConnection);
    followExportVisibility();
}

// Without a controller the visibility stays as it is, and without a view none is made just for
// this.
void TChatBottomUIMgr::followExportVisibility() {
    auto* controller =
        context_helper::exportImplInstance<ITExportCustomizedBottomToolbarController>();
    if (controller != nullptr && m_host->view() != nullptr)
        m_host->view()->setVisible(controller->getMessageBoxVisible());
}

void TChatBottomUIMgr::onLoadEnd() {
    HALLA_LINE(kTag, "cef view loadEnd");
    // What the face showed, which is the first load's mark and arrow when
    // nobody touched it.
    setShowNewFlag(m_newFlag);
    setArrowIsUp(m_arrowUp);
    // Under the face the page gets its rights once it takes over.
    if (m_face.isNull())
        refreshStatusOnceMembersAreRead();
    // The host application's choice is applied before the face gives way, whether or not a draft
    // delays the handover.
    followExportVisibility();
    handOverToPage();
}

void TChatBottomUIMgr::runLogged(const QString& script) {
    HALLA_LINE(kTag, "%s", plugin_bridge::loggable(script).constData());
    m_host->run(script);
}

// Callbacks that read() refuses end here. Code 1000 sends a text, 1104 carries the wanted arrow
// position and 1105 opens the options menu; other codes are ignored.
void TChatBottomUIMgr::onWebViewCallback(const QString& webJson) {
    int type = 0;
    QVariant data;
    if (!chat_page_callbacks::read(kTag, *m_host, webJson, &type, &data))
        return;
    switch (type) {
        case 1000:
            chat_page_callbacks::sendText(data, &m_sent);
            break;
        case 1104: {
            // Only a real boolean true counts as up. A missing is_up or the number 1 gives false,
            // which turns the arrow down and shows the list.
            const QVariant up = data.toMap().value(QStringLiteral("is_up"));
            onArrowRequested(up.userType() == QMetaType::Bool && up.toBool());
            break;
        }
        case 1105:
            popupChat();
            break;
        default:
            break;
    }
}

// Arrow up means the list is folded away. Turning it down also clears the mark, since the marked
// lines are then in view.
void TChatBottomUIMgr::onArrowRequested(bool isUp) {
    setArrowIsUp(isUp);
    if (!m_arrowUp)
        setShowNewFlag(false);
    if (QWidget* list = messageListView())
        list->setVisible(!isUp);
}

// The field is set even when the page cannot run the script yet; run() then does nothing and
// onLoadEnd sends the kept value again.
void TChatBottomUIMgr::setArrowIsUp(bool up) {
    m_arrowUp = up;
    if (m_face)
        m_face->setArrowUp(up);
    QVariantMap payload;
    payload.insert(QStringLiteral("is_up"), up);
    runLogged(plugin_bridge::textScript(QStringLiteral("/SetSendIMArrow"),
                                        QString::fromUtf8(plugin_bridge::compactJson(payload))));
}

// Kept in the field for the same replay as the arrow.
void TChatBottomUIMgr::setShowNewFlag(bool show) {
    m_newFlag = show;
    if (m_face)
        m_face->setNewFlagShown(show);
    QVariantMap payload;
    payload.insert(QStringLiteral("is_show"), show);
    runLogged(plugin_bridge::textScript(QStringLiteral("/SetSendIMNewStauts"),
                                        QString::fromUtf8(plugin_bridge::compactJson(payload))));
}

// Own lines leave the waiting list first, whether or not they count as new. A batch of 20 history
// lines, all marked earlier, leaves the mark alone; one line among them that is not earlier sets
// it if the list is folded and clears it if the list is open.
void TChatBottomUIMgr::onInsertMessageNotify(const QVector<TChatMessageModel>& models) {
    m_sent.taken(models);
    const bool arrived = std::any_of(models.begin(), models.end(),
                                     [](const TChatMessageModel& line) { return !line.earlier; });
    if (arrived && messageListView() != nullptr)
        setShowNewFlag(m_arrowUp);
}

// The pop-up window gets refusals too, so a text that is not waiting here is left to the box that
// sent it.
void TChatBottomUIMgr::onSendTextRefused(const QString& text) {
    if (!m_sent.refused(text))
        return;
    // The face takes the line as long as it exists, even if the page beneath has loaded;
    // handOverToPage then waits for that line as for a draft.
    if (m_face)
        m_face->giveBack(text);
    else
        chat_page_callbacks::giveBack(*m_host, text);
}

// Either reason alone closes the input; the mask tells the face which reasons apply.
void TChatBottomUIMgr::showStatusOnFace(bool noRight, bool banned) {
    if (m_face)
        m_face->setInputState(!(noRight || banned),
                              chat_send_controls::statusMask(noRight, banned));
}

void TChatBottomUIMgr::updateChatSendBoxStatus(bool noRight, bool banned) {
    showStatusOnFace(noRight, banned);
    // The face's ground lets the page under it show through: the page's
    // placeholder would be drawn under the text typed on the face. The page
    // gets it when it takes over.
    const QStringList scripts = chat_send_controls::statusScripts(noRight, banned, m_face.isNull());
    for (const QString& script : scripts)
        HALLA_LINE(kTag, "%s", plugin_bridge::loggable(script).constData());
    for (const QString& script : scripts)
        m_host->run(script);
}

// Does nothing while the member list is still being read; onMemberServiceInitFinished applies the
// rights after a successful read.
void TChatBottomUIMgr::refreshStatusOnceMembersAreRead() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (members != nullptr && members->isInitFinished())
        onUpdateAllowControlChat();
}

void TChatBottomUIMgr::onUpdateAllowControlChat() {
    chat_send_controls::refreshStatus(
        [this](bool noRight, bool banned) { updateChatSendBoxStatus(noRight, banned); });
}

void TChatBottomUIMgr::onChatEnabledChanged(const QString&, bool enable, bool isSelf) {
    chat_send_controls::ownPermissionChanged(enable, isSelf, [this](bool noRight, bool banned) {
        updateChatSendBoxStatus(noRight, banned);
    });
}

void TChatBottomUIMgr::onMemberServiceInitFinished(bool successd, bool) {
    if (successd)
        onUpdateAllowControlChat();
}

// The slot is passed by its name as text, so renaming onPopupChat without changing it here still
// compiles but breaks the menu entry.
void TChatBottomUIMgr::popupChat() {
    chat_send_controls::popUpOptionsMenu(
        this, KivoWordings::m_live_im_window_pop_p.arg(KivoWordings::m_chat), SLOT(onPopupChat()),
        m_host->view(), QPoint(0, 0));
}

void TChatBottomUIMgr::onChatControl() {
    chat_send_controls::switchRoomChat();
}

// Getting the pop-up's view makes it if needed, and its first show starts its page. The docked box
// and list then hide, so the chat is not shown twice.
void TChatBottomUIMgr::onPopupChat() {
    auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>();
    if (windows == nullptr)
        return;
    QWidget* main = windows->getMainWindow(ITMainWindowUIMgr::kMainWindowPrimary);
    auto* popup = context_helper::inMeetingInstance<ITChatPopupUIMgr>();
    QWidget* popupView = popup ? popup->getView() : nullptr;
    if (main != nullptr && popupView != nullptr) {
        const QRect frame = main->geometry();
        // The last pixel row inside the window. With top 100 and height 800 it is 899; a pop-up
        // 400 high then goes to 899 - 400 - 80 = 419.
        const int bottom = frame.top() + frame.height() - 1;
        popupView->move(frame.left() + kPopupLeft, bottom - popupView->height() - kPopupBottom);
        popupView->show();
    }
    if (TeachingToolView* view = m_host->view())
        view->hide();
    if (QWidget* list = messageListView())
        list->hide();
}

// The send box comes back in any case, the list only if the user had not folded it away before the
// pop-up opened.
void TChatBottomUIMgr::onPopupChatClosed() {
    if (TeachingToolView* view = m_host->view())
        view->show();
    if (!m_arrowUp) {
        if (QWidget* list = messageListView())
            list->show();
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
