// The room's main windows on one or two screens (global context), as far as
// the application service and the dialog manager ask for them.
#pragma once

#include <QObject>

class QWidget;

class ITMainWindowUIMgr {
  public:
    enum MainWindowType : int {
        kMainWindowPrimary = 0,
        kMainWindowSharing = 1,
    };

    // True while the room runs on two screens.
    virtual bool isMultiScreen() const = 0;
    // Null when that window does not exist.
    virtual QWidget* getMainWindow(ITMainWindowUIMgr::MainWindowType type) const = 0;

  protected:
    ~ITMainWindowUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITMainWindowUIMgr, "Sorvel.ITMainWindowUIMgr")
