// Strict decimal reads of outside texts: digits only (an optional leading
// "-" for signed values), no spaces, no overflow. Pure; any thread.
#pragma once

#include <cstdint>
#include <string>

namespace KIVO {
namespace GATEWAY {

bool ReadDecimal(const std::string& text, uint64_t* value);
bool ReadDecimal(const std::string& text, int64_t* value);

}  // namespace GATEWAY
}  // namespace KIVO
