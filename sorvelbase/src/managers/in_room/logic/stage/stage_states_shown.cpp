/*
 * Decides which stage changes are worth telling by comparing each reported place with the last one
 * recorded for that member, then recording the new one.
 */
#include "managers/in_room/logic/stage/stage_states_shown.h"

#include "common/models/stage_offers.h"

namespace sorvel {
namespace inroom {
namespace mgr {

bool StageStatesShown::takeChange(const QString& memberId, bool onStage, bool listsRead) {
    const auto shown = m_shown.constFind(memberId);
    const bool known = shown != m_shown.constEnd();
    // A member with nothing recorded is news once the lists are read, even when off the stage;
    // during the read it is just recorded.
    const bool news = known ? shown.value() != onStage : listsRead;
    m_shown.insert(memberId, onStage);
    return news;
}

QVector<TMemberModelSharedPointer> StageStatesShown::takeListed(
    const QVector<TMemberModelSharedPointer>& listed) {
    QVector<TMemberModelSharedPointer> changed;
    QHash<QString, bool> now;
    for (const TMemberModelSharedPointer& member : listed) {
        if (!member || member->id().isEmpty())
            continue;
        const bool onStage = stage_offers::isOnStage(*member);
        const auto shown = m_shown.constFind(member->id());
        // A member listed twice is reported once, since its first entry is already in `now`.
        if (shown != m_shown.constEnd() && shown.value() != onStage && !now.contains(member->id()))
            changed.append(member);
        now.insert(member->id(), onStage);
    }
    m_shown = now;
    return changed;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
