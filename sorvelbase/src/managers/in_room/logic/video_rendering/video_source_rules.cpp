/*
 * Decides which members get a video tile, computes the number that orders them, and builds or
 * takes apart the IDs involved. The room type selects the rule in both isMemberSourceVisible and
 * weight, and nothing is stored between calls.
 */
#include "managers/in_room/logic/video_rendering/video_source_rules.h"

#include <QStringList>

#include "common/models/member_types.h"
#include "interfaces/services/entrance/room_config.h"

namespace video_source_rules {

namespace {

// Cast to signed, all three values are negative, yet they still compare host above administrator
// above other.
constexpr qint64 kHostWeight = static_cast<qint64>(0xF000000000000000ULL);
constexpr qint64 kAdminWeight = static_cast<qint64>(0xE000000000000000ULL);
constexpr qint64 kOtherWeight = static_cast<qint64>(0xC000000000000000ULL);
constexpr qint64 kJoinBase = 0xF0000000000LL;

qint64 msOrZero(const QDateTime& time) {
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// Kept within [0, kJoinBase] so a clock far off never reaches the group bits.
qint64 joinOrder(const TMemberModel& member) {
    // A member without a valid join time counts as joined at 0 and gets the full kJoinBase, the
    // highest place in the group.
    const qint64 joined = msOrZero(member.meetingAttributes().joinRoomTime());
    return qBound<qint64>(0, kJoinBase - joined, kJoinBase);
}

}  // namespace

QString placeholderId(const QString& hostUserId) {
    return QStringLiteral("%1_%2").arg(QLatin1String(kVirtualHostPrefix), hostUserId);
}

bool isMemberSourceVisible(int roomType, const TMemberModel* member) {
    if (member == nullptr)
        return false;
    if (roomType == RoomConfig::kConferenceTypeLarge) {
        return member->role() == kMemberRoleHost ||
               member->largeAttributes().onStageStatus() == 2;
    }
    return (member->cameraEnabled() || member->microphoneEnabled()) &&
           !member->meetingAttributes().isWait();
}

qint64 weight(int roomType, const TMemberModel& member) {
    if (roomType == RoomConfig::kConferenceTypeLarge) {
        if (member.role() == kMemberRoleHost)
            return kHostWeight;
        return kOtherWeight - msOrZero(member.largeAttributes().onStageTimestamp());
    }
    if (roomType == RoomConfig::kConferenceTypeMeeting) {
        const qint64 group = member.role() == kMemberRoleHost    ? kHostWeight
                             : member.role() == kMemberRoleAdmin ? kAdminWeight
                                                                 : kOtherWeight;
        // The join part fits in 44 bits and the groups differ only in the top four, so OR works as
        // addition. Joining at 1700000000000 ms gives 16492674416640 - 1700000000000 =
        // 14792674416640; joining a second later gives 1000 less.
        return group | joinOrder(member);
    }
    return kOtherWeight;
}

QString mainStreamUserId(const QString& streamId) {
    // Empty parts are kept so that positions hold: mac_main_42_7 gives 42, and mac_main__7 gives
    // an empty ID rather than 7.
    const QStringList parts = streamId.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() < 3 || parts.at(1) != QLatin1String("main"))
        return QString();
    return parts.at(2);
}

}  // namespace video_source_rules
