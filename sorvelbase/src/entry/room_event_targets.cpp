/*
 * Keeps a list of guarded pointers through which one event is posted to several objects, with
 * destroyed ones skipped on use rather than taken out.
 */
#include "entry/room_event_targets.h"

#include <QCoreApplication>

#include "entry/in_room_event.h"

bool TRoomEventTargets::add(QObject* object) {
    if (object == nullptr || m_objects.contains(object)) {
        return false;
    }
    m_objects.append(QPointer<QObject>(object));
    return true;
}

bool TRoomEventTargets::remove(QObject* object) {
    // Destroyed entries compare equal to null, so without the null test remove(nullptr) would take
    // them out and report success.
    return object != nullptr && m_objects.removeAll(object) > 0;
}

void TRoomEventTargets::post(const TInRoomEvent& event) const {
    for (const QPointer<QObject>& object : m_objects) {
        if (!object.isNull()) {
            // The event loop deletes a posted event after delivery, so each receiver needs its own
            // copy.
            QCoreApplication::postEvent(object.data(), new TInRoomEvent(event),
                                        Qt::NormalEventPriority);
        }
    }
}

void TRoomEventTargets::deleteAllLater() {
    for (const QPointer<QObject>& object : qAsConst(m_objects)) {
        if (!object.isNull()) {
            object->deleteLater();
        }
    }
    m_objects.clear();
}
