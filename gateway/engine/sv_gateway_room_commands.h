// Room broadcasts and custom commands: the command number selects a
// data-centre call run with the command's data, a notification, or a room
// action (kick-out, camera and microphone, plug-in pass-through). Share
// commands of large classes wait until the media time reaches the command's
// time. Commands that act on this user or on the share state run only for a
// trusted sender (CommandTrust).
//
// Everything runs on "gateway_mt". Owned by the room event object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/json/kivo_json_parser.h"
#include "gateway/engine/command_trust.h"

namespace KIVO {

class SVGatewayRoomEvent;

class SVGatewayRoomCommands {
  public:
    using SharedText = std::shared_ptr<const std::string>;

    explicit SVGatewayRoomCommands(SVGatewayRoomEvent* event);

    // The value of the room extra information "room_broadcast".
    void RoomBroadcast(const SharedText& value, const SharedText& room_id);
    // A custom command text sent to this user.
    void CustomCommand(const SharedText& text,
                       const SharedText& room_id,
                       const SharedText& sender_id,
                       const SharedText& sender_name);

  private:
    enum class Source { kBroadcast, kCustom };
    struct Command {
        Source source;
        uint32_t number = 0;
        UTILS::KivoJsonParser data;
        std::string dataText;
        std::string text;  // the command as read, without what followed it
        std::string roomId;
    };

    void Dispatch(const Command& command);
    bool BroadcastRow(const Command& command);
    bool CustomRow(const Command& command);
    // Rows both sources have.
    bool SharedRow(const Command& command);
    void DelayedShare(const Command& command, const std::string& api);
    void KickOut(const Command& command);
    void PluginPassThrough(const Command& command);
    void LiveSetUserInfo(const UTILS::KivoJsonParser& data);
    void NotifyNumber(const Command& command, const char* name, const char* member);

    SVGatewayRoomEvent* event_;
    CommandTrust trust_;
    std::map<uint32_t, std::string> customApis_;
    std::map<uint32_t, std::string> broadcastApis_;
    std::map<uint32_t, std::string> largeRoomDelayedApis_;
};

}  // namespace KIVO
