#include "export_impl/customized_ui_inner/export_customized_ui_mgr.h"

#include "common/context/context_helper.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/export/it_export_customized_layout_controller.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "interfaces/export/it_export_customized_top_toolbar_controller.h"
#include "interfaces/export/it_export_customized_watermark_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedUiMgr::TExportCustomizedUiMgr(QObject* parent) : QObject(parent) {}

TExportCustomizedUiMgr::~TExportCustomizedUiMgr() = default;

ITExportCustomizedLayoutController* TExportCustomizedUiMgr::layoutController() {
    return context_helper::exportImplInstance<ITExportCustomizedLayoutController>();
}

ITExportCustomizedBottomToolbarController* TExportCustomizedUiMgr::bottomToolbarController() {
    return context_helper::exportImplInstance<ITExportCustomizedBottomToolbarController>();
}

ITExportCustomizedTopToolbarController* TExportCustomizedUiMgr::topToolbarController() {
    return context_helper::exportImplInstance<ITExportCustomizedTopToolbarController>();
}

ITExportCustomizedRecordingController* TExportCustomizedUiMgr::recordingController() {
    return context_helper::exportImplInstance<ITExportCustomizedRecordingController>();
}

ITExportCustomizedDiskController* TExportCustomizedUiMgr::diskControllerInner() {
    return context_helper::exportImplInstance<ITExportCustomizedDiskController>();
}

ITExportCustomizedWatermarkController* TExportCustomizedUiMgr::watermarkControllerInner() {
    return context_helper::exportImplInstance<ITExportCustomizedWatermarkController>();
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
