#include "export_impl/customized_ui_inner/export_customized_recording_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedRecordingController::TExportCustomizedRecordingController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedRecordingController::~TExportCustomizedRecordingController() = default;

void TExportCustomizedRecordingController::setStorageLocation(const QString& path) {
    emit setStorageLocationRequest(path);
    m_storageLocation = path;
}

QString TExportCustomizedRecordingController::getStorageLocation() {
    return m_storageLocation;
}

void TExportCustomizedRecordingController::startRecord() {
    emit startRecordRequest();
}

void TExportCustomizedRecordingController::stopRecord() {
    emit stopRecordRequest();
}

ITExportCustomizedRecordingController::RecordStatus
TExportCustomizedRecordingController::getRecordStatus() {
    return m_status;
}

void TExportCustomizedRecordingController::setStorageLocationFromSetting(const QString& path) {
    m_storageLocation = path;
}

void TExportCustomizedRecordingController::setRecordErrorFromInner(
    const ITExportCustomizedRecordingController::RecordError& error) {
    emit recordError(static_cast<int>(error));
}

void TExportCustomizedRecordingController::setRecordStatusFromInner(
    const ITExportCustomizedRecordingController::RecordStatus& status) {
    m_status = status;
    emit recordStatusChanged(static_cast<int>(status));
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
