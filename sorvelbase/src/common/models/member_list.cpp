/*
 * Offers lookup, clearing and sort control over the vectors and ID index held by the private
 * object. State changes are either re-placed at once or, between suspendSort() and resumeSort(),
 * gathered as IDs and re-placed together.
 */
#include "common/models/member_list.h"

#include <algorithm>

#include <QSet>

#include "common/log/log_stream.h"
#include "common/models/member_list_p.h"

TMemberList::TMemberList(QObject* parent) : QObject(parent), d_ptr(new TMemberListPrivate(this)) {}

TMemberList::~TMemberList() = default;

const QVector<TMemberModelSharedPointer>& TMemberList::members() const {
    return d_ptr->m_members;
}

const QVector<TMemberModelSharedPointer>& TMemberList::invisibleMembers() const {
    return d_ptr->m_invisibleMembers;
}

QVector<TMemberModelSharedPointer> TMemberList::queryMembersByRole(TMemberRole role) const {
    QVector<TMemberModelSharedPointer> result;
    for (const TMemberModelSharedPointer& member : d_ptr->m_members) {
        if (!member.isNull() && member->role() == role) {
            result.append(member);
        }
    }
    return result;
}

TMemberModelSharedPointer TMemberList::query(const QString& id) const {
    if (const TMemberModelSharedPointer visible = queryVisible(id)) {
        return visible;
    }
    for (const TMemberModelSharedPointer& member : d_ptr->m_invisibleMembers) {
        if (!member.isNull() && member->id() == id) {
            return member;
        }
    }
    return TMemberModelSharedPointer();
}

TMemberModelSharedPointer TMemberList::queryVisible(const QString& id) const {
    return d_ptr->visibleWithId(id);
}

void TMemberList::clear() {
    HALLA_INFO.noquote() << "ENTRY";
    d_ptr->m_members.clear();
    d_ptr->m_visibleById.clear();
    d_ptr->m_invisibleMembers.clear();
}

void TMemberList::clearIfNotInMemberIDs(const QStringList& ids) {
    HALLA_INFO.noquote() << "ENTRY";
    const QSet<QString> kept(ids.cbegin(), ids.cend());
    // Null entries count as not listed, so they are dropped as well.
    auto notListed = [&kept](const TMemberModelSharedPointer& member) {
        return member.isNull() || !kept.contains(member->id());
    };
    for (auto* vector : {&d_ptr->m_members, &d_ptr->m_invisibleMembers}) {
        vector->erase(std::remove_if(vector->begin(), vector->end(), notListed), vector->end());
    }
    // The index shares ownership of the members, so without this the erased ones would stay alive
    // and still be found by ID.
    d_ptr->rebuildIndex();
}

void TMemberList::suspendSort() {
    HALLA_INFO.noquote() << "ENTRY";
    d_ptr->m_sortSuspended = true;
    // Drops IDs still waiting, so resume before suspending again if they matter.
    d_ptr->m_rememberedIds.clear();
}

unsigned TMemberList::resumeSort() {
    HALLA_INFO.noquote() << "ENTRY";
    // Must come before the loop, or replaceAfterStateChange() would only remember each ID again.
    d_ptr->m_sortSuspended = false;
    const QStringList remembered = d_ptr->m_rememberedIds;
    for (const QString& id : remembered) {
        d_ptr->replaceAfterStateChange(id);
    }
    if (!remembered.isEmpty()) {
        emit listUpdated();
    }
    d_ptr->m_rememberedIds.clear();
    // Counts reports, not members: an ID reported twice while suspended is re-placed twice and
    // adds 2.
    return static_cast<unsigned>(remembered.size());
}

void TMemberList::sortByStateChanged(const QString& id, bool emitUpdate) {
    d_ptr->replaceAfterStateChange(id);
    if (emitUpdate) {
        emit listUpdated();
    }
}

// Members keep the places the former sorter gave them, which is why addMembers() tests the order
// before merging.
void TMemberList::setSorter(const TMemberListSorter& sorter) {
    d_ptr->m_sorter = sorter;
}
