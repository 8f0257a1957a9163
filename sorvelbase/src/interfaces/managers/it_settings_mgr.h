// The grouped-settings manager of the global context, as far as the settings
// model calls it.
#pragma once

#include <QObject>

class ITSettingsMgr {
  public:
    // Automatic gain control of the audio/video engine, through the
    // stream-settings service.
    virtual void enableAGC(bool enable) = 0;

  protected:
    ~ITSettingsMgr() = default;
};

Q_DECLARE_INTERFACE(ITSettingsMgr, "Sorvel.ITSettingsMgr")
