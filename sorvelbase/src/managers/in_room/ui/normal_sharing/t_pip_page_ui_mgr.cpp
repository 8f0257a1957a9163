/*
 * Keeps at most one picture-in-picture page and hands the same pointer to each caller until that
 * page is destroyed. createView builds it without a parent, gives it the current camera fill
 * setting and ties it to later changes of that setting. getView builds nothing, so it returns null
 * before the first createView. Entering a room has no effect here.
 */
#include "managers/in_room/ui/normal_sharing/t_pip_page_ui_mgr.h"

#include <QCoreApplication>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "entry/in_room_event_capture.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "ui/in_room/normal_sharing/pip/t_sharing_pip_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TPiPPageUIMgr*>();
}

// Null when the misc service, its settings controller or the model is absent; createView then
// still returns a page, but neither sets its crop mode nor connects it.
KivoSettingsModel* settingsModel() {
    KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService();
    KivoSettingsController* settings = misc ? misc->settings() : nullptr;
    return settings ? settings->model() : nullptr;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TPiPPageUIMgr::TPiPPageUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TPiPPageUIMgr::TPiPPageUIMgr() : TPiPPageUIMgr(nullptr) {}

TPiPPageUIMgr::~TPiPPageUIMgr() = default;

QWidget* TPiPPageUIMgr::createView() {
    if (!m_page.isNull())
        return m_page;
    auto* page = new ui::TSharingPiPPage(nullptr);
    if (KivoSettingsModel* model = settingsModel()) {
        page->updateCropMode(model->isCameraFillEnabled());
        // The page is the connection's context object, so Qt drops the connection when the page
        // dies and the captured raw pointer is not used after that.
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, page,
                [page](bool fill) { page->updateCropMode(fill); });
    }
    m_page = page;
    return page;
}

QWidget* TPiPPageUIMgr::getView() const {
    return m_page.data();
}

void TPiPPageUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
