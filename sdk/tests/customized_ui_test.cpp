#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "customized_layout_controller_impl.h"
#include "customized_small_controllers_impl.h"
#include "customized_ui_mgr_impl.h"
#include "export_impl/customized_ui_inner/export_customized_layout_controller.h"
#include "export_impl/customized_ui_inner/export_customized_recording_controller.h"
#include "export_impl/export_impl_module.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/export/it_export_customized_ui_mgr.h"
#include "interfaces/export/it_export_customized_watermark_controller.h"
#include "common/context/context_helper.h"
#include "testing/qt_wait.h"

using namespace kivo_halla;

namespace {

class LayoutListener : public ISVCustomizedLayoutCtrlEvent {
  public:
    void onSyncLayoutEnableChanged(bool sync) override { seen.push_back("sync:" + std::to_string(sync)); }
    void onLayoutModeChanged(const LayoutMode& mode) override {
        seen.push_back("mode:" + std::to_string(mode));
    }
    void onSpeakerIdChanged(const std::string& id) override { seen.push_back("speaker:" + id); }
    void onLayoutModifyUserIdChanged(const std::string& id) override { seen.push_back("modifier:" + id); }
    void onLayoutResultError(const LayoutResultError& error) override { errors.push_back(error); }
    std::vector<std::string> seen;
    std::vector<int> errors;
};

class BottomListener : public ISVCustomizedBottomToolbarCtrlEvent {
  public:
    void onButtonActivateChanged(const BottomToolbarButton&, bool) override {}
    void onButtonEnableChanged(const BottomToolbarButton& button, bool enable) override {
        seen.push_back(std::to_string(button) + ":" + std::to_string(enable));
    }
    std::vector<std::string> seen;
};

class RecordListener : public ISVCustomizedRecordCtrlEvent {
  public:
    void onRecordError(const int& error) override { seen.push_back(-error); }
    void onRecordStateChanged(const int& state) override { seen.push_back(state); }
    std::vector<int> seen;
};

template <typename T>
T* exportObject() {
    return context_helper::exportImplInstance<T>();
}

TEST(CustomizedUiWithoutLibraryTest, RequestsReportControllerMissingAndGettersGiveDefaults) {
    CustomizedUiMgrImpl ui;
    LayoutListener listener;
    ISVCustomizedLayoutController* layout = ui.layoutController();
    layout->installCallbackCollector(&listener);
    layout->setSyncLayoutEnable(true);
    layout->setLayoutMode(LayoutMode(1));
    layout->setSpeaker("7");
    EXPECT_TRUE(listener.errors.empty());  // posted, not delivered during the call
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listener.errors.size() == 3; }));
    EXPECT_EQ(listener.errors, (std::vector<int>{6, 6, 6}));
    EXPECT_EQ(layout->setLayoutSelectButtonVisible(true), 4000001);
    EXPECT_EQ(layout->getLayoutMode(), 0);
    EXPECT_EQ(layout->getSpeakerId(), "");
    EXPECT_FALSE(layout->getSyncLayoutEnable());

    auto* top = static_cast<CustomizedTopToolBarControllerImpl*>(ui.topToolBarController());
    EXPECT_EQ(top->showFullScreen(true), 4000001);
    EXPECT_FALSE(top->isFullScreen());
    EXPECT_STREQ(ui.recordingController()->getStorageLocation(), "");
    EXPECT_EQ(ui.recordingController()->getRecordStatus(), 0);
    ui.bottomToolbarController()->setButtonEnable(kBottomToolbarMembers, false);
    ui.watermarkController()->setWatermark("x");
}

class CustomizedUiTest : public ::testing::Test {
  protected:
    sorvel::export_impl::mgr::TExportImplModule module;
    std::unique_ptr<CustomizedUiMgrImpl> ui = std::make_unique<CustomizedUiMgrImpl>();
};

TEST_F(CustomizedUiTest, LayoutRequestsForTheValueInForceReportOnTheNextLoopPass) {
    LayoutListener listener;
    ISVCustomizedLayoutController* layout = ui->layoutController();
    layout->installCallbackCollector(&listener);
    // The library's controller: synchronisation off, mode 5, no speaker, and
    // it answers 2 to every request.
    layout->setSyncLayoutEnable(false);
    EXPECT_TRUE(listener.errors.empty());
    kivo_testing::drainEvents();
    EXPECT_EQ(listener.errors, std::vector<int>{3});

    listener.errors.clear();
    layout->setSyncLayoutEnable(true);
    layout->setLayoutMode(LayoutMode(5));
    layout->setLayoutMode(LayoutMode(1));
    layout->setSpeaker("");
    layout->setSpeaker("12");
    kivo_testing::drainEvents();
    EXPECT_EQ(listener.errors, (std::vector<int>{3, 5}));
    EXPECT_EQ(layout->getLayoutMode(), 5);
    EXPECT_EQ(layout->setLayoutSelectButtonVisible(false), 0);
}

TEST_F(CustomizedUiTest, LayoutChangesAndFailuresReachTheListenersAtOnce) {
    LayoutListener listener;
    ISVCustomizedLayoutController* layout = ui->layoutController();
    layout->installCallbackCollector(&listener);
    layout->getLayoutMode();  // joins the library's signals
    auto* inner = qobject_cast<sorvel::export_impl::mgr::TExportCustomizedLayoutController*>(
        dynamic_cast<QObject*>(exportObject<ITExportCustomizedLayoutController>()));
    ASSERT_NE(inner, nullptr);
    inner->handleLayoutSyncEnableChanged(true);
    inner->handleLayoutModeChanged(2);
    inner->handleSpeakerIdChanged("42");
    emit inner->setSyncLayoutEnableFailed();
    emit inner->setLayoutModeFailed();
    emit inner->setSpeakerFailed();
    EXPECT_EQ(listener.errors, (std::vector<int>{0, 2, 4}));
    ASSERT_GE(listener.seen.size(), 3u);
    EXPECT_EQ(listener.seen[0], "sync:1");
    EXPECT_EQ(listener.seen[1], "mode:2");
    EXPECT_EQ(listener.seen[2], "speaker:42");

    layout->removeCallbackCollector(&listener);
    emit inner->setLayoutModeFailed();
    EXPECT_EQ(listener.errors.size(), 3u);
}

TEST_F(CustomizedUiTest, EachEnableRequestIsHeardExactlyOnce) {
    BottomListener listener;
    BottomListener twice;
    ISVCustomizedBottomToolbarController* bottom = ui->bottomToolbarController();
    bottom->installCallbackCollector(&listener);
    bottom->installCallbackCollector(&twice);
    bottom->installCallbackCollector(&twice);
    bottom->removeCallbackCollector(&twice);
    for (int i = 0; i < 10; ++i) {
        bottom->setButtonEnable(kBottomToolbarMembers, false);
        EXPECT_EQ(listener.seen.size(), static_cast<size_t>(i + 1));
    }
    EXPECT_EQ(listener.seen.back(), "3:0");
    EXPECT_TRUE(twice.seen.empty());
}

TEST_F(CustomizedUiTest, RecordingDiskAndWatermarkReachTheLibrary) {
    RecordListener listener;
    ISVCustomizedRecordingController* recording = ui->recordingController();
    recording->installCallbackCollector(&listener);
    recording->setStorageLocation("/rec/视频");
    EXPECT_STREQ(recording->getStorageLocation(), "/rec/视频");
    auto* inner = qobject_cast<sorvel::export_impl::mgr::TExportCustomizedRecordingController*>(
        dynamic_cast<QObject*>(exportObject<ITExportCustomizedRecordingController>()));
    ASSERT_NE(inner, nullptr);
    inner->setRecordStatusFromInner(ITExportCustomizedRecordingController::kRecordStatusRecording);
    inner->setRecordErrorFromInner(static_cast<ITExportCustomizedRecordingController::RecordError>(9));
    EXPECT_EQ(listener.seen, (std::vector<int>{1, -9}));
    EXPECT_EQ(recording->getRecordStatus(), 1);

    auto* disk = exportObject<ITExportCustomizedDiskController>();
    ui->diskController()->setButtonVisible(kDiskButtonUploadFile, true);
    ui->diskController()->enableCompanyFiles(false);
    EXPECT_TRUE(disk->buttonVisible(ITExportCustomizedDiskController::kDiskButtonUpload));
    EXPECT_FALSE(disk->companyFilesEnabled());

    ui->watermarkController()->setWatermark("水印");
    EXPECT_EQ(exportObject<ITExportCustomizedWatermarkController>()->watermark(), "水印");
}

TEST_F(CustomizedUiTest, TheManagerCreatesEachControllerOnceAndDeletesAllSix) {
    EXPECT_EQ(ui->layoutController(), ui->layoutController());
    const QList<QPointer<QObject>> controllers = {
        dynamic_cast<QObject*>(ui->layoutController()),
        dynamic_cast<QObject*>(ui->bottomToolbarController()),
        dynamic_cast<QObject*>(ui->topToolBarController()),
        dynamic_cast<QObject*>(ui->recordingController()),
        dynamic_cast<QObject*>(ui->diskController()),
        dynamic_cast<QObject*>(ui->watermarkController()),
    };
    ui.reset();
    for (const QPointer<QObject>& controller : controllers)
        EXPECT_TRUE(controller.isNull());
}

}  // namespace
