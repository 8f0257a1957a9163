/*
 * Looks objects up by class name, not by ID, so two IDs catalogued for one class get the same
 * object while it lives.
 */
#include "common/ioc/single_instance_ioc_container.h"

#include "common/log/log_stream.h"

TSingleInstanceIocContainer::~TSingleInstanceIocContainer() = default;

QObject* TSingleInstanceIocContainer::getBean(const QString& id, QObject* parent) {
    QString className;
    if (!findClassName(id, &className)) {
        return nullptr;
    }
    const QPointer<QObject> existing = m_instances.value(className);
    if (!existing.isNull()) {
        HALLA_INFO << "has exist instance";
        return existing.data();
    }
    QObject* created = TIocContainer::getBean(id, parent);
    // A failed creation stores a null pointer, which reads as absent, so the next request tries
    // again.
    m_instances.insert(className, QPointer<QObject>(created));
    return created;
}

void TSingleInstanceIocContainer::clear() {
    TIocContainer::clear();
    m_instances.clear();
}

void TSingleInstanceIocContainer::forgetInstances() {
    m_instances.clear();
}
