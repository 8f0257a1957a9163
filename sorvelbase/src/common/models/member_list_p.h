// The changing side of TMemberList, for the member-list services. Every
// operation answers true when something changed unless noted. Null members are
// refused with a log line and false. Main thread only.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include "common/models/member_list_sorter.h"
#include "common/models/member_model.h"

class TMemberList;

class TMemberListPrivate : public QObject {
    Q_OBJECT
  public:
    // What an in-place update copies beyond the common fields depends on the
    // room: the on-stage state in a large class, the waiting flag elsewhere,
    // neither while no room-entrance service is known.
    enum class RoomKind { kUnknown, kMeeting, kLarge };
    typedef std::function<RoomKind()> RoomKindSource;
    // Process-wide; the owner of the room-entrance service installs it. An
    // empty function means kUnknown.
    static void setRoomKindSource(RoomKindSource source);

    explicit TMemberListPrivate(TMemberList* list);
    ~TMemberListPrivate() override;

    // Adds a new member at its sorted place (or among the invisible members),
    // or updates the listed member of the same ID in place.
    bool addMember(const TMemberModelSharedPointer& member);
    // addMember for each member in order, with the same resulting list; a run
    // of members new to the list (no entry or placeholder of their ID, not
    // virtual) is placed with one sort and merge instead of one insertion
    // each, then announced: memberAdded for each in order, one listUpdated
    // and one countChanged. A list whose order is stale (a change not yet
    // re-placed) takes each member by addMember.
    bool addMembers(const QVector<TMemberModelSharedPointer>& members);
    bool removeMember(const QString& id);
    // Makes the visible list equal to `list`.
    bool updateMembers(const QVector<TMemberModelSharedPointer>& list);
    // Drops a placeholder of the same ID silently, then inserts the member; a
    // listed member of the same ID is updated in place.
    bool updateMember(const TMemberModelSharedPointer& member);
    // Takes the visible member out and inserts it again at its sorted place.
    bool updateMember(const QString& id);
    void updateMemberList();

  private:
    friend class TMemberList;

    enum class Match { kIdAndName, kId };

    bool insertMember(const TMemberModelSharedPointer& member, Match match);
    bool isArrival(const TMemberModelSharedPointer& member) const;
    // Places and announces the arrivals gathered by addMembers, emptying them.
    bool placeArrivals(QVector<TMemberModelSharedPointer>* arrivals);
    void copyInto(const TMemberModelSharedPointer& entry, const TMemberModelSharedPointer& from);
    TMemberModelSharedPointer removeInvisibleMemberInner(const QString& id, bool notify);
    int indexOfVisible(const QString& id) const;
    TMemberModelSharedPointer visibleWithId(const QString& id) const;
    void rebuildIndex();
    void replaceAfterStateChange(const QString& id);
    uint visibleCount() const { return static_cast<uint>(m_members.size()); }
    QString listName() const;

    TMemberList* q_ptr;
    QVector<TMemberModelSharedPointer> m_invisibleMembers;
    bool m_sortSuspended = false;
    QStringList m_rememberedIds;
    QVector<TMemberModelSharedPointer> m_members;
    // The visible members by ID, so that arrivals are not a scan of the list.
    QHash<QString, TMemberModelSharedPointer> m_visibleById;
    TMemberListSorter m_sorter;
};
