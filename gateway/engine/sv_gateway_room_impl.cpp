#include "gateway/engine/sv_gateway_room_impl.h"

#include "gateway/log/gateway_log.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomImpl";
}

int SVGatewayRoomImpl::Init(uint32_t app_id, const std::string& signature, int audio_device_mode) {
    GW_INFO(kTag, "[%s], app id: %u", __func__, app_id);
    if (signature.empty())
        GW_ERROR(kTag, "[%s], app signature is empty", __func__);
    const int result = engine_ ? engine_->Init(app_id, signature, audio_device_mode) : 0;
    initialized_.store(true);
    return result;
}

void SVGatewayRoomImpl::UnInit() {
    GW_INFO(kTag, "[%s]", __func__);
    GW_INFO(kTag, "[%s], client should destroy engine", __func__);
    if (engine_)
        engine_->UnInit();
    initialized_.store(false);
}

int SVGatewayRoomImpl::LogoutRoom(uint32_t seq, const std::string& room_id) {
    GW_INFO(kTag, "[%s], seq: %u, room id: %s", __func__, seq, room_id.c_str());
    return engine_ ? engine_->LogoutRoom(seq, room_id) : 0;
}

void SVGatewayRoomImpl::SetDisconnect(const std::string& room_id, int error_code) {
    if (engine_)
        engine_->SetDisconnect(room_id, error_code);
}

void SVGatewayRoomImpl::SendSei(const std::string& payload, int channel) {
    if (engine_)
        engine_->SendSei(payload, channel);
}

bool SVGatewayRoomImpl::SendCustomCommand(uint32_t cmd,
                                          const std::string& data_json,
                                          const std::vector<uint64_t>& users) {
    if (!engine_)
        return false;
    const std::string command =
        "{\"p2p_cmd\":" + std::to_string(cmd) + ",\"p2p_data\":" + data_json + "}";
    return engine_->SendCustomCommand(command, users);
}

}  // namespace KIVO
