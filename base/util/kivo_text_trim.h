// Space trimming of standard strings. Only the space character (0x20) is cut;
// tabs and line breaks stay. Reentrant.
#pragma once

#include <string>

#include "base/base_export.h"

namespace KIVO {
namespace UTILS {

KIVO_BASE_API std::string ltrim(const std::string& text);
KIVO_BASE_API std::string rtrim(const std::string& text);
KIVO_BASE_API std::string trim(const std::string& text);

}  // namespace UTILS
}  // namespace KIVO
