#include "managers/in_room/ui/normal_sharing/t_auxiliary_camera_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_auxiliary_camera_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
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
    qRegisterMetaType<TAuxiliaryCameraUIMgr*>();
}

QSharedPointer<KivoVideoSourceModel> cameraSource() {
    auto* camera = context_helper::inMeetingInstance<ITAuxiliaryCameraMgr>();
    return camera == nullptr ? QSharedPointer<KivoVideoSourceModel>() : camera->videoSource();
}

// Whatever its kind: a member who shares something else sees no camera either.
bool currentShareIsOwn() {
    auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
    return shares != nullptr && createdByCurrentMember(shares->currentShareModel());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TAuxiliaryCameraUIMgr::TAuxiliaryCameraUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TAuxiliaryCameraUIMgr::TAuxiliaryCameraUIMgr() : TAuxiliaryCameraUIMgr(nullptr) {}

TAuxiliaryCameraUIMgr::~TAuxiliaryCameraUIMgr() {
    if (!m_zoomPage.isNull())
        m_zoomPage->deleteLater();
}

QWidget* TAuxiliaryCameraUIMgr::createView() {
    if (!m_zoomPage.isNull())
        return m_zoomPage;
    const SharingZoomPages pages = makeSharingZoomPages(
        cameraSource(), roomWatermarkSwitch(), KivoWordings::m_waiting_share_virtual_camera_p);
    connect(pages.zoom, &ui::TScreenShareZoomAbilityPage::scaleValueChanged, this,
            &TAuxiliaryCameraUIMgr::viewScaleFactorChanged);
    m_videoPage = pages.video;
    m_zoomPage = pages.zoom;
    pages.zoom->zoomAbilityImpl()->manualSetScale(1.0);
    return pages.zoom;
}

QWidget* TAuxiliaryCameraUIMgr::getView() const {
    return m_zoomPage.data();
}

void TAuxiliaryCameraUIMgr::setWatermark(const QString& text) {
    if (!m_zoomPage.isNull() && m_zoomPage->watermark() != nullptr)
        m_zoomPage->watermark()->setText(text, true);
}

void TAuxiliaryCameraUIMgr::setScaleFactor(double factor) {
    if (!m_zoomPage.isNull())
        m_zoomPage->zoomAbilityImpl()->manualSetScale(factor);
}

double TAuxiliaryCameraUIMgr::scaleFactor() const {
    return m_zoomPage.isNull() ? 1.0 : m_zoomPage->scaleFactor();
}

void TAuxiliaryCameraUIMgr::update() {
    if (m_zoomPage.isNull())
        return;
    attachSharingZoomSource(m_zoomPage, cameraSource(),
                            KivoWordings::m_waiting_share_virtual_camera_p);
    // The member who shares the camera sees only the background.
    if (currentShareIsOwn() && !m_videoPage.isNull())
        m_videoPage->videoPlayer()->enableVideoRender(false);
}

void TAuxiliaryCameraUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
