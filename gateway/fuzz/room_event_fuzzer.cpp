// libFuzzer target of the engine's room-event texts: room states with their
// extended data, room extra information, broadcasts, custom commands, the
// barrage results and the stream side information, delivered the way the
// engine's threads deliver them. The input is lines:
//   room <type> <status>                  the room the events find
//   state <state> <error> <extended text>
//   extra <key> <value>                   one record each line
//   broadcast <text>
//   command <sender id> <sender name> <text>
//   barrage <engine seq> <error>
//   sei <bytes>
// Whatever the texts, every notification is JSON and a pending login is
// answered at most once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gateway/core/gateway_seq.h"
#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/engine_text_fields.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/fuzz/gateway_fuzz_support.h"

namespace {

using KIVO::SVGatewayImpl;
using KIVO::SVGatewayRoomEvent;

constexpr char kRoom[] = "1042";

SVGatewayRoomEvent& Event() {
    return SVGatewayImpl::Get()->roomImpl().event();
}

// The first word of `line` (moved past), or "" at its end.
std::string Word(std::string* line) {
    const size_t end = line->find(' ');
    std::string word = line->substr(0, end);
    line->erase(0, end == std::string::npos ? line->size() : end + 1);
    return word;
}

long long Number(std::string* line) {
    return std::strtoll(Word(line).c_str(), nullptr, 10);
}

void SetUpRoom(std::string line) {
    const int32_t type = static_cast<int32_t>(Number(&line));
    const long long status = Number(&line);
    const uint32_t seq = KIVO::GATEWAY::KivoGetNextSeq();
    SVGatewayImpl::Get()->AsyncRunInMainTask([type, status, seq] {
        Event().BeginLogin(seq, type);
        if (status != KIVO::kRoomStatusLoggingIn)
            Event().SetRoomStatus(static_cast<KIVO::SVRoomStatus>(status));
    });
}

void Deliver(const std::string& kind, std::string line, std::vector<kivo_room_extra_info>* extras) {
    if (kind == "room") {
        SetUpRoom(line);
    } else if (kind == "state") {
        const int state = static_cast<int>(Number(&line));
        const int error = static_cast<int>(Number(&line));
        Event().RoomStateUpdate(kRoom, state, error, line.c_str());
    } else if (kind == "extra") {
        kivo_room_extra_info info;
        std::memset(&info, 0, sizeof(info));
        // The engine's fields need not end in NUL.
        const std::string key = Word(&line);
        std::memcpy(info.key, key.data(), std::min(key.size(), sizeof(info.key)));
        std::memcpy(info.value, line.data(), std::min(line.size(), sizeof(info.value)));
        extras->push_back(info);
    } else if (kind == "broadcast") {
        kivo_broadcast_message_info info;
        std::memset(&info, 0, sizeof(info));
        KIVO::GATEWAY::CopyUtf8Field(info.message, line);
        Event().ImRecvBroadcastMessage(kRoom, &info, 1);
    } else if (kind == "command") {
        const std::string id = Word(&line);
        const std::string name = Word(&line);
        Event().ImRecvCustomCommand(kRoom, KIVO::GATEWAY::MakeEngineUser(id, name), line.c_str());
    } else if (kind == "barrage") {
        const int seq = static_cast<int>(Number(&line));
        const int error = static_cast<int>(Number(&line));
        Event().ImSendBarrageMessageResult(kRoom, "m1", error, seq);
    } else if (kind == "sei") {
        Event().PlayerRecvSei("s1", reinterpret_cast<const unsigned char*>(line.data()),
                              static_cast<unsigned>(line.size()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gateway_fuzz::StartGateway();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<kivo_room_extra_info> extras;
    std::string line;
    while (std::getline(lines, line)) {
        const std::string kind = Word(&line);
        Deliver(kind, line, &extras);
        // Records of one report arrive together.
        if (kind != "extra" && !extras.empty()) {
            Event().RoomExtraInfoUpdate(kRoom, extras.data(), static_cast<unsigned>(extras.size()));
            extras.clear();
        }
    }
    if (!extras.empty())
        Event().RoomExtraInfoUpdate(kRoom, extras.data(), static_cast<unsigned>(extras.size()));
    gateway_fuzz::Settle();
    // The next input finds no room.
    SVGatewayImpl::Get()->AsyncRunInMainTask([] {
        Event().AbortLogin();
        SVGatewayImpl::Get()->roomImpl().UnInit();
    });
    gateway_fuzz::Settle();
    return 0;
}
