/*
 * Keeps a map from interface IDs to guarded object pointers and routes textual-signature
 * connections through it. The connect and disconnect forms resolve their ID with lookUp, which
 * warns when no live object is found, and then hand over to QObject. Because a guarded pointer
 * turns null when its object dies, an entry can exist and still be empty; addInterface treats such
 * an ID as free. The mutex covers access to the map, not the Qt calls made afterwards.
 */
#include "common/context/application_context.h"

#include <QMutexLocker>

TApplicationContext::TApplicationContext(QObject* parent) : QObject(parent) {}

TApplicationContext::~TApplicationContext() = default;

bool TApplicationContext::addInterface(const QString& id, QObject* object) {
    if (object == nullptr || object->isWidgetType()) {
        return false;
    }
    QMutexLocker lock(&m_mutex);
    // interfaceObject locks m_mutex again, which works only because the mutex is recursive; a
    // plain one would deadlock here.
    if (!interfaceObject(id).isNull()) {
        return false;
    }
    m_registry.insert(id, QPointer<QObject>(object));
    HALLA_INFO.noquote().nospace() << "add " << id << ", obj:" << object;
    return true;
}

bool TApplicationContext::removeInterface(const QString& id) {
    QMutexLocker lock(&m_mutex);
    // This counts entries, not live objects: after a failed lookUp of an ID, removing that ID
    // still returns true.
    if (m_registry.remove(id) == 0) {
        return false;
    }
    HALLA_INFO.noquote().nospace() << "remove " << id;
    return true;
}

QPointer<QObject> TApplicationContext::interfaceObject(const QString& id) {
    QMutexLocker lock(&m_mutex);
    // operator[] inserts a null pointer for an unknown ID, which is why this method cannot be
    // const.
    return m_registry[id];
}

bool TApplicationContext::hasInterface(const QString& id) const {
    QMutexLocker lock(&m_mutex);
    return !m_registry.value(id).isNull();
}

QPointer<QObject> TApplicationContext::lookUp(const QString& id) {
    QPointer<QObject> object = interfaceObject(id);
    if (object.isNull()) {
        warnNotInstalled(id);
    }
    return object;
}

void TApplicationContext::warnNotInstalled(const QString& id) {
    HALLA_WARNING.noquote() << id << "not install object ...";
}

void TApplicationContext::warnUniqueFailure() {
    HALLA_WARNING << "unique connect failure,Is the signal connection wrong or has been connected?";
}

bool TApplicationContext::connect(const QString& id,
                                  const char* signal,
                                  const QObject* receiver,
                                  const char* slot,
                                  Qt::ConnectionType type) {
    const QPointer<QObject> sender = lookUp(id);
    if (sender.isNull()) {
        return false;
    }
    const bool connected = bool(QObject::connect(sender.data(), signal, receiver, slot, type));
    // Qt::UniqueConnection is a flag that can be combined with another connection type, so it is
    // tested as a bit, not by equality.
    if (!connected && (type & Qt::UniqueConnection)) {
        warnUniqueFailure();
    }
    return connected;
}

bool TApplicationContext::connect(const QObject* sender,
                                  const char* signal,
                                  const QString& id,
                                  const char* slot,
                                  Qt::ConnectionType type) {
    const QPointer<QObject> receiver = lookUp(id);
    if (receiver.isNull()) {
        return false;
    }
    const bool connected = bool(QObject::connect(sender, signal, receiver.data(), slot, type));
    if (!connected && (type & Qt::UniqueConnection)) {
        warnUniqueFailure();
    }
    return connected;
}

bool TApplicationContext::disconnect(const QString& id,
                                     const char* signal,
                                     const QObject* receiver,
                                     const char* slot) {
    const QPointer<QObject> sender = lookUp(id);
    if (sender.isNull()) {
        return false;
    }
    return QObject::disconnect(sender.data(), signal, receiver, slot);
}

bool TApplicationContext::disconnect(const QString& id, const QObject* receiver) {
    if (receiver == nullptr) {
        return false;  // Qt would cut the object's connections to every receiver
    }
    const QPointer<QObject> sender = lookUp(id);
    if (sender.isNull()) {
        return false;
    }
    // The null signal and null slot act as wildcards, so every connection between these two
    // objects goes.
    return QObject::disconnect(sender.data(), nullptr, receiver, nullptr);
}

void TApplicationContext::markModuleAddInterfacesFinished() {
    emit moduleAddInterfacesFinished();
}
