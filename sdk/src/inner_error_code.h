// The in-room library's codes as public result codes; unknown codes give
// the general failure. Safe against concurrent first use.
#pragma once

#include "kivo_halla/kivo_halla_error.h"

namespace kivo_halla {

KivoHallaError InnerErrorCode2MeetingErrorCode(int code);

}  // namespace kivo_halla
