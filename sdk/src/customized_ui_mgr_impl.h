// The six customised-UI controllers, each created on first use and owned.
#pragma once

#include "kivo_halla/kivo_customized_ui.h"

namespace kivo_halla {

class CustomizedBottomToolbarControllerImpl;
class CustomizedDiskControllerImpl;
class CustomizedLayoutControllerImpl;
class CustomizedRecordingControllerImpl;
class CustomizedTopToolBarControllerImpl;
class CustomizedWatermarkControllerImpl;

class CustomizedUiMgrImpl final : public ISVCustomizedUiMgr {
  public:
    CustomizedUiMgrImpl() = default;
    CustomizedUiMgrImpl(const CustomizedUiMgrImpl&) = delete;
    CustomizedUiMgrImpl& operator=(const CustomizedUiMgrImpl&) = delete;
    ~CustomizedUiMgrImpl();

    ISVCustomizedLayoutController* layoutController() override;
    ISVCustomizedBottomToolbarController* bottomToolbarController() override;
    ISVCustomizedRecordingController* recordingController() override;
    ISVCustomizedTopToolbarController* topToolBarController() override;
    ISVCustomizedDiskController* diskController() override;
    ISVCustomizedWatermarkController* watermarkController() override;

  private:
    CustomizedLayoutControllerImpl* m_layout = nullptr;
    CustomizedBottomToolbarControllerImpl* m_bottomToolbar = nullptr;
    CustomizedTopToolBarControllerImpl* m_topToolbar = nullptr;
    CustomizedRecordingControllerImpl* m_recording = nullptr;
    CustomizedDiskControllerImpl* m_disk = nullptr;
    CustomizedWatermarkControllerImpl* m_watermark = nullptr;
};

}  // namespace kivo_halla
