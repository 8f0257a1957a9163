// The identity and room members the "/im" requests add to the caller's
// parameters. They differ per operation: send, get and translate carry the
// conference id as a number, history and the user signature as text; send
// alone carries "role", "im_type" and "appid"; send and translate carry
// "nick_name". Reads the settings store when called (on "halladc_mt").
#pragma once

#include <cstdint>
#include <string>

#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

enum class ImRequest { SendMessage, GetMessage, GetHistoryMessage, Translate, GetUserSig };

// 2 in a live room (2) or a large room (5), 1 for any other meeting type.
unsigned ImTypeOfMeetingType(int type);

// The conference id text as a number: "" is 0; anything but decimal digits,
// or a value beyond 64 bits, is refused.
bool ConferenceIdNumber(const std::string& text, unsigned long long* number);

// False, with `map` untouched, when the request sends the conference id as a
// number and the current one is not a decimal number.
bool FillImRequestFields(ImRequest request, VariantMap& map);

}  // namespace KIVO
