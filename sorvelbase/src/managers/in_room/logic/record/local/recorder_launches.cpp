/*
 * Keeps the list and its mutex as function statics, created on first use, with each public
 * function holding the lock throughout.
 */
#include "managers/in_room/logic/record/local/recorder_launches.h"

#include <QMutex>
#include <QMutexLocker>

namespace recorder_launches {

namespace {

QMutex& mutex() {
    static QMutex lock;
    return lock;
}

QStringList& list() {
    static QStringList programs;
    return programs;
}

}  // namespace

void note(const QString& program) {
    QMutexLocker lock(&mutex());
    list() << program;
}

QStringList programs() {
    QMutexLocker lock(&mutex());
    // Returns a copy made under the lock, so later notes do not alter it.
    return list();
}

void clear() {
    QMutexLocker lock(&mutex());
    list().clear();
}

}  // namespace recorder_launches
