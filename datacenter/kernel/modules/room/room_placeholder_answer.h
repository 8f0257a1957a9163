// The answer of a "/room" name whose request is not built yet: -2 for
// parameters that are not JSON, otherwise -6 "execute failed", once, on the
// main task. Any thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {

uint32_t RoomPlaceholderAnswer(const std::string& api, const std::string& params);

}  // namespace KIVO
