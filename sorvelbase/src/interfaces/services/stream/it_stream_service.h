// The stream service of the services context, as far as the settings model
// calls it.
#pragma once

#include <QObject>

class ITStreamService {
  public:
    // Mixes the computer's sound playout into the published audio; nothing
    // without an audio/video engine.
    virtual void enableMixSystemPlayout(bool enable) = 0;

  protected:
    ~ITStreamService() = default;
};

Q_DECLARE_INTERFACE(ITStreamService, "Sorvel.ITStreamService")
