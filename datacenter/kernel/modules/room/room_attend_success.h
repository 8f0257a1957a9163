// What a room login does when the service accepts it (reply code 0): store
// the application, room and user, log into the push channel, make the room
// and document tokens, log the module of the room type in, restart the event
// reporter and compose the one result text.
//
// Runs on "halladc_mt", in one job, so nothing of another job interleaves.
// Nothing is rolled back when a later step fails. The result is always a text
// to deliver: an error result of code -2 or -103, the composed result, or the
// empty text when one of the four parts of the reply is missing (the
// composition then does not parse).
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

class KivoHallaConference;

// `reply` is the decrypted reply text; `app_signature` is the attend
// application signature, overwritten when the reply has "app_info".
std::string RunAttendSuccess(uint32_t seq,
                             const std::string& reply,
                             KivoHallaConference& room,
                             std::string& app_signature);

}  // namespace KIVO
