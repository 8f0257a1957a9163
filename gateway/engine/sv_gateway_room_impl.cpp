/*
 * Turns gateway requests into engine calls and leaves their outcome to the event object. Init
 * connects the callbacks, sends the configuration and starts the engine; after that a login or
 * logout returns only whether the engine accepted it, and the room state that arrives later
 * completes it. To make that possible, the request's seq is left with the event object. Control
 * also runs the other way: on a logout or disconnect the event object calls UnInit here, which
 * resets the status and disconnects the callbacks, so another Init has to come before the next
 * room.
 */
#include "gateway/engine/sv_gateway_room_impl.h"

#include "base/json/kivo_json_parser.h"
#include "gateway/core/gateway_result_text.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "platform/strata_engine/kivo_strata_engine.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomImpl";
constexpr unsigned long long kEngineLogSize = 5242880;  // 5 MiB
// Entries are split by ';'. Whatever Init appends therefore starts with one.
constexpr char kAdvancedConfig[] = "av_retry_time=110;room_retry_time=110";
constexpr int kAudioDeviceModeNotSet = -1;
constexpr char kPeerUserName[] = "empty";
constexpr char kOnlineMessage[] =
    "{\"message_category\":2,\"message_type\":1,\"message_content\":\"101\"}";

// Empty when there is no meeting model.
std::string CurrentRoomId() {
    SVGatewayMeetingModelPtr model = SVGatewayImpl::Get()->meeting().GetMeetingModel();
    return model ? model->roomId : std::string();
}

// ";media_ca_file=<path>", or "" for none. A path the engine would read
// otherwise (a ';' splits entries, a cut one names another file) is left out:
// the engine then trusts only the system's authorities.
std::string MediaCaEntry(const std::string& path) {
    if (path.empty())
        return std::string();
    const std::string entry = ";media_ca_file=" + path;
    // Space left for this entry in the worst case: the field without its NUL, less the 37
    // characters of the fixed entries, less 31 for the longest audio mode entry with its NUL. A
    // field of 512 bytes would leave 512 - 1 - 37 - 31 = 443. The audio part is reserved even when
    // no mode is set, so acceptance of a path does not depend on the mode.
    constexpr size_t kRoom = sizeof(kivo_engine_config::advanced_config) - 1 -
                             (sizeof(kAdvancedConfig) - 1) - sizeof(";audio_device_mode=-2147483648");
    if (path.find(';') != std::string::npos || entry.size() > kRoom) {
        GW_ERROR(kTag, "[%s], media authorities file refused: %s", __func__, path.c_str());
        return std::string();
    }
    return entry;
}

}  // namespace

SVGatewayRoomImpl::SVGatewayRoomImpl() : event_(std::make_unique<SVGatewayRoomEvent>(this)) {}

SVGatewayRoomImpl::~SVGatewayRoomImpl() = default;

int SVGatewayRoomImpl::Init(uint32_t app_id, const std::string& signature, int audio_device_mode) {
    GW_INFO(kTag, "[%s] audioDeviceMode: %d", __func__, audio_device_mode);
    // Callbacks first, so that nothing the engine reports during its start is lost.
    event_->Init();
    const SVGatewaySetting& setting = SVGatewayImpl::Get()->setting();
    const std::string ca_entry = MediaCaEntry(setting.mediaCaFile);
    // Either a log folder or an accepted authorities file is enough. With neither, no
    // configuration is sent at all, and that includes the retry times and the audio device mode.
    if (!setting.logFolder.empty() || !ca_entry.empty()) {
        GW_INFO(kTag, "[%s], log folder: %s", __func__, setting.logFolder.c_str());
        std::string advanced = kAdvancedConfig;
        // Mode 2 gives "av_retry_time=110;room_retry_time=110;audio_device_mode=2".
        if (audio_device_mode != kAudioDeviceModeNotSet)
            advanced += ";audio_device_mode=" + std::to_string(audio_device_mode);
        advanced += ca_entry;
        kivo_engine_config config{};
        GATEWAY::CopyUtf8Field(config.log_path, setting.logFolder);
        config.log_size = kEngineLogSize;
        GATEWAY::CopyUtf8Field(config.advanced_config, advanced);
        kivo_strata_set_engine_config(config);
    }
    GW_INFO(kTag, "[%s], first init strata", __func__);
    if (signature.empty())
        GW_INFO(kTag, "[%s], init strata appSign is empty", __func__);
    const int result = kivo_strata_engine_init(app_id, signature.c_str(), setting.isTest,
                                               KIVO_SCENARIO_COMMUNICATION);
    GW_INFO(kTag, "[%s], error: %d", __func__, result);
    initialized_.store(true);
    return result;
}

// Touches neither the pending seqs nor the room type. The event object relies on this: after a
// disconnect by the server it still answers the waiting login.
void SVGatewayRoomImpl::UnInit() {
    GW_INFO(kTag, "[%s]", __func__);
    event_->SetRoomStatus(kRoomStatusOut);
    GW_INFO(kTag, "[%s], client should destroy engine", __func__);
    event_->Uninit();
    initialized_.store(false);
}

int SVGatewayRoomImpl::LoginRoom(uint32_t seq,
                                 const std::string& room_id,
                                 int32_t room_type,
                                 int32_t max_attendee_count) {
    const SVGatewaySetting& setting = SVGatewayImpl::Get()->setting();
    kivo_user user = GATEWAY::MakeEngineUser(setting.GetUserIdText(), setting.nickName);
    kivo_room_config config{};
    config.max_member_count = max_attendee_count;
    config.is_user_status_notify = 0;
    GATEWAY::CopyUtf8Field(config.token, std::string());
    // Must precede the engine call: the room state is judged by the status and seq set here. If
    // the engine refuses, AbortLogin clears both again and the code returned is the only outcome.
    event_->BeginLogin(seq, room_type);
    const int result = kivo_strata_login_room(room_id.c_str(), user, &config);
    GW_INFO(kTag, "[%s], error: %d", __func__, result);
    if (result != 0)
        event_->AbortLogin();
    return result;
}

int SVGatewayRoomImpl::LogoutRoom(uint32_t seq, const std::string& room_id) {
    const int result = kivo_strata_logout_room(room_id.c_str());
    GW_INFO(kTag, "[%s], seq: %u, room id: %s, error: %d", __func__, seq, room_id.c_str(), result);
    // Recorded only once accepted, otherwise a later disconnect would pass for the requested
    // logout. Setting it after the engine call is early enough, because the report is handled in a
    // task on this same thread.
    if (result == 0)
        event_->SetPendingLogout(seq);
    return result;
}

void SVGatewayRoomImpl::LeaveEngineRoom(const std::string& room_id) {
    const int result = kivo_strata_logout_room(room_id.c_str());
    GW_INFO(kTag, "[%s], room id: %s, error: %d", __func__, room_id.c_str(), result);
}

std::string SVGatewayRoomImpl::GetInviteToken() const {
    return event_ ? event_->inviteToken() : std::string();
}

void SVGatewayRoomImpl::BroadcastOnline(uint32_t seq) {
    // The room is named: an engine may not take the empty ID for the current room.
    const int engine_seq =
        kivo_strata_send_barrage_message(CurrentRoomId().c_str(), kOnlineMessage);
    // Only a positive return is a sequence number that a send result can refer to, so nothing is
    // recorded for the rest.
    if (engine_seq <= 0) {
        GW_ERROR(kTag, "[%s], ret: %d", __func__, engine_seq);
        return;
    }
    event_->AddBarrageMessageSeq(seq, static_cast<uint32_t>(engine_seq));
}

bool SVGatewayRoomImpl::EnableCamera(bool on) {
    const int result = kivo_strata_enable_camera(on, KIVO_PUBLISH_CHANNEL_MAIN);
    if (result != 0) {
        GW_ERROR(kTag, "[%s], ret: %d", __func__, result);
        return false;
    }
    return true;
}

bool SVGatewayRoomImpl::EnableMic(bool on) {
    // The engine's switch mutes, hence the negation: `on` true passes false.
    const int result = kivo_strata_mute_microphone(!on);
    if (result != 0) {
        GW_ERROR(kTag, "[%s], ret: %d", __func__, result);
        return false;
    }
    return true;
}

int SVGatewayRoomImpl::sendCustomCommand(uint64_t cmd,
                                         const std::string& data,
                                         const std::vector<uint64_t>& targets) {
    if (cmd == 0 || targets.empty())
        return GATEWAY::kCodeInvalidParams;
    // The data goes into the command unquoted: anything but JSON breaks it.
    if (!UTILS::KivoJsonParser(data.c_str()).IsValid()) {
        GW_ERROR(kTag, "[%s], data is not json", __func__);
        return GATEWAY::kCodeInvalidParams;
    }
    // Command 3 with data {"a":1} becomes {"p2p_cmd":3,"p2p_data":{"a":1}}.
    const std::string command =
        "{\"p2p_cmd\":" + std::to_string(cmd) + ",\"p2p_data\":" + data + "}";
    std::vector<kivo_user> users;
    users.reserve(targets.size());
    for (uint64_t target : targets)
        users.push_back(GATEWAY::MakeEngineUser(std::to_string(target), kPeerUserName));
    const int result =
        kivo_strata_send_custom_command(CurrentRoomId().c_str(), command.c_str(), users.data(),
                                        static_cast<unsigned int>(users.size()));
    // Success is a positive value here, unlike the login and logout calls where it is 0. The
    // number itself is not kept.
    return result > 0 ? 0 : GATEWAY::kCodeInvalidParams;
}

void SVGatewayRoomImpl::SendSei(const std::string& payload) {
    // The size goes along, so zero bytes inside the payload do not end it.
    kivo_strata_send_sei(reinterpret_cast<const unsigned char*>(payload.data()),
                         static_cast<unsigned int>(payload.size()), KIVO_PUBLISH_CHANNEL_MAIN);
}

void SVGatewayRoomImpl::SetDisconnect(const std::string& room_id, int error_code) {
    event_->SetDisconnect(room_id, error_code);
}

}  // namespace KIVO
