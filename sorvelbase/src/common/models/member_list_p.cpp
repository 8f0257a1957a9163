/*
 * Keeps the sorted visible members, their index by ID and the unsorted invisible members in step.
 * A member added under an ID first displaces an invisible one with that ID, then either updates
 * the visible entry or is inserted at its sorted place. Batches gather plain new members and merge
 * them in one pass. A state change takes the member out and inserts it again, because its old
 * place may no longer fit. Signals about the list follow the change to the vectors, so slots see
 * the new contents.
 */
#include "common/models/member_list_p.h"

#include <algorithm>
#include <iterator>

#include <QMap>

#include "common/log/log_stream.h"
#include "common/models/member_list.h"

namespace {

// insertMember() marks a member virtual when its ID starts with this, which sends it to the
// invisible list; isArrival() tests the same prefix to keep such members out of the batch merge.
const char kPlaceholderIdPrefix[] = "i-rp-";

// One source shared by all lists. Until it is set it is empty, and copyInto() then takes the room
// kind as unknown.
TMemberListPrivate::RoomKindSource& roomKindSource() {
    static TMemberListPrivate::RoomKindSource source;
    return source;
}

}  // namespace

#define LIST_LOG HALLA_INFO.noquote()

void TMemberListPrivate::setRoomKindSource(RoomKindSource source) {
    roomKindSource() = std::move(source);
}

TMemberListPrivate::TMemberListPrivate(TMemberList* list) : QObject(nullptr), q_ptr(list) {}

TMemberListPrivate::~TMemberListPrivate() = default;

QString TMemberListPrivate::listName() const {
    return q_ptr->objectName();
}

// The ID is compared once more, so an index entry whose member no longer carries that ID counts as
// not found.
TMemberModelSharedPointer TMemberListPrivate::visibleWithId(const QString& id) const {
    const TMemberModelSharedPointer member = m_visibleById.value(id);
    return !member.isNull() && member->id() == id ? member : TMemberModelSharedPointer();
}

int TMemberListPrivate::indexOfVisible(const QString& id) const {
    const TMemberModelSharedPointer member = visibleWithId(id);
    if (member.isNull()) {
        return -1;
    }
    // Not a binary search: a member's place is stale until it is re-placed.
    const auto it = std::find(m_members.cbegin(), m_members.cend(), member);
    return it == m_members.cend() ? -1 : static_cast<int>(it - m_members.cbegin());
}

// When several members share an ID, the first in list order is indexed; null entries are left out.
void TMemberListPrivate::rebuildIndex() {
    m_visibleById.clear();
    m_visibleById.reserve(m_members.size());
    for (const TMemberModelSharedPointer& member : m_members) {
        if (!member.isNull() && !m_visibleById.contains(member->id())) {
            m_visibleById.insert(member->id(), member);
        }
    }
}

// Returns true when the member was inserted or an entry with its ID was updated, and false when it
// was null or insertMember() added nothing.
bool TMemberListPrivate::addMember(const TMemberModelSharedPointer& member) {
    if (member.isNull()) {
        LIST_LOG << QString("%1 member is null").arg(listName());
        return false;
    }
    LIST_LOG << QString("%1 current member count:%2, member:%3")
                    .arg(listName(), QString::number(m_members.size()), member->toString());
    // The placeholder leaves with its own signals before the real member appears. If `member` is
    // that same object, its virtual flag is cleared here, so it can go on to the visible list.
    removeInvisibleMemberInner(member->id(), true);
    if (indexOfVisible(member->id()) >= 0) {
        LIST_LOG << QString("%1 member is exists").arg(listName());
        // The result is ignored: for a listed ID the values are copied into the entry and the call
        // gives false, yet the list counts as changed. This path does not move the entry.
        updateMember(member);
        emit q_ptr->listUpdated();
        emit q_ptr->countChanged(visibleCount());
        return true;
    }
    if (!insertMember(member, Match::kIdAndName)) {
        return false;
    }
    emit q_ptr->memberAdded(member);
    emit q_ptr->listUpdated();
    emit q_ptr->countChanged(visibleCount());
    return true;
}

bool TMemberListPrivate::addMembers(const QVector<TMemberModelSharedPointer>& members) {
    // A merge needs both sides sorted. If a stale place or a new sorter has broken the order, the
    // members are added one by one instead.
    if (!std::is_sorted(m_members.cbegin(), m_members.cend(), m_sorter)) {
        bool changed = false;
        for (const TMemberModelSharedPointer& member : members) {
            // The call stands to the left of ||, since on the right an earlier success would skip
            // it.
            changed = addMember(member) || changed;
        }
        return changed;
    }
    LIST_LOG << QString("%1 current member count:%2, members:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(members.size()));
    m_visibleById.reserve(m_members.size() + members.size());
    QVector<TMemberModelSharedPointer> arrivals;
    bool changed = false;
    // Runs of new members are merged together, and anything else ends the run. For new A and B,
    // listed C, new D: A and B are merged, C is updated, then D is merged after the loop. Each run
    // emits listUpdated and countChanged once.
    for (const TMemberModelSharedPointer& member : members) {
        if (isArrival(member)) {
            // Listed by ID at once, so that a second one of the ID is no arrival.
            m_visibleById.insert(member->id(), member);
            arrivals.append(member);
            continue;
        }
        // Whatever addMember finds must already be in place.
        changed = placeArrivals(&arrivals) || changed;
        changed = addMember(member) || changed;
    }
    return placeArrivals(&arrivals) || changed;
}

// True when addMember() would do no more than a plain visible insert: the member is not null, not
// virtual and without the placeholder prefix, and its ID is in neither list.
bool TMemberListPrivate::isArrival(const TMemberModelSharedPointer& member) const {
    if (member.isNull() || member->isVirtual() ||
        member->id().startsWith(QLatin1String(kPlaceholderIdPrefix), Qt::CaseSensitive) ||
        !visibleWithId(member->id()).isNull()) {
        return false;
    }
    return std::none_of(m_invisibleMembers.cbegin(), m_invisibleMembers.cend(),
                        [&member](const TMemberModelSharedPointer& placeholder) {
                            return !placeholder.isNull() && placeholder->id() == member->id();
                        });
}

bool TMemberListPrivate::placeArrivals(QVector<TMemberModelSharedPointer>* arrivals) {
    if (arrivals->isEmpty()) {
        return false;
    }
    // The places one lower bound after another would give: each new member
    // goes before those it ties with, so ties end up latest first, ahead of
    // the members already listed.
    QVector<TMemberModelSharedPointer> sorted(arrivals->crbegin(), arrivals->crend());
    // Take X listed and A, B arriving, all tied. Reversing gives B, A; the stable sort keeps that,
    // and the merge yields B, A, X, just as inserting A and then B would.
    std::stable_sort(sorted.begin(), sorted.end(), m_sorter);
    if (m_members.isEmpty()) {
        m_members.swap(sorted);
    } else {
        QVector<TMemberModelSharedPointer> merged;
        merged.reserve(m_members.size() + sorted.size());
        // On ties std::merge takes from its first range, so the new members must be passed first
        // to land ahead of the listed ones.
        std::merge(sorted.cbegin(), sorted.cend(), m_members.cbegin(), m_members.cend(),
                   std::back_inserter(merged), m_sorter);
        m_members.swap(merged);
    }
    LIST_LOG << QString("%1 AFTER insert list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    QVector<TMemberModelSharedPointer> added;
    // Empties the caller's batch for the next run and lets the signals walk a local vector that
    // slots cannot alter. The whole run is already listed when the first memberAdded goes out.
    added.swap(*arrivals);
    for (const TMemberModelSharedPointer& member : added) {
        emit q_ptr->memberAdded(member);
    }
    emit q_ptr->listUpdated();
    emit q_ptr->countChanged(visibleCount());
    return true;
}

bool TMemberListPrivate::removeMember(const QString& id) {
    LIST_LOG << QString("%1 member id:%2").arg(listName(), id);
    // A placeholder with the ID goes without signals, and the result is still false if no visible
    // member has the ID.
    removeInvisibleMemberInner(id, false);
    const int index = indexOfVisible(id);
    if (index < 0) {
        return false;
    }
    // A copy of the pointer, not a reference: it keeps the member alive for the signal after the
    // vector has let go of it.
    const TMemberModelSharedPointer member = m_members[index];
    LIST_LOG << QString("%1 member:%2").arg(listName(), member->toString());
    m_members.remove(index);
    m_visibleById.remove(id);
    LIST_LOG << QString("%1 list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    emit q_ptr->memberRemoved(member);
    emit q_ptr->listUpdated();
    emit q_ptr->countChanged(visibleCount());
    return true;
}

// Makes the visible list hold the IDs of `list`: adds or updates those first, then removes the
// rest. An empty `list` therefore removes all visible members, while invisible ones with other IDs
// stay.
bool TMemberListPrivate::updateMembers(const QVector<TMemberModelSharedPointer>& list) {
    if (list.isEmpty() && m_members.isEmpty()) {
        return false;
    }
    bool changed = false;
    for (const TMemberModelSharedPointer& member : list) {
        changed = addMember(member) || changed;
    }
    // 1 means listed, 2 means wanted. With a and b listed and b and c passed in, a, b and c get 1
    // after the adding, b and c rise to 2, and a is removed. Collecting the IDs first also avoids
    // removing from the vector while iterating over it.
    QMap<QString, int> marks;
    for (const TMemberModelSharedPointer& member : m_members) {
        if (!member.isNull()) {
            marks[member->id()] = 1;
        }
    }
    for (const TMemberModelSharedPointer& member : list) {
        if (!member.isNull()) {
            marks[member->id()] = 2;
        }
    }
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        if (it.value() == 1) {
            changed = removeMember(it.key()) || changed;
        }
    }
    return changed;
}

// True only when the member had to be inserted; copying into a listed entry gives false. It emits
// no list signals itself, which is left to the caller.
bool TMemberListPrivate::updateMember(const TMemberModelSharedPointer& member) {
    if (member.isNull()) {
        LIST_LOG << QString("%1 member is NULL").arg(listName());
        return false;
    }
    LIST_LOG << QString("%1 member: %2").arg(listName(), member->toString());
    removeInvisibleMemberInner(member->id(), false);
    // The caller found the ID listed: update that entry even under a new name,
    // rather than list the ID twice.
    return insertMember(member, Match::kId);
}

// Moves a listed member to the place its present state calls for. It must come out first, because
// the lower bound in insertMember() relies on the remaining members being in order.
bool TMemberListPrivate::updateMember(const QString& id) {
    const int index = indexOfVisible(id);
    if (index < 0) {
        LIST_LOG << QString("%1 iter is invalid").arg(listName());
        return false;
    }
    const TMemberModelSharedPointer member = m_members[index];
    LIST_LOG << QString("%1 BEFORE ERASE, list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    m_members.remove(index);
    // Without this, insertMember() would find the same object through the index and return early,
    // leaving the member out of the list.
    m_visibleById.remove(id);
    LIST_LOG << QString("%1 AFTER ERASE, list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    return insertMember(member, Match::kIdAndName);
}

void TMemberListPrivate::updateMemberList() {
    LIST_LOG << "ENTRY";
    if (m_sortSuspended) {
        // Applies the waiting changes, then goes back to suspended. When there were any,
        // resumeSort() has already emitted listUpdated, so the signals below are skipped.
        const unsigned resumed = q_ptr->resumeSort();
        q_ptr->suspendSort();
        if (resumed > 0) {
            return;
        }
    }
    emit q_ptr->countChanged(visibleCount());
    emit q_ptr->listUpdated();
}

void TMemberListPrivate::replaceAfterStateChange(const QString& id) {
    LIST_LOG << QString("%1 member id: %2").arg(listName(), id);
    if (m_sortSuspended) {
        // Only the ID is kept, so the member is looked up on resuming; one that has left by then
        // is passed over.
        m_rememberedIds.append(id);
        return;
    }
    updateMember(id);
}

// Returns true only when an entry was added to one of the lists. With Match::kId a listed ID is
// enough to copy the values over; otherwise the two members must also compare equal.
bool TMemberListPrivate::insertMember(const TMemberModelSharedPointer& member, Match match) {
    LIST_LOG << QString("%1 obj name:%2").arg(listName(), listName());
    if (member.isNull()) {
        LIST_LOG << QString("%1 member is null").arg(listName());
        return false;
    }
    LIST_LOG << QString("%1 member: %2, member list count: %3")
                    .arg(listName(), member->toString(), QString::number(m_members.size()));
    if (const TMemberModelSharedPointer entry = visibleWithId(member->id())) {
        // The same object already holds the values, so there is nothing to copy.
        if (entry == member) {
            return false;
        }
        if (match == Match::kId || *entry == *member) {
            copyInto(entry, member);
            return false;
        }
    }
    LIST_LOG << QString("%1 BEFORE insert list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    if (member->id().startsWith(QLatin1String(kPlaceholderIdPrefix), Qt::CaseSensitive)) {
        LIST_LOG << "ios screen share member, set virtual";
        // Must precede the isVirtual() test below, which picks the list.
        member->setIsVirtual(true);
    }
    if (member->isVirtual()) {
        LIST_LOG << QString("%1 push the member: %2 %3 to invisible list")
                        .arg(listName(), member->id(), member->name());
        m_invisibleMembers.append(member);
    } else {
        // The lower bound is the first place not ordered before `member`, so a newcomer goes ahead
        // of those it ties with, as in placeArrivals().
        const auto place = std::lower_bound(m_members.begin(), m_members.end(), member, m_sorter);
        m_members.insert(place, member);
        m_visibleById.insert(member->id(), member);
    }
    LIST_LOG << QString("%1 AFTER insert list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    return true;
}

// Overwrites the listed object instead of replacing it, so code that holds a pointer to the entry
// sees the new values and the index stays valid.
void TMemberListPrivate::copyInto(const TMemberModelSharedPointer& entry,
                                  const TMemberModelSharedPointer& from) {
    entry->setName(from->name());
    entry->setRole(from->role());
    entry->setShareEnabled(from->shareEnabled());
    entry->setChatEnabled(from->chatEnabled());
    entry->setCameraEnabled(from->cameraEnabled(), QVariantMap());
    entry->setMicrophoneEnabled(from->microphoneEnabled(), QVariantMap());
    entry->setDrawEnabled(from->drawEnabled());
    const RoomKindSource& source = roomKindSource();
    const RoomKind kind = source ? source() : RoomKind::kUnknown;
    // Attributes that belong to one kind of room are copied only in that kind; in other rooms, or
    // with no source set, the entry keeps its own.
    if (kind == RoomKind::kLarge) {
        entry->largeAttributesForWrite().setOnStageStatus(from->largeAttributes().onStageStatus());
        entry->largeAttributesForWrite().setOnStageTimestamp(
            from->largeAttributes().onStageTimestamp());
    } else if (kind == RoomKind::kMeeting) {
        entry->meetingAttributesForWrite().setIsWait(from->meetingAttributes().isWait());
    }
}

// Takes out the first invisible member with the ID and returns it, or null. Callers pass `notify`
// as false when the removal should raise no list signals.
TMemberModelSharedPointer TMemberListPrivate::removeInvisibleMemberInner(const QString& id,
                                                                         bool notify) {
    LIST_LOG << QString("%1 member id:%2").arg(listName(), id);
    TMemberModelSharedPointer placeholder;
    for (int i = 0; i < m_invisibleMembers.size(); ++i) {
        if (!m_invisibleMembers[i].isNull() && m_invisibleMembers[i]->id() == id) {
            LIST_LOG << QString("%1 remove invisible member id: %2").arg(listName(), id);
            placeholder = m_invisibleMembers[i];
            m_invisibleMembers.remove(i);
            // Clears the mark so that the same object can later be inserted as a visible member.
            placeholder->setIsVirtual(false);
            break;
        }
    }
    LIST_LOG << QString("%1 list size:%2, invisible list size:%3")
                    .arg(listName(), QString::number(m_members.size()),
                         QString::number(m_invisibleMembers.size()));
    // The signals wait until the vector has changed, and the local pointer keeps the placeholder
    // alive while slots use it.
    if (notify && !placeholder.isNull()) {
        emit q_ptr->memberRemoved(placeholder);
        emit q_ptr->listUpdated();
        emit q_ptr->countChanged(visibleCount());
    }
    return placeholder;
}
