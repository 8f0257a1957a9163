#include "export_controllers.h"

#include "entry/t_export_entry.h"
#include "interfaces/export/it_export_customized_ui_mgr.h"

namespace kivo_halla {

namespace {

ITExportCustomizedUiMgr* uiMgr() {
    return sorvel_base::TExportEntry::Instance()->CustomizedUiMgrInner();
}

}  // namespace

ITExportCustomizedLayoutController* exportLayoutController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->layoutController() : nullptr;
}

ITExportCustomizedBottomToolbarController* exportBottomToolbarController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->bottomToolbarController() : nullptr;
}

ITExportCustomizedTopToolbarController* exportTopToolbarController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->topToolbarController() : nullptr;
}

ITExportCustomizedRecordingController* exportRecordingController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->recordingController() : nullptr;
}

ITExportCustomizedDiskController* exportDiskController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->diskControllerInner() : nullptr;
}

ITExportCustomizedWatermarkController* exportWatermarkController() {
    ITExportCustomizedUiMgr* mgr = uiMgr();
    return mgr ? mgr->watermarkControllerInner() : nullptr;
}

}  // namespace kivo_halla
