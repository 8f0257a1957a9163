/*
 * Shows the chat logic's lines in the docked list and starts its page as late as it can. The page
 * is asked for once, when the view exists and there is at least one line, and the host then waits
 * for the view to show. Changes arrive through the slots and go to m_feed; at the load end the
 * logic's whole list is inserted through the same slot as new lines.
 */
#include "managers/in_room/ui/chat_frame/t_chat_frame_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "interfaces/managers/it_chat_logic_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "managers/in_room/ui/chat_frame/chat_page_callbacks.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr char kTag[] = "ChatFrame";
constexpr int kWebviewId = 2;

void registerType() {
    qRegisterMetaType<TChatFrameUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatFrameUIMgr::TChatFrameUIMgr(QObject* parent)
    : QObject(parent),
      m_capture(new TInRoomEventCapture(this)),
      m_host(new TPluginPageHost(kTag,
                                 QUrl(plugin_bridge::chatPageUrl(QStringLiteral("messageBox"),
                                                                 kWebviewId)),
                                 this)),
      m_feed(kTag, m_host, false),
      m_clearance(m_host) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TChatFrameUIMgr::~TChatFrameUIMgr() = default;

QWidget* TChatFrameUIMgr::getView() {
    return createView();
}

// The load end is connected before a load can be asked for, so it cannot be missed. The last step
// covers lines that arrived before the view was made.
TeachingToolView* TChatFrameUIMgr::createView() {
    if (TeachingToolView* view = m_host->view())
        return view;
    TeachingToolView* view = m_host->createView(this);
    view->setObjectName(QStringLiteral("chat_message_list"));
    view->hide();
    view->setMovable(false);
    view->setmouseTransparent(true);
    view->setFixedSize(kWidth, kHeight);
    connect(m_host, &TPluginPageHost::loadEnd, this, &TChatFrameUIMgr::onLoadEnd,
            Qt::UniqueConnection);
    loadIfTheLogicHasLines();
    return view;
}

void TChatFrameUIMgr::loadIfTheLogicHasLines() {
    auto* logic = context_helper::inMeetingInstance<ITChatLogicMgr>();
    if (logic != nullptr && !logic->getMessageModels().isEmpty())
        loadForLines();
}

// The flag is set only once a view exists. A line that comes earlier leaves it false, and
// createView asks again.
void TChatFrameUIMgr::loadForLines() {
    if (m_pageWanted || m_host->view() == nullptr)
        return;
    m_pageWanted = true;
    m_host->loadWhenShown();
}

// After a successful entry the logic may already hold lines that no notice will announce, so it is
// asked directly.
void TChatFrameUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    chat_page_callbacks::connectMessageFeed(this);
    loadIfTheLogicHasLines();
    followExportVisibility();
}

// With no controller the view keeps its visibility. Showing it here can start the page, if a line
// has already asked for it.
void TChatFrameUIMgr::followExportVisibility() {
    auto* controller =
        context_helper::exportImplInstance<ITExportCustomizedBottomToolbarController>();
    if (controller != nullptr && m_host->view() != nullptr)
        m_host->view()->setVisible(controller->getMessageBoxVisible());
}

void TChatFrameUIMgr::onLoadEnd() {
    HALLA_LINE(kTag, "cef view load ended");
    followExportVisibility();
    m_clearance.start();
    // Brings the page the lines held by the logic. The load request inside the slot returns at
    // once, as the page is already wanted.
    if (auto* logic = context_helper::inMeetingInstance<ITChatLogicMgr>())
        onInsertMessageNotify(logic->getMessageModels());
}

void TChatFrameUIMgr::onWebViewCallback(const QString& webJson) {
    int type = 0;
    QVariant data;
    if (!chat_page_callbacks::read(kTag, *m_host, webJson, &type, &data))
        return;
    // Translation is the one request this page's callbacks are followed for; other codes do
    // nothing.
    if (type == 1103)
        chat_page_callbacks::translate(data);
}

// An empty batch does not start the page, but a single line is enough.
void TChatFrameUIMgr::onInsertMessageNotify(const QVector<TChatMessageModel>& models) {
    if (!models.isEmpty())
        loadForLines();
    m_feed.insert(models);
}

void TChatFrameUIMgr::onUpdateMessageNotify(const QVector<TChatMessageModel>& models) {
    m_feed.update(models);
}

void TChatFrameUIMgr::onDeleteMessageNotify(const QVector<QString>& ids) {
    m_feed.remove(ids);
}

// The numeric ids are turned into texts, so both forms of withdrawal end in the same removal.
void TChatFrameUIMgr::onDeleteMessageIds(QVector<quint64> ids) {
    m_feed.remove(chat_page_callbacks::idTexts(ids));
}

// The notice shows for any failure, but the line is sent to the page again only with a nonzero
// error.
void TChatFrameUIMgr::onTranslateFailed(const TChatMessageModel& model, int error) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(KivoWordings::m_translate_failed, true);
    if (error != 0)
        onUpdateMessageNotify({model});
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
