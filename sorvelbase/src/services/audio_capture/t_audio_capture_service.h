// TAudioCaptureService: chooses which audio the engine delivers to the one
// audio-data handler. Meeting rooms get mixed audio. A large class gets the
// captured audio through the engine's observer until the class starts, then
// mixed audio; the observing flag carries that hand-over across the start
// and across rooms. Main thread.
#pragma once

#include <memory>

#include <QObject>

#include "interfaces/services/audio_capture/it_audio_capture_service.h"
#include "interfaces/services/status/it_room_status_service.h"

namespace sorvel {
namespace services {

class TAudioCaptureService : public QObject, public ITAudioCaptureService {
    Q_OBJECT
    Q_INTERFACES(ITAudioCaptureService)

  public:
    // Engine audio-data selections.
    static constexpr unsigned kMaskCaptured = 1;
    static constexpr unsigned kMaskMixed = 4;

    Q_INVOKABLE explicit TAudioCaptureService(QObject* parent = nullptr);
    ~TAudioCaptureService() override;

    void enableCaptureAudioData(bool enable) override;
    std::shared_ptr<TStrataAudioDataHandler> audioDataHandler() const override;

  public slots:
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  private:
    void apply(bool enable);
    void onRoomEntered(int errorCode);

    std::shared_ptr<TStrataAudioDataHandler> m_handler;
    bool m_observing = false;
};

}  // namespace services
}  // namespace sorvel
