#include "services/member_list/meeting/t_meeting_member_list_item_init_helper.h"

#include <QMetaEnum>

#include "common/log/log_stream.h"

namespace sorvel {
namespace services {

void TMeetingMemberListItemInitHelper::clear() {
    m_finished = false;
    m_pending = {kInitList, kInitCurrentMember};
    m_status.clear();
}

void TMeetingMemberListItemInitHelper::updateInitedStatus(PendingInitItem item, bool succeeded) {
    m_status.insert(item, succeeded);
    checkIfReady();
}

void TMeetingMemberListItemInitHelper::checkIfReady() {
    const QMetaEnum names = QMetaEnum::fromType<PendingInitItem>();
    QString uninited;
    for (PendingInitItem item : m_pending) {
        if (!m_status.value(item, false))
            uninited += QStringLiteral("%1, ").arg(QLatin1String(names.valueToKey(item)));
    }
    if (!uninited.isEmpty()) {
        if (uninited.size() > 2)
            uninited.chop(2);
        uninited += QStringLiteral(" is not uninted;");
        HALLA_INFO.noquote() << "uninited items:" << uninited;
    }
    if (m_status.size() != m_pending.size() && !m_pending.isEmpty()) {
        HALLA_INFO.noquote()
            << QStringLiteral("init process: %1/%2").arg(m_status.size()).arg(m_pending.size());
        return;
    }
    m_finished = true;
    bool succeeded = true;
    for (bool value : m_status)
        succeeded = succeeded && value;
    emit finished(succeeded);
}

}  // namespace services
}  // namespace sorvel
