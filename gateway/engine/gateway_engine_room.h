// What the gateway core needs of the audio/video engine room. The engine
// side (configuration, login, room events) implements it; until one is
// attached, SVGatewayRoomImpl keeps only its own state. Called on
// "gateway_mt".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KIVO {

class GatewayEngineRoom {
  public:
    virtual ~GatewayEngineRoom() = default;
    // Configures and initialises the engine; the engine's result.
    virtual int Init(uint32_t app_id, const std::string& signature, int audio_device_mode) = 0;
    // Room status 0, engine callbacks unregistered; the engine stays up.
    virtual void UnInit() = 0;
    // The engine's logout result, 0 when accepted.
    virtual int LogoutRoom(uint32_t seq, const std::string& room_id) = 0;
    // A disconnect the data-centre library reported (room heartbeat lost).
    virtual void SetDisconnect(const std::string& room_id, int error_code) = 0;
    // Stream side information for the local stream; the result is not read.
    virtual void SendSei(const std::string& payload, int channel) {
        (void)payload;
        (void)channel;
    }
    // A custom command text to those users; false when the engine refused it.
    virtual bool SendCustomCommand(const std::string& command, const std::vector<uint64_t>& users) {
        (void)command;
        (void)users;
        return false;
    }
};

}  // namespace KIVO
