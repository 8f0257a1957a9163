/*
 * Keeps the auxiliary camera's page by handing the work to a zoom page holder, m_page. The camera
 * source, the watermark switch and the current share are fetched at the moment of use, so a later
 * update picks up a changed source. Zoom changes made in the page come back through the callback
 * given in createView and leave as viewScaleFactorChanged.
 */
#include "managers/in_room/ui/normal_sharing/t_auxiliary_camera_ui_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_auxiliary_camera_mgr.h"
#include "interfaces/managers/it_share_mgr.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TAuxiliaryCameraUIMgr*>();
}

// A null source stands for a missing camera manager.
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

// Registers the type by name when the application object is constructed.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TAuxiliaryCameraUIMgr::TAuxiliaryCameraUIMgr(QObject* parent)
    : QObject(parent),
      m_page(&KivoWordings::m_waiting_share_virtual_camera_p, false),
      m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

// A constructor without arguments, for creation through the meta-object when no parent is passed.
TAuxiliaryCameraUIMgr::TAuxiliaryCameraUIMgr() : TAuxiliaryCameraUIMgr(nullptr) {}

TAuxiliaryCameraUIMgr::~TAuxiliaryCameraUIMgr() {
    // The sharing area may have deleted the page already, hence the check.
    if (ui::TScreenShareZoomAbilityPage* page = m_page.zoomPage())
        page->deleteLater();
}

QWidget* TAuxiliaryCameraUIMgr::createView() {
    return m_page.create(cameraSource(), roomWatermarkSwitch(), this,
                         [this](double factor) { emit viewScaleFactorChanged(factor); });
}

QWidget* TAuxiliaryCameraUIMgr::getView() const {
    return m_page.zoomPage();
}

void TAuxiliaryCameraUIMgr::setWatermark(const QString& text) {
    m_page.setWatermark(text);
}

void TAuxiliaryCameraUIMgr::setScaleFactor(double factor) {
    m_page.setScaleFactor(factor);
}

double TAuxiliaryCameraUIMgr::scaleFactor() const {
    return m_page.scaleFactor();
}

void TAuxiliaryCameraUIMgr::update() {
    // Before createView there is no page to refresh; createView reads the source itself.
    if (m_page.zoomPage() != nullptr)
        m_page.update(cameraSource(), currentShareIsOwn());
}

void TAuxiliaryCameraUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
