// The room's main windows on one or two screens (global context,
// "Sorvel.ITMainWindowUIMgr"). Signal of the implementation, reached by
// signature: multiScreenChanged(bool isMultiScreen). Main thread.
#pragma once

#include <QObject>
#include <QVector>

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
    // Swaps the windows of the two screens; nothing unless both exist.
    virtual void switchPositionOfMultiScreenWindow() {}
    // The native IDs of the existing windows, primary first; the room's own
    // windows are kept out of screen sharing with them.
    virtual QVector<qint64> getWinIds() { return {}; }

  protected:
    ~ITMainWindowUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITMainWindowUIMgr, "Sorvel.ITMainWindowUIMgr")
