#include "managers/in_room/ui/normal_sharing/t_share_screen_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"
#include "ui/in_room/normal_sharing/t_zoom_ability_impl.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TShareScreenUIMgr*>();
}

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
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TShareScreenUIMgr::TShareScreenUIMgr() : TShareScreenUIMgr(nullptr) {}

TShareScreenUIMgr::~TShareScreenUIMgr() = default;

QWidget* TShareScreenUIMgr::createView() {
    if (!m_zoomPage.isNull())
        return m_zoomPage;
    const SharingZoomPages pages = makeSharingZoomPages(
        screenSource(), roomWatermarkSwitch(), KivoWordings::m_waiting_to_share_screen_p);
    connect(pages.zoom, &ui::TScreenShareZoomAbilityPage::scaleValueChanged, this,
            &TShareScreenUIMgr::viewScaleFactorChanged);
    pages.video->setDeleteOnClose(true);
    m_videoPage = pages.video;
    m_zoomPage = pages.zoom;
    pages.zoom->zoomAbilityImpl()->manualSetScale(1.0);
    return pages.zoom;
}

QWidget* TShareScreenUIMgr::getView() const {
    return m_zoomPage.data();
}

void TShareScreenUIMgr::setWatermark(const QString& text) {
    if (!m_zoomPage.isNull() && m_zoomPage->watermark() != nullptr)
        m_zoomPage->watermark()->setText(text, true);
}

void TShareScreenUIMgr::setScaleFactor(double factor) {
    if (!m_zoomPage.isNull())
        m_zoomPage->zoomAbilityImpl()->manualSetScale(factor);
}

double TShareScreenUIMgr::scaleFactor() const {
    return m_zoomPage.isNull() ? 1.0 : m_zoomPage->scaleFactor();
}

void TShareScreenUIMgr::enableVideoRender(bool on) {
    if (m_zoomPage.isNull())
        return;
    if (ui::TSharingVideoPage* page = m_zoomPage->getVideoWindow())
        page->videoPlayer()->enableVideoRender(on);
}

void TShareScreenUIMgr::update() {
    if (m_zoomPage.isNull() ||
        !attachSharingZoomSource(m_zoomPage, screenSource(), KivoWordings::m_waiting_to_share_screen_p))
        return;
    // The sharer sees the background, not a picture of the own screen.
    if (sharedByCurrentMember() && !m_videoPage.isNull())
        m_videoPage->videoPlayer()->enableVideoRender(false);
}

void TShareScreenUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
