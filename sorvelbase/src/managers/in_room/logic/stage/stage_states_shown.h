// StageStatesShown: the place on the stage this client last showed for each
// member of a large class. A return re-reads the lists (the own record is
// cleared first), so the states they pass through are not news; only a
// state that differs from the one shown is. Main thread.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include "common/models/member_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class StageStatesShown {
  public:
    // Whether a member's change to `onStage` is to be told. While the lists
    // are being read, only a change from a state already shown is; once read,
    // any change of state is. Either way it becomes the state shown.
    bool takeChange(const QString& memberId, bool onStage, bool listsRead);

    // The lists are read: the members whose place differs from the one shown
    // (changed while this client was away). The listed members' places become
    // the ones shown; members no longer listed are forgotten.
    QVector<TMemberModelSharedPointer> takeListed(const QVector<TMemberModelSharedPointer>& listed);

    // A member who came in: its place is the one shown, unless one was
    // shown already (a read after a return lists it again).
    void meet(const QString& memberId, bool onStage) {
        if (!m_shown.contains(memberId))
            m_shown.insert(memberId, onStage);
    }

    void clear() { m_shown.clear(); }

  private:
    QHash<QString, bool> m_shown;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
