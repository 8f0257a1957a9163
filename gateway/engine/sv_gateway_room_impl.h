// The engine room as the gateway core sees it: the initialised flag that
// the attend status check and the user-offline handling read, and the calls
// that attend, quit and the notification handlers make. The flag is atomic
// (engine threads read it); everything else runs on "gateway_mt".
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gateway/engine/gateway_engine_room.h"

namespace KIVO {

class SVGatewayRoomImpl {
  public:
    // true after every Init, whatever the engine answered; false after UnInit.
    bool IsInitialized() const { return initialized_.load(); }
    int Init(uint32_t app_id, const std::string& signature, int audio_device_mode);
    void UnInit();
    int LogoutRoom(uint32_t seq, const std::string& room_id);
    void SetDisconnect(const std::string& room_id, int error_code);
    // Nothing without an engine.
    void SendSei(const std::string& payload, int channel);
    // Sends {"p2p_cmd":cmd,"p2p_data":data}; false without an engine or when
    // it refused. `data_json` must be JSON.
    bool SendCustomCommand(uint32_t cmd, const std::string& data_json,
                           const std::vector<uint64_t>& users);

    // Attaches the engine side (null detaches); call on "gateway_mt".
    void SetEngine(std::shared_ptr<GatewayEngineRoom> engine) { engine_ = std::move(engine); }

  private:
    std::atomic<bool> initialized_{false};
    std::shared_ptr<GatewayEngineRoom> engine_;
};

}  // namespace KIVO
