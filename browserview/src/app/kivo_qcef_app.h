// The runtime's application object: the fixed command-line switches handed
// to the browser runtime at start-up. Reference counted; any thread.
#pragma once

#include <QStringList>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"

class KIVO_QCEF_API KivoQCefApp : public KivoQCefRefCounted {
  public:
    KivoQCefApp() = default;

    void setDisableGpu(bool on) { disableGpu_ = on; }
    void setDisableSoftwareRasterizer(bool on) { disableSoftwareRasterizer_ = on; }

    // Appends the switches (without leading dashes; "name" or "name=value")
    // in their fixed order.
    void OnBeforeCommandLineProcessing(QStringList* commandLine) const;

  private:
    bool disableGpu_ = false;
    bool disableSoftwareRasterizer_ = false;
};
