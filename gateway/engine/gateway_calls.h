// What the engine side asks of the gateway core, in one place. "gateway_mt".
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace GATEWAY {

// A call the gateway makes itself: a new number, nobody answered.
void RunInternally(const std::string& api, const std::string& params);
void Notify(const std::string& name, const std::string& json);
void Answer(uint32_t seq, const std::string& api, const std::string& result);

// "/<family>/<method>" for a room type (1 and 4 meeting room, 2 live room,
// 3 one-to-one class, 5 large room); "" for any other type.
std::string RoomFamilyApi(int32_t room_type, const char* method);

}  // namespace GATEWAY
}  // namespace KIVO
