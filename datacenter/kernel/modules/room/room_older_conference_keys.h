// Member names of the conference requests of the "/room" module.
#pragma once

namespace KIVO {

inline constexpr char kConferenceKeyID[] = "room_id";
inline constexpr char kConferenceKeyTokenID[] = "room_number";
inline constexpr char kConferenceKeyBeginTimestamp[] = "begin_timestamp";
inline constexpr char kConferenceKeyEndTimestamp[] = "end_timestamp";

}  // namespace KIVO
