// The host's watermark text, handed to the sharing area while a room is open.
#pragma once

#include <string>

#include <QObject>

#include "interfaces/export/it_export_customized_watermark_controller.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

class TExportCustomizedWatermarkController : public QObject,
                                             public ITExportCustomizedWatermarkController {
    Q_OBJECT
    Q_INTERFACES(ITExportCustomizedWatermarkController)

  public:
    Q_INVOKABLE explicit TExportCustomizedWatermarkController(QObject* parent = nullptr);
    ~TExportCustomizedWatermarkController() override;

    void setWatermark(const std::string& text) override;
    std::string watermark() override;

  private:
    std::string m_watermark;
};

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
