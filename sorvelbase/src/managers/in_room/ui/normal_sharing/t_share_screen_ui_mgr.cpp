/*
 * Serves the sharing area's screen-share page by passing calls to one page holder, m_page, and
 * scale changes back out as viewScaleFactorChanged. The source and the own-share flag are read
 * from the screen-share manager on createView and update and are not cached here. After a change
 * of source or sharer, update must therefore run again for the page to follow.
 */
#include "managers/in_room/ui/normal_sharing/t_share_screen_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TShareScreenUIMgr*>();
}

// A null source is a normal result without a screen-share manager; the holder builds and updates
// its page with it and leaves the waiting text unset.
QSharedPointer<KivoVideoSourceModel> screenSource() {
    auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return screen == nullptr ? QSharedPointer<KivoVideoSourceModel>() : screen->videoSource();
}

bool sharedByCurrentMember() {
    auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return screen != nullptr && createdByCurrentMember(screen->getShareModel());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TShareScreenUIMgr::TShareScreenUIMgr(QObject* parent)
    : QObject(parent),
      m_page(&KivoWordings::m_waiting_to_share_screen_p, true),
      m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TShareScreenUIMgr::TShareScreenUIMgr() : TShareScreenUIMgr(nullptr) {}

TShareScreenUIMgr::~TShareScreenUIMgr() = default;

QWidget* TShareScreenUIMgr::createView() {
    // Passing this as the connection's context makes Qt drop the lambda when the manager dies,
    // since the page may live on in its widget tree.
    return m_page.create(screenSource(), roomWatermarkSwitch(), this,
                         [this](double factor) { emit viewScaleFactorChanged(factor); });
}

QWidget* TShareScreenUIMgr::getView() const {
    return m_page.zoomPage();
}

void TShareScreenUIMgr::setWatermark(const QString& text) {
    m_page.setWatermark(text);
}

void TShareScreenUIMgr::setScaleFactor(double factor) {
    m_page.setScaleFactor(factor);
}

double TShareScreenUIMgr::scaleFactor() const {
    return m_page.scaleFactor();
}

void TShareScreenUIMgr::enableVideoRender(bool on) {
    m_page.enableVideoRender(on);
}

void TShareScreenUIMgr::update() {
    if (m_page.zoomPage() != nullptr)
        m_page.update(screenSource(), sharedByCurrentMember());
}

void TShareScreenUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
