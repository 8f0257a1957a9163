// The host's customisation of the cloud-disk window; read by that window when
// it builds its pages.
#pragma once

#include <QHash>
#include <QObject>

#include "interfaces/export/it_export_customized_disk_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedDiskController : public QObject, public ITExportCustomizedDiskController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedDiskController)

  public:
    Q_INVOKABLE explicit TExportCustomizedDiskController(QObject* parent = nullptr);
    ~TExportCustomizedDiskController() override;

    void setButtonVisible(const ITExportCustomizedDiskController::DiskButton& button,
                          bool visible) override;
    bool buttonVisible(const ITExportCustomizedDiskController::DiskButton& button) override;
    void enableCompanyFiles(bool enable) override;
    bool companyFilesEnabled() override;

  signals:
    void buttonVisibleChanged(const ITExportCustomizedDiskController::DiskButton& button,
                              bool visible) override;
    void setButtonVisibleRequest(int button, bool visible) override;

  private:
    QHash<int, bool> m_buttonVisible;
    bool m_companyFilesEnabled = true;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
