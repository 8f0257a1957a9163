/*
 * Creates the room's two pages on first request and remembers them in guarded pointers, so a page
 * destroyed by its window is simply made anew on the next getView. The video page has two handles,
 * a guarded widget and a raw interface pointer, and the raw one may be used only after the widget
 * was found alive. A new video page is given the current layout mode, and gets it again when the
 * room mode becomes video. The room mode subscription is made only after the room was entered
 * without error.
 */
#include "managers/in_room/ui/content_frame/t_room_content_frame_ui_mgr.h"

#include <QCoreApplication>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"
#include "interfaces/managers/it_room_layout_mgr.h"
#include "interfaces/widgets/it_pure_video_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const QString kLayoutMgrId = QStringLiteral("sorvl.ITRoomLayoutMgr");
const QString kRoomStatusServiceId = QStringLiteral("Sorvel.ITRoomStatusService");

// Makes the pointer type known to Qt's meta-type system, where it can be found by name. The
// startup macro below runs it when the QCoreApplication is constructed.
void registerType() {
    qRegisterMetaType<TRoomContentFrameUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TRoomContentFrameUIMgr::TRoomContentFrameUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    if (TApplicationContext* meeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting)) {
        connect(meeting, &TApplicationContext::moduleAddInterfacesFinished, this, [this] {
            context_helper::tconnect(
                TContextEngine::kContextTypeInMeeting, kLayoutMgrId,
                SIGNAL(layoutModeChanged(const KivoGateway::Room::LayoutMode&)), this,
                SLOT(setLayoutMode(const KivoGateway::Room::LayoutMode&)), Qt::UniqueConnection);
        });
    }
    // The handler keeps a raw `this`, so it must not be called once the manager is gone.
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TRoomContentFrameUIMgr::~TRoomContentFrameUIMgr() = default;

void TRoomContentFrameUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    // A failed entry leaves the room mode signal unconnected; a later successful one still
    // connects it.
    if (event->errorCode() != 0)
        return;
    // Each successful entry comes through here again. The unique connection keeps
    // onRoomModeChanged from running several times per signal.
    context_helper::tconnect(TContextEngine::kContextTypeServices, kRoomStatusServiceId,
                             SIGNAL(roomModeChanged(ITRoomStatusService::RoomMode, bool)), this,
                             SLOT(onRoomModeChanged(ITRoomStatusService::RoomMode, bool)),
                             Qt::UniqueConnection);
}

// Any type other than the video one gets the sharing page. The result can be null when the
// provider of the page is absent; nothing is remembered then, so the next call tries again.
QWidget* TRoomContentFrameUIMgr::getView(RoomContentFrameType type) {
    if (type == kRoomContentFrameVideo) {
        if (m_pureVideoWidget.isNull()) {
            m_pureVideoPage = installed_neighbours::current()->createPureVideoPage(nullptr);
            m_pureVideoWidget = m_pureVideoPage != nullptr ? m_pureVideoPage->asWidget() : nullptr;
            if (m_pureVideoWidget.isNull()) {
                // Clears the raw pointer along with the empty widget, so that no later call finds
                // a page without its widget.
                m_pureVideoPage = nullptr;
                HALLA_WARNING << "no pure video page: its component is absent";
                return nullptr;
            }
            // setLayoutMode drops modes that arrive while there is no page, so a fresh page has to
            // fetch the current one itself.
            applyCurrentLayoutMode();
        }
        return m_pureVideoWidget;
    }
    if (m_sharingPage.isNull()) {
        if (auto* sharing = context_helper::inMeetingInstance<ITNormalSharingUIMgr>())
            m_sharingPage = sharing->createView();
    }
    return m_sharingPage;
}

void TRoomContentFrameUIMgr::applyCurrentLayoutMode() {
    if (m_pureVideoWidget.isNull())
        return;
    // Without a layout manager the page keeps the mode it has.
    if (auto* layout = context_helper::inMeetingInstance<ITRoomLayoutMgr>())
        m_pureVideoPage->setLayoutMode(layout->currentLayoutMode());
}

void TRoomContentFrameUIMgr::setLayoutMode(const KivoGateway::Room::LayoutMode& mode) {
    if (!m_pureVideoWidget.isNull())
        m_pureVideoPage->setLayoutMode(mode);
}

// Modes other than video leave the page untouched, and who caused the change makes no difference.
void TRoomContentFrameUIMgr::onRoomModeChanged(ITRoomStatusService::RoomMode mode, bool) {
    if (mode == ITRoomStatusService::kRoomModeVideo)
        applyCurrentLayoutMode();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
