/*
 * Four thin adapters put the public top bar, recording, disk and watermark interfaces on top of
 * the export layer's controllers. Each call fetches its controller anew and keeps no request for
 * later: without a controller, commands are dropped and queries give a fixed fallback. The top bar
 * and recording adapters join the export signals in their constructors, by identifier text and not
 * by object. Of those signals, the two recording ones are passed on to listeners.
 */
#include "customized_small_controllers_impl.h"

#include <QString>

#include "common/context/sorvel_connect.h"
#include "export_controllers.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "interfaces/export/it_export_customized_top_toolbar_controller.h"
#include "interfaces/export/it_export_customized_watermark_controller.h"
#include "listener_list.h"

namespace kivo_halla {

// Joined once per object, as the constructor runs once, so no unique flag is needed as in the
// controllers that link on use.
CustomizedTopToolBarControllerImpl::CustomizedTopToolBarControllerImpl() {
    sorvel_base::connect(QStringLiteral("Sorvel.ITExportCustomizedTopToolbarController"),
                         SIGNAL(fullScreenStateChanged(bool)), this,
                         SLOT(onFullScreenStateChanged(bool)));
}

void CustomizedTopToolBarControllerImpl::installCallbackCollector(
    ISVCustomizedTopToolbarCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedTopToolBarControllerImpl::removeCallbackCollector(
    ISVCustomizedTopToolbarCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// The mode crosses over as a number, so the public and export hiding modes must keep equal values.
void CustomizedTopToolBarControllerImpl::setHiddenMode(const KivoToolBarHiddenMode& mode) {
    if (auto* controller = exportTopToolbarController())
        controller->setHiddenMode(static_cast<sorvel_base::SVMeetingBarHiddenMode>(mode));
}

// A result of 0 says that a controller was there to take the request, not that the window has
// changed; isFullScreen() asks for the state itself.
int CustomizedTopToolBarControllerImpl::showFullScreen(bool on) {
    auto* controller = exportTopToolbarController();
    if (controller == nullptr)
        return 4000001;
    controller->showFullScreen(on);
    return 0;
}

// Reads false without a controller too, so false does not prove that a room window exists.
bool CustomizedTopToolBarControllerImpl::isFullScreen() {
    auto* controller = exportTopToolbarController();
    return controller != nullptr && controller->fullScreenState();
}

void CustomizedTopToolBarControllerImpl::onFullScreenStateChanged(bool) {}

CustomizedRecordingControllerImpl::CustomizedRecordingControllerImpl() {
    const QString id = QStringLiteral("Sorvel.ITExportCustomizedRecordingController");
    sorvel_base::connect(id, SIGNAL(recordError(int)), this, SLOT(onRecordError(int)));
    // The export signal says status and the slot says state, but both carry the same int, which
    // reaches the listeners unchanged.
    sorvel_base::connect(id, SIGNAL(recordStatusChanged(int)), this,
                         SLOT(onRecordStateChanged(int)));
}

void CustomizedRecordingControllerImpl::installCallbackCollector(
    ISVCustomizedRecordCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedRecordingControllerImpl::removeCallbackCollector(
    ISVCustomizedRecordCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// The path is read as UTF-8. Null is turned into an empty text and still passed on, so it replaces
// the location instead of being ignored.
void CustomizedRecordingControllerImpl::setStorageLocation(const char* path) {
    if (auto* controller = exportRecordingController())
        controller->setStorageLocation(QString::fromUtf8(path ? path : ""));
}

const char* CustomizedRecordingControllerImpl::getStorageLocation() {
    auto* controller = exportRecordingController();
    // The bytes are kept in the member because the pointer returned below must outlive this call;
    // toUtf8() alone would give a temporary. The pointer holds until the next getStorageLocation()
    // or the end of this object, so callers copy the text if they keep it. Without a controller it
    // points to an empty text, not null.
    m_storageLocation = controller ? controller->getStorageLocation().toUtf8() : QByteArray();
    return m_storageLocation.constData();
}

// Gives no result: the outcome can be followed through the recording slots below, and nothing is
// reported when there is no controller.
void CustomizedRecordingControllerImpl::startRecord() {
    if (auto* controller = exportRecordingController())
        controller->startRecord();
}

void CustomizedRecordingControllerImpl::stopRecord() {
    if (auto* controller = exportRecordingController())
        controller->stopRecord();
}

// The export status goes out as its plain number; 0 also stands for no controller.
int CustomizedRecordingControllerImpl::getRecordStatus() {
    auto* controller = exportRecordingController();
    return controller ? static_cast<int>(controller->getRecordStatus()) : 0;
}

// Runs when the export layer signals an error; the number is handed on as it came, without mapping
// to KivoHallaError.
void CustomizedRecordingControllerImpl::onRecordError(int error) {
    notifyListeners(m_listeners,
                    [error](ISVCustomizedRecordCtrlEvent* listener) { listener->onRecordError(error); });
}

void CustomizedRecordingControllerImpl::onRecordStateChanged(int state) {
    notifyListeners(m_listeners, [state](ISVCustomizedRecordCtrlEvent* listener) {
        listener->onRecordStateChanged(state);
    });
}

void CustomizedDiskControllerImpl::installCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedDiskControllerImpl::removeCallbackCollector(ISVCustomizedDiskCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// The button is converted by number, so a button added to one enum needs the same value in the
// other.
void CustomizedDiskControllerImpl::setButtonVisible(const DiskButton& button, bool visible) {
    if (auto* controller = exportDiskController())
        controller->setButtonVisible(
            static_cast<ITExportCustomizedDiskController::DiskButton>(button), visible);
}

// Unlike setButtonVisible(), it addresses no single button; the flag goes to the export layer as
// given.
void CustomizedDiskControllerImpl::enableCompanyFiles(bool enable) {
    if (auto* controller = exportDiskController())
        controller->enableCompanyFiles(enable);
}

void CustomizedWatermarkControllerImpl::installCallbackCollector(
    ISVCustomizedWatermarkCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedWatermarkControllerImpl::removeCallbackCollector(
    ISVCustomizedWatermarkCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// The text is converted to std::string for the export layer and not stored here, so a watermark
// set while there is no controller has to be set again.
void CustomizedWatermarkControllerImpl::setWatermark(const KString& text) {
    if (auto* controller = exportWatermarkController())
        controller->setWatermark(text.toStdString());
}

}  // namespace kivo_halla
