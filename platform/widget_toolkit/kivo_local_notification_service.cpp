/*
 * Keeps one list of notifications, keyed by identifier, behind a single shared object. Scheduling
 * stores an entry, the removal methods drop entries, and an answer takes its entry out before the
 * signal tells listeners.
 */
#include "platform/widget_toolkit/kivo_local_notification_service.h"

KivoLocalNotificationService* KivoLocalNotificationService::instance() {
    static KivoLocalNotificationService service;
    return &service;
}

// A linear search; -1 means absent, and the callers test for that before they index the list.
int KivoLocalNotificationService::indexOf(const QString& identifier) const {
    for (int i = 0; i < m_delivered.size(); ++i) {
        if (m_delivered.at(i).identifier == identifier)
            return i;
    }
    return -1;
}

void KivoLocalNotificationService::scheduleNotification(const QString& identifier,
                                                        const QDateTime& fireTime,
                                                        const QString& title,
                                                        const QString& body,
                                                        const QString& actionButtonTitle,
                                                        const QString& otherButtonTitle,
                                                        int userInfo) {
    KivoLocalNotification notification{identifier,        fireTime,         title,   body,
                                       actionButtonTitle, otherButtonTitle, userInfo};
    const int index = indexOf(identifier);
    // A known identifier is overwritten in its old position, so identifiers stay unique. The entry
    // counts as delivered at once; fireTime is stored but starts no timer here.
    if (index >= 0)
        m_delivered[index] = notification;
    else
        m_delivered.append(notification);
}

void KivoLocalNotificationService::removeDeliveredNotification(const QString& identifier) {
    const int index = indexOf(identifier);
    if (index >= 0)
        m_delivered.removeAt(index);
}

void KivoLocalNotificationService::cancelAllDeliveredNotifications() {
    m_delivered.clear();
}

bool KivoLocalNotificationService::isDelivered(const QString& identifier) const {
    return indexOf(identifier) >= 0;
}

void KivoLocalNotificationService::fireNotification(const QString& identifier, bool activated) {
    // Removal comes first, so a directly connected slot finds isDelivered false and may schedule
    // the same identifier again without losing the new entry.
    removeDeliveredNotification(identifier);
    emit notificationFired(identifier, activated);
}
