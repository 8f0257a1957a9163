// The floating screen-share toolbar, an in-meeting manager.
#pragma once

#include <QObject>
#include <QString>

class ITScreenShareToolbarMgr {
  public:
    // Tool names used: "invite", "talk".
    virtual void setToolVisible(const QString& tool, bool visible) = 0;

  protected:
    ~ITScreenShareToolbarMgr() = default;
};

Q_DECLARE_INTERFACE(ITScreenShareToolbarMgr, "Sorvel.ITScreenShareToolbarMgr")
