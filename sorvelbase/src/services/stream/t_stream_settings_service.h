// TStreamSettingsService: automatic gain control and the microphone test of
// the settings window. Each engine's captured sound level reaches
// microphoneSoundLevelUpdate, queued to the main thread, whether a test runs
// or not. Stateless; main thread.
#pragma once

#include <QObject>

#include "interfaces/services/stream/it_stream_settings_service.h"

namespace sorvel {
namespace services {

class TStreamSettingsService : public QObject, public ITStreamSettingsService {
    Q_OBJECT
    Q_INTERFACES(ITStreamSettingsService)

  public:
    Q_INVOKABLE explicit TStreamSettingsService(QObject* parent = nullptr);
    ~TStreamSettingsService() override;

    void enableAGC(bool enabled) const override;
    // The test's preview runs on the auxiliary channel.
    void startMicrophoneTest() override;
    // Stops the preview, then reports a level of 0.
    void stopMicrophoneTest() override;

  signals:
    void microphoneSoundLevelUpdate(float soundLevel);

  public slots:
    void onStrataEngineEnableChanged(bool enabled);
    void onStrataSoundLevelChanged(float soundLevel);
};

}  // namespace services
}  // namespace sorvel
