// The host's customisation of the room's top toolbar. Export interface.
#pragma once

#include <QObject>

#include "interfaces/export/sv_meeting_bar_hidden_mode.h"

class ITExportCustomizedTopToolbarController {
  public:
    virtual void showFullScreen(bool fullScreen) = 0;
    virtual bool fullScreenState() = 0;
    // Takes the shared hidden-mode type, the same one the bottom toolbar's interface uses, so a
    // change to that enum affects both bars.
    virtual void setHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) = 0;
    virtual sorvel_base::SVMeetingBarHiddenMode hiddenMode() = 0;
    virtual void setIsFullscreenFromInner(bool fullScreen) = 0;

    // signals
    virtual void fullScreenStateChanged(bool fullScreen) = 0;

  protected:
    // Protected, so the toolbar object cannot be deleted through this interface.
    ~ITExportCustomizedTopToolbarController() = default;
};

Q_DECLARE_INTERFACE(ITExportCustomizedTopToolbarController,
                    "Sorvel.ITExportCustomizedTopToolbarController")
