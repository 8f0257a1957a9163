// The engine room: drives the audio/video engine (libKivoStrataEngine) for
// one room at a time. Configures and initialises the engine after an
// attend, logs it into the attended room and out again, switches camera and
// microphone, sends the live room's online barrage, peer-to-peer custom
// commands and the stream side information. Owns the room event object that
// receives the engine's callbacks.
//
// A member of the gateway singleton. Everything runs on "gateway_mt" except
// IsInitialized, which any thread may read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KIVO {

class SVGatewayRoomEvent;

class SVGatewayRoomImpl {
  public:
    SVGatewayRoomImpl();
    ~SVGatewayRoomImpl();
    SVGatewayRoomImpl(const SVGatewayRoomImpl&) = delete;
    SVGatewayRoomImpl& operator=(const SVGatewayRoomImpl&) = delete;

    // True after every Init, whatever the engine answered; false after UnInit.
    bool IsInitialized() const { return initialized_.load(); }
    // Registers the callbacks, sets the engine configuration when a log
    // folder is set, initialises the engine; the engine's result.
    // `audio_device_mode` -1: not set.
    int Init(uint32_t app_id, const std::string& signature, int audio_device_mode);
    // Room status 0 and callbacks cleared; the engine itself stays up.
    void UnInit();
    // 0 when the engine accepted; the outcome comes as a room state, which
    // answers the call `seq`.
    int LoginRoom(uint32_t seq,
                  const std::string& room_id,
                  int32_t room_type,
                  int32_t max_attendee_count);
    // 0 when accepted; the logout report then answers for `seq`.
    int LogoutRoom(uint32_t seq, const std::string& room_id);
    // Leaves the engine room without any gateway follow-up.
    void LeaveEngineRoom(const std::string& room_id);
    std::string GetInviteToken() const;
    // The live room's online message; its send result answers `seq`.
    void BroadcastOnline(uint32_t seq);
    // False (and a log line) when the engine refused.
    bool EnableCamera(bool on);
    bool EnableMic(bool on);
    // {"p2p_cmd":cmd,"p2p_data":data} to the targets: 0 when sent; -2 for
    // command 0, no targets, data that is not JSON or an engine refusal.
    int sendCustomCommand(uint64_t cmd,
                          const std::string& data,
                          const std::vector<uint64_t>& targets);
    // Stream side information on the main channel; the result is not read.
    void SendSei(const std::string& payload);
    // A disconnect that the data-centre library reported.
    void SetDisconnect(const std::string& room_id, int error_code);

    SVGatewayRoomEvent& event() { return *event_; }

  private:
    std::atomic<bool> initialized_{false};
    std::unique_ptr<SVGatewayRoomEvent> event_;
};

}  // namespace KIVO
