// The engine's audio data for the recordings (services context,
// "Sorvel.ITAudioCaptureService", a permanent service). Consumers connect to
// the handler's audioDataCaputred signal, which is emitted on an engine
// thread with the engine's own buffer. Main thread.
#pragma once

#include <memory>

#include <QObject>

class TStrataAudioDataHandler;

class ITAudioCaptureService {
  public:
    // Switches the engine's audio-data callbacks for the current room type;
    // without an engine nothing happens and nothing is remembered.
    virtual void enableCaptureAudioData(bool enable) = 0;
    // The one handler object, the same for the whole application.
    virtual std::shared_ptr<TStrataAudioDataHandler> audioDataHandler() const = 0;

  protected:
    ~ITAudioCaptureService() = default;
};

Q_DECLARE_INTERFACE(ITAudioCaptureService, "Sorvel.ITAudioCaptureService")
