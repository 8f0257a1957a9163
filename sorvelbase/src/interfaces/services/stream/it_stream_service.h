// The stream service of the services context, as far as the settings model
// and its controller call it.
#pragma once

#include <QObject>

class ITStreamService {
  public:
    // Mixes the computer's sound playout into the published audio; nothing
    // without an audio/video engine.
    virtual void enableMixSystemPlayout(bool enable) = 0;
    // The video mirror mode of a publish channel: 0 preview only, 1 preview
    // and published stream, 2 none, 3 published stream only.
    virtual void setVideoMirrorMode(int channel, int mode) = 0;

  protected:
    ~ITStreamService() = default;
};

Q_DECLARE_INTERFACE(ITStreamService, "Sorvel.ITStreamService")
