// Hands out the six customised-UI controllers of the export context.
#pragma once

#include <QObject>

#include "interfaces/export/it_export_customized_ui_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedUiMgr : public QObject, public ITExportCustomizedUiMgr {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedUiMgr)

  public:
    Q_INVOKABLE explicit TExportCustomizedUiMgr(QObject* parent = nullptr);
    ~TExportCustomizedUiMgr() override;

    ITExportCustomizedLayoutController* layoutController() override;
    ITExportCustomizedBottomToolbarController* bottomToolbarController() override;
    ITExportCustomizedTopToolbarController* topToolbarController() override;
    ITExportCustomizedRecordingController* recordingController() override;
    ITExportCustomizedDiskController* diskControllerInner() override;
    ITExportCustomizedWatermarkController* watermarkControllerInner() override;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
