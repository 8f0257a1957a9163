// The six customised-UI controllers of the export context, each null when
// absent. Export interface.
#pragma once

#include <QObject>

// Forward declarations keep this header light; code that calls a controller must include that
// controller's own header as well.
class ITExportCustomizedLayoutController;
class ITExportCustomizedBottomToolbarController;
class ITExportCustomizedTopToolbarController;
class ITExportCustomizedRecordingController;
class ITExportCustomizedDiskController;
class ITExportCustomizedWatermarkController;

// Callers test each pointer before use, as one controller being present says nothing about the
// others. The controllers' destructors are protected, so a caller cannot delete what it gets here.
class ITExportCustomizedUiMgr {
  public:
    virtual ITExportCustomizedLayoutController* layoutController() = 0;
    virtual ITExportCustomizedBottomToolbarController* bottomToolbarController() = 0;
    virtual ITExportCustomizedTopToolbarController* topToolbarController() = 0;
    virtual ITExportCustomizedRecordingController* recordingController() = 0;
    virtual ITExportCustomizedDiskController* diskControllerInner() = 0;
    virtual ITExportCustomizedWatermarkController* watermarkControllerInner() = 0;

  protected:
    ~ITExportCustomizedUiMgr() = default;
};

Q_DECLARE_INTERFACE(ITExportCustomizedUiMgr, "Sorvel.ITExportCustomizedUiMgr")
