#include "export_impl/customized_ui_inner/export_customized_disk_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedDiskController::TExportCustomizedDiskController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedDiskController::~TExportCustomizedDiskController() = default;

void TExportCustomizedDiskController::setButtonVisible(
    const ITExportCustomizedDiskController::DiskButton& button,
    bool visible) {
    m_buttonVisible.insert(static_cast<int>(button), visible);
    emit setButtonVisibleRequest(static_cast<int>(button), visible);
    emit buttonVisibleChanged(button, visible);
}

bool TExportCustomizedDiskController::buttonVisible(
    const ITExportCustomizedDiskController::DiskButton& button) {
    return m_buttonVisible.value(static_cast<int>(button), false);
}

void TExportCustomizedDiskController::enableCompanyFiles(bool enable) {
    m_companyFilesEnabled = enable;
}

bool TExportCustomizedDiskController::companyFilesEnabled() {
    return m_companyFilesEnabled;
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
