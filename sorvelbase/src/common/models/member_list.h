// An ordered list of room members that keeps itself sorted by its
// TMemberListSorter as members arrive, leave and change state. Visible members
// are always in sort order; invisible members (placeholders, see
// TMemberModel::isVirtual) are kept in arrival order and never sorted.
//
// The object name starts every log line. The member-list services change the
// list through d_func() (member_list_p.h); readers use the operations here.
// Signals are emitted synchronously, after the vectors have changed. Main
// thread only; no locks.
#pragma once

#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QVector>

#include "common/models/member_list_sorter.h"
#include "common/models/member_model.h"

class TMemberListPrivate;

class TMemberList : public QObject {
    Q_OBJECT
  public:
    explicit TMemberList(QObject* parent = nullptr);
    ~TMemberList() override;

    const QVector<TMemberModelSharedPointer>& members() const;
    const QVector<TMemberModelSharedPointer>& invisibleMembers() const;
    QVector<TMemberModelSharedPointer> queryMembersByRole(TMemberRole role) const;
    // The visible member with the ID, else the first invisible one, else null.
    // Lookups by ID take constant time: a listed member keeps its ID.
    TMemberModelSharedPointer query(const QString& id) const;
    // The visible member with the ID, or null.
    TMemberModelSharedPointer queryVisible(const QString& id) const;

    // Neither clear emits a signal.
    void clear();
    void clearIfNotInMemberIDs(const QStringList& ids);

    // While suspended, state changes reported through sortByStateChanged are
    // remembered and re-placed together by resumeSort, which returns how many
    // were remembered and emits one listUpdated when there were any.
    void suspendSort();
    unsigned resumeSort();
    // Re-places one member after its state changed; emits listUpdated after
    // that when `emitUpdate` is true (also while suspended).
    void sortByStateChanged(const QString& id, bool emitUpdate);
    // The visible list is not re-sorted.
    void setSorter(const TMemberListSorter& sorter);

    TMemberListPrivate* d_func() { return d_ptr.data(); }
    const TMemberListPrivate* d_func() const { return d_ptr.data(); }

  signals:
    void countChanged(uint count);
    void listUpdated();
    void memberAdded(TMemberModelSharedPointer member);
    void memberRemoved(TMemberModelSharedPointer member);

  private:
    friend class TMemberListPrivate;
    QScopedPointer<TMemberListPrivate> d_ptr;
};
