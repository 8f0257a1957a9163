/*
 * Decides which of two members comes first through a chain of rules, where a later rule counts
 * only if the earlier ones leave the pair equal: host, local user, role rank, then a tie-break
 * chosen by list type that ends in the member ID. Member state is read afresh at each comparison,
 * so a change of role, share right, stage state or time can leave a sorted list stale until the
 * member is placed again.
 */
#include "common/models/member_list_sorter.h"

#include <QDateTime>

#include "common/models/member_model.h"

namespace {

// Rank is the position in this table, not the role number, so 8 sorts before 4.
const TMemberRole kRolePriority[] = {kMemberRoleHost, kMemberRoleAdmin, kMemberRoleGuest,
                                     kMemberRoleAssistantHost};

// Negative when a sorts first, positive when b does, 0 when equal. Valid times
// come before invalid ones so that mixed pairs never contradict the time order.
int compareTimes(const QDateTime& a, const QDateTime& b) {
    if (a.isValid() != b.isValid()) {
        return a.isValid() ? -1 : 1;
    }
    if (!a.isValid()) {
        return 0;
    }
    const qint64 left = a.toMSecsSinceEpoch();
    const qint64 right = b.toMSecsSinceEpoch();
    // Compared instead of subtracted, since a 64-bit difference need not fit the int result.
    return left < right ? -1 : (left > right ? 1 : 0);
}

// Compares text, not numbers: "10" sorts before "9".
bool byId(const TMemberModelSharedPointer& a, const TMemberModelSharedPointer& b) {
    return a->id() < b->id();
}

bool byTimeThenId(const QDateTime& timeA,
                  const QDateTime& timeB,
                  const TMemberModelSharedPointer& a,
                  const TMemberModelSharedPointer& b) {
    const int order = compareTimes(timeA, timeB);
    return order != 0 ? order < 0 : byId(a, b);
}

// Join time counts only between two members who may share; when neither may, the ID decides alone.
bool meetingTieBreak(const TMemberModelSharedPointer& a, const TMemberModelSharedPointer& b) {
    if (a->shareEnabled() != b->shareEnabled()) {
        return a->shareEnabled();
    }
    if (a->shareEnabled()) {
        return byTimeThenId(a->meetingAttributes().joinRoomTime(),
                            b->meetingAttributes().joinRoomTime(), a, b);
    }
    return byId(a, b);
}

bool largeTieBreak(const TMemberModelSharedPointer& a, const TMemberModelSharedPointer& b) {
    const bool aOnStage = a->largeAttributes().onStageStatus() == kOnStageStatusOn;
    const bool bOnStage = b->largeAttributes().onStageStatus() == kOnStageStatusOn;
    if (aOnStage != bOnStage) {
        return aOnStage;
    }
    // Both are on stage here, so the stage time decides and the share right is not looked at.
    if (aOnStage) {
        return byTimeThenId(a->largeAttributes().onStageTimestamp(),
                            b->largeAttributes().onStageTimestamp(), a, b);
    }
    if (a->shareEnabled() != b->shareEnabled()) {
        return a->shareEnabled();
    }
    return byTimeThenId(a->meetingAttributes().joinRoomTime(),
                        b->meetingAttributes().joinRoomTime(), a, b);
}

}  // namespace

TMemberListSorter::TMemberListSorter(ListType listType, bool /*unused*/) : m_listType(listType) {}

bool TMemberListSorter::operator()(const TMemberModelSharedPointer& a,
                                   const TMemberModelSharedPointer& b) const {
    if (a.isNull() || b.isNull()) {
        return false;
    }
    if (a->isHost() != b->isHost()) {
        return a->isHost();
    }
    if (a->isCurrentMember() != b->isCurrentMember()) {
        return a->isCurrentMember();
    }
    switch (m_listType) {
        case kListTypeMeeting:
            return sortFunc(a, b, meetingTieBreak);
        case kListTypeLarge:
            return sortFunc(a, b, largeTieBreak);
    }
    return false;
}

bool TMemberListSorter::sortFunc(const TMemberModelSharedPointer& a,
                                 const TMemberModelSharedPointer& b,
                                 const TieBreak& tieBreak) {
    // Guest (8) against assistant host (4): 1 and 32 match neither, then 8 matches a, giving true.
    // Roles 0 and 2 are not in the table, so that pair leaves the loop undecided and goes to the
    // tie-break.
    if (a->role() != b->role()) {
        for (TMemberRole role : kRolePriority) {
            if (a->role() == role) {
                return true;
            }
            if (b->role() == role) {
                return false;
            }
        }
    }
    return tieBreak(a, b);
}

// The values are bits that add up: share and microphone without camera give 8 + 2 = 10. The
// ordering above does not consult them.
int TMemberListSorter::sortFlags(const TMemberModelSharedPointer& member) {
    if (member.isNull()) {
        return 0;
    }
    int flags = 0;
    if (member->shareEnabled()) {
        flags |= 8;
    }
    if (member->cameraEnabled()) {
        flags |= 4;
    }
    if (member->microphoneEnabled()) {
        flags |= 2;
    }
    return flags;
}
