// The host's watermark text for the sharing area. Export interface.
#pragma once

#include <string>

#include <QObject>

class ITExportCustomizedWatermarkController {
  public:
    // UTF-8 text.
    virtual void setWatermark(const std::string& text) = 0;
    virtual std::string watermark() = 0;

  protected:
    ~ITExportCustomizedWatermarkController() = default;
};

Q_DECLARE_INTERFACE(ITExportCustomizedWatermarkController,
                    "Sorvel.ITExportCustomizedWatermarkController")
