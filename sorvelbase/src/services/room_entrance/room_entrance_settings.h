// Built-in values of the room-entrance service, kept in one place. Each is a
// setting with this default.
#pragma once

namespace room_entrance_settings {

// The application signature the audio/video engine is created with: a
// placeholder, since the gateway's earlier start holds the real credentials
// and a second start keeps them.
constexpr char kEngineAppSignatureDigit = '0';
constexpr int kEngineAppSignatureLength = 64;

}  // namespace room_entrance_settings
