// The host's customisation of the cloud-disk window. Export interface.
#pragma once

#include <QObject>

// Buttons are addressed one by one through the enum, while company files have a single switch of
// their own.
class ITExportCustomizedDiskController {
  public:
    enum DiskButton : int { kDiskButtonUpload = 0 };

    virtual void setButtonVisible(const ITExportCustomizedDiskController::DiskButton& button,
                                  bool visible) = 0;
    // False for a button never set.
    virtual bool buttonVisible(const ITExportCustomizedDiskController::DiskButton& button) = 0;
    virtual void enableCompanyFiles(bool enable) = 0;
    virtual bool companyFilesEnabled() = 0;

    // signals
    virtual void buttonVisibleChanged(const ITExportCustomizedDiskController::DiskButton& button,
                                      bool visible) = 0;
    // Carries the button as a plain int, unlike buttonVisibleChanged: kDiskButtonUpload arrives as
    // 0.
    virtual void setButtonVisibleRequest(int button, bool visible) = 0;

  protected:
    // Protected, so the window's code cannot delete the controller through this interface.
    ~ITExportCustomizedDiskController() = default;
};

Q_DECLARE_INTERFACE(ITExportCustomizedDiskController, "Sorvel.ITExportCustomizedDiskController")
Q_DECLARE_METATYPE(ITExportCustomizedDiskController::DiskButton)
