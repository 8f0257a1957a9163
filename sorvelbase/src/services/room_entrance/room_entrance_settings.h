// Built-in values of the room-entrance service, kept in one place. Each is a
// setting with this default.
#pragma once

namespace room_entrance_settings {

// The application signature the audio/video engine is created with: a
// placeholder, since the gateway's earlier start holds the real credentials
// and a second start keeps them.
constexpr char kEngineAppSignatureDigit = '0';
constexpr int kEngineAppSignatureLength = 64;

// The pauses before the automatic attends of a room lost while its services
// could not be reached: the first, then doubling up to the longest (ms).
constexpr int kFirstRejoinPauseMs = 2000;
constexpr int kLongestRejoinPauseMs = 30000;

}  // namespace room_entrance_settings
