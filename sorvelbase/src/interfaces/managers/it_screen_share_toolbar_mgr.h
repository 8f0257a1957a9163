// The floating tool bar of a local screen share, an in-meeting manager
// (interface ID "Sorvel.ITScreenShareToolbarMgr"). Each share builds a fresh
// bar; every operation that needs one does nothing without it. The
// implementation's signal toolbarTriggered(const QString& toolName, bool
// checked) relays each tool use of the bar; connect it by signature before
// setupToolBar. Main thread.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

class QAction;
class QScreen;

class ITScreenShareToolbarMgr {
  public:
    // Lets the bar's tools decide their conditions again.
    virtual void updateTooBarElement() = 0;
    virtual void showTip(const QString& tip) = 0;
    virtual void setNetworkDisconnect(bool disconnect) = 0;
    // A new bar (only while in a room) in place of the current one; the
    // action becomes its stop button's.
    virtual void setupToolBar(QAction* stopScreenShareAction) = 0;
    // At the top centre of `screen`'s available area, out of the capture.
    virtual void showToolBar(QScreen* screen) = 0;
    virtual void closeToolBar() = 0;
    // Raises and repaints a visible bar.
    virtual void updateToolBar() = 0;
    // Remembered for every later bar of the room. Tool names used by the
    // export layer: "invite", "talk".
    virtual void setToolVisible(const QString& tool, bool visible) = 0;
    // Silently: no trigger is relayed.
    virtual void setToolChecked(const QString& tool, bool checked) = 0;
    // The shown bar's frame on the desktop; empty without one.
    virtual QRect toolBarGeometry() const = 0;

  protected:
    ~ITScreenShareToolbarMgr() = default;
};

Q_DECLARE_INTERFACE(ITScreenShareToolbarMgr, "Sorvel.ITScreenShareToolbarMgr")
