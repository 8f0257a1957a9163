// The local client's stream IDs: a prefix naming the kind ("mac_main_",
// "mac_aux_", "mac_media_", "mac_record_"), the user ID, "_" and the room ID.
// An ID that would reach kStreamIdLimit UTF-8 bytes is shortened the same way
// everywhere: the prefix, the user ID cut to fit (at a character boundary),
// "_" and 16 hex digits of SHA-1(user ID "|" room ID), so it stays unique per
// user and room and keeps the prefix by which its kind is recognised.
#pragma once

#include <QString>

namespace stream_ids {

constexpr int kStreamIdLimit = 64;

inline const char kMainPrefix[] = "mac_main_";
inline const char kAuxPrefix[] = "mac_aux_";
inline const char kMediaPrefix[] = "mac_media_";
inline const char kRecordPrefix[] = "mac_record_";

QString make(const QString& prefix, const QString& userID, const QString& roomID);

}  // namespace stream_ids
