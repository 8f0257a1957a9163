// The in-room cloud-disk window with the real parts below it, registered by
// interface ID as the room registers them: the cloud-disk service
// (services), the cloud-disk manager and the dialog manager (global), the
// list manager, the courseware share and the window manager (in-meeting)
// and the export layer's disk controller (export). What else the room has
// (tooltips, shares, media) the test adds itself. The window manager is
// taken out and destroyed first when the parts go. Needs an InRoomFixture's
// contexts; main thread.
#pragma once

#include <memory>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "export_impl/customized_ui_inner/export_customized_disk_controller.h"
#include "managers/global/logic/cloud_disk/t_cloud_disk_cpp_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_cloud_disk_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "services/cloud_disk/t_cloud_disk_service.h"
#include "support/in_room_fixture.h"
#include "support/shown_dialog.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"

namespace sorvel_test {

class CloudDiskWindowParts {
  public:
    explicit CloudDiskWindowParts(InRoomFixture& room) {
        room.addService("Sorvel.ITCloudDiskService", &service);
        global()->addInterface("Sorvel.ITCloudDiskCppMgr", &disk);
        global()->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        meeting()->addInterface("Sorvel.ITCoursewareListUIMgr", &lists);
        meeting()->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
        TContextEngine::context(TContextEngine::kContextTypeExportImpl)
            ->addInterface("Sorvel.ITExportCustomizedDiskController", &exportDisk);
        windows = std::make_unique<sorvel::inroom::mgr::TCloudDiskUIMgr>();
        meeting()->addInterface("Sorvel.ITCloudDiskUIMgr", windows.get());
    }
    ~CloudDiskWindowParts() {
        meeting()->removeInterface("Sorvel.ITCloudDiskUIMgr");
        windows.reset();
        kivo_testing::drainEvents();
    }
    CloudDiskWindowParts(const CloudDiskWindowParts&) = delete;
    CloudDiskWindowParts& operator=(const CloudDiskWindowParts&) = delete;

    static TApplicationContext* global() {
        return TContextEngine::context(TContextEngine::kContextTypeGlobal);
    }
    static TApplicationContext* meeting() {
        return TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    }
    // The window, built on first use.
    KivoWindow* window() { return static_cast<KivoWindow*>(windows->createView()); }
    // The list of an area, once the window made it.
    sorvel::inroom::mgr::TCoursewareListUIMgrPrivate* list(
        CloudDiskZoomType area =
            CloudDiskZoomType(sorvel::inroom::ui::TCoursewareListPage::kAreaPersonal)) {
        return lists.controller(area);
    }

    sorvel::services::TCloudDiskService service;
    sorvel::global::mgr::TCloudDiskCppMgr disk;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    ShownDialog shown{dialogs};
    sorvel::inroom::mgr::TShareCoursewareMgr courseware;
    sorvel::export_impl::mgr::TExportCustomizedDiskController exportDisk;
    sorvel::inroom::mgr::TCoursewareListUIMgr lists;
    std::unique_ptr<sorvel::inroom::mgr::TCloudDiskUIMgr> windows;
};

}  // namespace sorvel_test
