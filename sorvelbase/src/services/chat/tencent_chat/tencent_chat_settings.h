// Built-in values of the IM SDK transport, kept in one place. Each is a
// setting with this default.
#pragma once

#include <QtGlobal>

namespace tencent_chat_settings {

// The IM application's identifier: ten decimal digits.
constexpr quint64 kImApplicationId = 1400327183;
constexpr int kImLogLevel = 4;

}  // namespace tencent_chat_settings
