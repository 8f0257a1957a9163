// The rules of the room's video sources: who gets a tile, in which order,
// and which member a played stream belongs to. Pure functions. Main thread
// (the member model is read without a lock).
#pragma once

#include <QString>

#include "common/models/member_model.h"

namespace video_source_rules {

// "large_virtual_host_id": the seat page recognises the placeholder by it.
inline const char kVirtualHostPrefix[] = "large_virtual_host_id";

QString placeholderId(const QString& hostUserId);

// A large class shows the host and members on stage; any other room the
// members with camera or microphone on who are not waiting.
bool isMemberSourceVisible(int roomType, const TMemberModel* member);

// Higher first. Large class: host 0xF000..., others 0xC000... minus the
// on-stage time. Meeting room: 0xF000... (host), 0xE000... (administrator)
// or 0xC000..., each OR (0xF0000000000 - join ms), so earlier joiners come
// first within a group. Any other room 0xC000....
qint64 weight(int roomType, const TMemberModel& member);

// The user ID part of a main stream ID "mac_main_<user>_<room>"; empty for
// an ID of fewer than three parts or of another kind (record, auxiliary).
QString mainStreamUserId(const QString& streamId);

}  // namespace video_source_rules
