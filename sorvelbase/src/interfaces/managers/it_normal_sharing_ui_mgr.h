// The sharing area's pages, an in-meeting manager.
#pragma once

#include <QObject>
#include <QString>

class ITNormalSharingUIMgr {
  public:
    virtual void setCustomWatermark(const QString& text) = 0;

  protected:
    ~ITNormalSharingUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITNormalSharingUIMgr, "Sorvel.ITNormalSharingUIMgr")
