// Automatic gain control and the settings window's microphone test
// (services context, interface ID "Sorvel.ITStreamSettingsService"). The
// implementation's signal microphoneSoundLevelUpdate(float) carries every
// captured sound level, on the main thread. Without an engine nothing
// happens.
#pragma once

#include <QObject>

class ITStreamSettingsService {
  public:
    virtual void enableAGC(bool enabled) const = 0;
    virtual void startMicrophoneTest() = 0;
    virtual void stopMicrophoneTest() = 0;

  protected:
    ~ITStreamSettingsService() = default;
};

Q_DECLARE_INTERFACE(ITStreamSettingsService, "Sorvel.ITStreamSettingsService")
