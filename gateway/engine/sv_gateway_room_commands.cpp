#include "gateway/engine/sv_gateway_room_commands.h"

#include <rapidjson/document.h>

#include "datacenter/kernel/result/kivo_json_escape.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/decimal_text.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/gateway_json_helpers.h"
#include "gateway/modules/gateway_timestamp_message.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/modules/sv_gateway_small_modules.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomEvent";
constexpr int32_t kLargeRoom = 5;
constexpr int32_t kLiveRoom = 2;
constexpr int64_t kMaxShareDelayMs = 3000;
constexpr uint64_t kPluginSubCmd = 5000;

// A command object: valid JSON with "cmd" and a valid "data".
bool ReadCommand(const UTILS::KivoJsonParser& json, uint32_t* number, UTILS::KivoJsonParser* data) {
    if (!json.IsValid() || !json.HasMember("cmd") || !json.HasMember("data"))
        return false;
    *data = json["data"];
    if (!data->IsValid())
        return false;
    *number = json["cmd"];
    return true;
}

int32_t StreamResourceMode(const SVGatewayMeetingModelPtr& model) {
    if (!model)
        return 1;
    UTILS::KivoJsonParser configs = UTILS::KivoJsonParser(model->dataText.c_str())["configs"];
    if (!configs.HasMember("kivo_stream_resource_mode"))
        return 1;
    return static_cast<int>(configs["kivo_stream_resource_mode"]);
}

uint64_t RoomNumber(const std::string& room_id) {
    uint64_t room = 0;
    if (!GATEWAY::ReadDecimal(room_id, &room))
        GW_WARN(kTag, "[%s], room id is not a decimal number: %s", "KickOut", room_id.c_str());
    return room;
}

}  // namespace

SVGatewayRoomCommands::SVGatewayRoomCommands(SVGatewayRoomEvent* event) : event_(event) {
    customApis_ = {
        {1001, "/live_room/set_raised_hand_list"},
        {1002, "/live_room/set_key_role_list"},
        {1003, "/live_room/set_request_join_live_list"},
        {1006, "/live_room/set_guest_added"},
        {2001, "/meeting_room/set_room_status"},
        {2002, "/meeting_room/set_user_status"},
        {2003, "/meeting_room/set_user_list_status"},
        {3001, "/share/set_share_list"},
        {3002, "/share/set_share_switch"},
        {3003, "/share/set_share_status"},
    };
    broadcastApis_ = {
        {2504, "/live_room/noti_room_mode"},        {3001, "/share/set_share_list"},
        {3002, "/share/set_share_switch"},          {3003, "/share/set_share_status"},
        {5001, "/large_room/set_room_status"},      {5002, "/large_room/set_user_status"},
        {5003, "/large_room/set_user_list_status"},
    };
    largeRoomDelayedApis_ = {
        {3001, "/share/set_share_list"},
        {3002, "/share/set_share_switch"},
        {3003, "/share/set_share_status"},
    };
}

void SVGatewayRoomCommands::RoomBroadcast(const SharedText& value, const SharedText& room_id) {
    if (value->empty())
        return;
    Command command;
    command.source = Source::kBroadcast;
    UTILS::KivoJsonParser json(value->c_str());
    if (!ReadCommand(json, &command.number, &command.data))
        return;
    command.dataText = command.data.GetContent();
    // The reader stops after the command: what follows it is not passed on.
    command.text = json.GetContent();
    command.roomId = *room_id;
    Dispatch(command);
}

void SVGatewayRoomCommands::CustomCommand(const SharedText& text,
                                          const SharedText& room_id,
                                          const SharedText& sender_id,
                                          const SharedText& sender_name) {
    if (text->empty())
        return;
    UTILS::KivoJsonParser json(text->c_str());
    if (!json.IsValid())
        return;
    if (json.HasMember("p2p_cmd")) {
        SVGatewayImpl::Get()->p2pCmd().receive(*room_id, *sender_id, *sender_name, *text);
        return;
    }
    auto command = std::make_shared<Command>();
    command->source = Source::kCustom;
    if (!ReadCommand(json, &command->number, &command->data))
        return;
    command->dataText = command->data.GetContent();
    command->text = json.GetContent();
    command->roomId = *room_id;

    const uint64_t generation = SVGatewayImpl::Get()->meeting().attendGeneration();
    const bool needs_trust = CommandTrust::NeedsTrust(command->number);
    trust_.Submit(*sender_id, event_->roomType(), needs_trust,
                  [this, command, sender_id, generation](bool trusted) {
                      if (!trusted) {
                          GW_WARN(kTag, "[%s], drop cmd %u from untrusted sender %s", "operator()",
                                  command->number, sender_id->c_str());
                          return;
                      }
                      // A command held back for the sender check belongs to its room visit.
                      if (generation != SVGatewayImpl::Get()->meeting().attendGeneration())
                          return;
                      Dispatch(*command);
                  });
}

void SVGatewayRoomCommands::Dispatch(const Command& command) {
    if (event_->roomType() == kLargeRoom) {
        auto delayed = largeRoomDelayedApis_.find(command.number);
        if (delayed != largeRoomDelayedApis_.end()) {
            DelayedShare(command, delayed->second);
            return;
        }
    }
    const auto& apis = command.source == Source::kBroadcast ? broadcastApis_ : customApis_;
    auto api = apis.find(command.number);
    if (api != apis.end()) {
        GATEWAY::RunInternally(api->second, command.dataText);
        return;
    }
    if (command.source == Source::kBroadcast) {
        if (!BroadcastRow(command))
            GW_WARN(kTag, "[%s] RoomBroadcast ,drop Unsupport cmd %lu,", "RoomBroadcast",
                    static_cast<unsigned long>(command.number));
    } else if (!CustomRow(command)) {
        GW_WARN(kTag, "[%s] ImRecvCustomCommand ,drop Unsupport cmd %lu ,", "operator()",
                static_cast<unsigned long>(command.number));
    }
}

bool SVGatewayRoomCommands::BroadcastRow(const Command& command) {
    switch (command.number) {
        case 2501:
            NotifyNumber(command, "/live_room/notify_enable_chat", "enable_chat");
            return true;
        case 2502:
            NotifyNumber(command, "/live_room/notify_enable_raise_hand", "enable_raise_hand");
            return true;
        case 2503:
            GATEWAY::RunInternally("/live_room/set_join_live_list_audience", command.dataText);
            return true;
        case 4001:
            GATEWAY::Notify("/im/notify_withdraw", "{\"data\":" + command.dataText + "}");
            return true;
        default:
            return SharedRow(command);
    }
}

bool SVGatewayRoomCommands::SharedRow(const Command& command) {
    switch (command.number) {
        case 5004:
            KickOut(command);
            return true;
        case 10000:
            PluginPassThrough(command);
            return true;
        case 100000:
            GATEWAY::Notify("/room/custom_message",
                            "{\"data\": { \"message\" : " + command.dataText + "}}");
            return true;
        default:
            return false;
    }
}

bool SVGatewayRoomCommands::CustomRow(const Command& command) {
    const UTILS::KivoJsonParser& data = command.data;
    const uint64_t own_uid = SVGatewayImpl::Get()->setting().GetUserId();
    const int32_t room_type = event_->roomType();
    auto user_body = [&data] {
        return GATEWAY::UserBody(static_cast<unsigned long long>(data["uid"]),
                                 TextMember(data, "nick_name"));
    };
    auto notify_in = [&](std::initializer_list<std::pair<int32_t, const char*>> rows) {
        for (const auto& row : rows) {
            if (row.first == room_type)
                GATEWAY::Notify(row.second, command.text);
        }
    };
    switch (command.number) {
        case 1009:
            GATEWAY::Notify("/live_room/notify_reject_invite_join_live", user_body());
            return true;
        case 1010:
            GATEWAY::Notify("/live_room/notify_stop_share", user_body());
            return true;
        case 1104:
            GATEWAY::RunInternally("/live_room/set_join_live_list", command.dataText);
            if (static_cast<unsigned>(data["delta"]) == 1 &&
                static_cast<unsigned long long>(data["target_uid"]) == own_uid)
                LiveSetUserInfo(data);
            return true;
        case 1105: {
            GATEWAY::RunInternally("/live_room/set_key_role_status", command.dataText);
            if (static_cast<unsigned long long>(data["uid"]) != own_uid)
                return true;
            const unsigned camera = data["camera"];
            const unsigned mic = data["mic"];
            if (camera != 0)
                event_->room().EnableCamera(camera == 2);
            if (mic != 0)
                event_->room().EnableMic(mic == 2);
            return true;
        }
        case 1107:
            event_->SetInviteToken(TextMember(data, "invite_token"));
            GATEWAY::Notify("/live_room/notify_invite_join_live", user_body());
            return true;
        case 1108:
            GATEWAY::RunInternally("/live_room/set_agree_request_join_live", command.dataText);
            if (static_cast<unsigned long long>(data["target_uid"]) == own_uid)
                LiveSetUserInfo(data);
            return true;
        case 12001:
            notify_in(
                {{3, "/edu_1v1_room/notify_invite_open"}, {1, "/meeting_room/notify_invite_open"}});
            return true;
        case 12002:
            notify_in({{3, "/edu_1v1_room/notify_respond_invite"},
                       {1, "/meeting_room/notify_respond_invite"}});
            return true;
        case 12003:
            notify_in({{5, "/large_room/notify_onstage_invite"}});
            return true;
        case 12004:
            notify_in({{5, "/large_room/notify_onstage_respond"}});
            return true;
        default:
            return SharedRow(command);
    }
}

void SVGatewayRoomCommands::NotifyNumber(const Command& command,
                                         const char* name,
                                         const char* member) {
    uint64_t value = 0;
    if (!GATEWAY::ReadDecimal(command.dataText, &value)) {
        GW_WARN(kTag, "[%s], cmd %u data is not a decimal number: %s", "RoomBroadcast",
                command.number, command.dataText.c_str());
        return;
    }
    GATEWAY::Notify(name,
                    std::string("{\"data\":{\"") + member + "\":" + std::to_string(value) + "}}");
}

void SVGatewayRoomCommands::DelayedShare(const Command& command, const std::string& api) {
    SVGatewayImpl* gateway = SVGatewayImpl::Get();
    const UTILS::KivoJsonParser& data = command.data;
    const std::string data_text = command.dataText;
    if (data.HasMember("operator_uid")) {
        const unsigned long long operator_uid = data["operator_uid"];
        if (operator_uid != 0 && operator_uid == gateway->setting().GetUserId()) {
            GATEWAY::RunInternally(api, data_text);
            return;
        }
    }
    long long command_time = data["timestamp"];
    const long long media_time = gateway->misc().GetMediaTimes();
    if (command_time == 0)
        command_time = gateway->misc().GetServertTimes();
    // The command's time stamp is outside input: a far one must not overflow.
    const long long diff = GATEWAY::SaturatedSub(command_time, media_time);
    long long delay = diff < 0 ? 0 : diff;
    if (delay > kMaxShareDelayMs)
        delay = kMaxShareDelayMs;
    const int32_t mode = StreamResourceMode(gateway->meeting().GetMeetingModel());
    if (media_time == 0 && mode == 2)
        delay = 0;
    GW_INFO(kTag,
            "[DelayNotify] mediaTime:%lld,cmdTime:%lld,diff:%lld,delay:%lld "
            "kivo_stream_resource_mode:%d ",
            media_time, command_time, diff, delay, mode);
    const uint64_t generation = gateway->meeting().attendGeneration();
    gateway->DelayRunInMainTask(
        [api, data_text, generation] {
            // Held back for one room visit only.
            if (generation != SVGatewayImpl::Get()->meeting().attendGeneration()) {
                GW_INFO(kTag, "[DelayNotify] dropped after the room was left: %s", api.c_str());
                return;
            }
            GATEWAY::RunInternally(api, data_text);
        },
        delay);
}

void SVGatewayRoomCommands::KickOut(const Command& command) {
    const UTILS::KivoJsonParser& data = command.data;
    const int reason = data["reason"];
    const unsigned code = reason == 2 ? 203 : reason == 3 ? 205 : reason == 4 ? 202 : 201;
    const std::string text = GATEWAY::CommandKickoutNotice(
        RoomNumber(command.roomId), static_cast<unsigned long long>(data["operator_uid"]),
        TextMember(data, "operator_name"), code, TextMember(data, "custom_msg"));
    event_->room().UnInit();
    GATEWAY::RunInternally("/room/quit", std::string());
    GATEWAY::Notify(GATEWAY::kNotifyKickout, text);
}

void SVGatewayRoomCommands::PluginPassThrough(const Command& command) {
    const UTILS::KivoJsonParser& data = command.data;
    UTILS::KivoJsonParser plugins = data["trans_data"]["plugins"];
    const bool has_plugins = plugins.GetSize() > 0;
    if (!data.HasMember("sub_cmd") || static_cast<long long>(data["sub_cmd"]) != kPluginSubCmd ||
        !has_plugins) {
        GATEWAY::Notify("/plugin/notify", command.text);
        return;
    }
    for (unsigned i = 0; i < plugins.GetSize(); ++i) {
        const unsigned long long plugin_id = plugins[i];
        UTILS::KivoJsonParser trans = data["trans_data"];
        auto doc = trans.GetDoc();
        if (!doc || !doc->IsObject())
            return;
        doc->EraseMember("plugin_id");
        doc->AddMember("plugin_id", rapidjson::Value(static_cast<uint64_t>(plugin_id)),
                       doc->GetAllocator());
        GATEWAY::Notify("/plugin/notify",
                        "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":" +
                            trans.GetContent() + "}}");
    }
}

void SVGatewayRoomCommands::LiveSetUserInfo(const UTILS::KivoJsonParser& data) {
    if (event_->roomType() != kLiveRoom) {
        GW_ERROR(kTag, "[%s], unknown meeting type: %d", __func__, event_->roomType());
        return;
    }
    const std::string params =
        "{\"target_uid\":" + std::to_string(static_cast<unsigned long long>(data["target_uid"])) +
        ",\"camera\":" + std::to_string(static_cast<unsigned>(data["camera"])) +
        ",\"mic\":" + std::to_string(static_cast<unsigned>(data["mic"])) +
        ",\"enable_share\":" + std::to_string(static_cast<unsigned>(data["enable_share"])) + "}";
    GATEWAY::RunInternally("/live_room/set_user_info", params);
}

}  // namespace KIVO
