// "/room/get_server_room_id": answered on "halladc_mt" from the settings'
// current conference id, with nothing sent. Any thread; returns the seq.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

// Refused parameters are logged under `handler`.
uint32_t AnswerServerRoomId(const char* handler, const std::string& api, const std::string& params);

// {"ret":{"code":0,"message":"success"}, "data": {"server_room_id": "<id>"}}
// with the id JSON-escaped.
std::string ServerRoomIdAnswer(const std::string& conference_id);

}  // namespace KIVO
