// Broadcast and barrage messages, and custom commands as they arrive from
// the engine.
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/gateway_calls.h"
#include "gateway/engine/room_notices.h"
#include "gateway/engine/sv_gateway_room_commands.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/log/gateway_log.h"
#include "gateway/modules/gateway_json_helpers.h"

namespace KIVO {
namespace {
constexpr const char kTag[] = "GatewayRoomEvent";
constexpr unsigned kCategoryChat = 1;
constexpr unsigned kCategorySignal = 2;

struct ImMessage {
    std::string text;
    unsigned long long senderId = 0;
    std::string senderName;
};

using Notices = std::vector<std::pair<std::string, std::string>>;

template <class Info>
std::vector<ImMessage> ToMessages(const Info* list, unsigned count) {
    std::vector<ImMessage> messages;
    for (unsigned i = 0; i < count; ++i) {
        ImMessage message;
        message.text = GATEWAY::FieldText(list[i].message);
        // A sender ID that is not a number reads as 0.
        message.senderId =
            strtoull(GATEWAY::FieldText(list[i].from_user.user_id).c_str(), nullptr, 10);
        message.senderName = GATEWAY::FieldText(list[i].from_user.user_name);
        messages.push_back(std::move(message));
    }
    return messages;
}

// On the engine's thread; the notifications of one report go out together.
void RecvMessage(const std::vector<ImMessage>& messages) {
    const uint64_t own_uid = SVGatewayImpl::Get()->setting().GetUserId();
    auto notices = std::make_shared<Notices>();
    for (const ImMessage& message : messages) {
        GW_INFO(kTag, "[%s], userId: %llu, userName: %s, message: %s", "RecvMessage",
                message.senderId, message.senderName.c_str(),
                GATEWAY::LogSafe(message.text).c_str());
        if (message.text.empty())
            continue;
        UTILS::KivoJsonParser json(message.text.c_str());
        if (!json.IsValid())
            continue;
        const unsigned category = json["message_category"];
        const unsigned type = json["message_type"];
        const std::string content = json.HasMember("message_content")
                                        ? static_cast<std::string>(json["message_content"])
                                        : std::string();
        if (category == kCategoryChat) {
            if (static_cast<unsigned long long>(json["uid"]) != own_uid)
                notices->emplace_back("/im/notify_message", "{\"data\":" + json.GetContent() + "}");
        } else if (category == kCategorySignal && type == 1 && content == "101") {
            notices->emplace_back("/live_room/notify_online",
                                  GATEWAY::UserBody(message.senderId, message.senderName));
        }
    }
    if (notices->empty())
        return;
    SVGatewayImpl::Get()->AsyncRunInMainTask([notices] {
        for (const auto& notice : *notices)
            GATEWAY::Notify(notice.first, notice.second);
    });
}

template <class Info>
void ReceiveMessages(const char* function, const char* room_id, const Info* list, unsigned count) {
    if (!list)
        count = 0;
    GW_INFO(kTag, "[%s], roomId: %s, message_count: %u", function,
            GATEWAY::CallbackText(room_id).c_str(), count);
    if (count != 0)
        RecvMessage(ToMessages(list, count));
}

}  // namespace

void SVGatewayRoomEvent::ImRecvBroadcastMessage(const char* room_id,
                                                const kivo_broadcast_message_info* list,
                                                unsigned int count) {
    ReceiveMessages(__func__, room_id, list, count);
}

void SVGatewayRoomEvent::ImRecvBarrageMessage(const char* room_id,
                                              const kivo_barrage_message_info* list,
                                              unsigned int count) {
    ReceiveMessages(__func__, room_id, list, count);
}

void SVGatewayRoomEvent::ImRecvCustomCommand(const char* room_id,
                                             const kivo_user& from,
                                             const char* command) {
    auto room = std::make_shared<const std::string>(GATEWAY::CallbackText(room_id));
    auto text = std::make_shared<const std::string>(GATEWAY::CallbackText(command));
    auto sender_id = std::make_shared<const std::string>(GATEWAY::FieldText(from.user_id));
    auto sender_name = std::make_shared<const std::string>(GATEWAY::FieldText(from.user_name));
    GW_INFO(kTag, "[%s], roomId: %s, userId: %s, userName: %s, content: %s", __func__,
            room->c_str(), sender_id->c_str(), sender_name->c_str(),
            GATEWAY::LogSafe(*text).c_str());
    SVGatewayImpl::Get()->AsyncRunInMainTask([this, text, room, sender_id, sender_name] {
        commands_->CustomCommand(text, room, sender_id, sender_name);
    });
}

}  // namespace KIVO
