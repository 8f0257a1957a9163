// The meeting model: the room of the last successful attend. A record is
// filled once on "gateway_mt" and then shared read-only; the pointer to it
// is swapped atomically because engine threads read it too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KIVO {

struct SVGatewayMeetingModel {
    uint64_t timestamp = 0;
    int32_t roomType = 0;
    std::string roomId;
    std::string roomToken;
    int32_t maxAttendeeCount = 0;
    uint32_t appId = 0;
    std::string appSignature;
    std::string dataText;  // the attend's "data" object as received

    // The application signature; decrypted from the room token (which then
    // also sets appId) when the attend carried none. Empty on failure.
    // Call on "gateway_mt".
    std::string GetAppSignature();
};

using SVGatewayMeetingModelPtr = std::shared_ptr<SVGatewayMeetingModel>;

}  // namespace KIVO
