// One lifetime scope's registry from interface ID to component.
//
// Components are QObjects that implement interface classes declared with
// Q_DECLARE_INTERFACE; each is registered under the ID of an interface and
// found by interface type, or joined to other objects' signals and slots by ID
// and Qt's textual signatures ("2signal(int)", "1slot(int)"). The registry
// holds guarded pointers and owns nothing: an ID whose object was destroyed
// reads as empty and accepts a new object. The context itself is owned by its
// Qt parent (the module that fills it). Main thread; the registry's recursive
// mutex only guards addInterface, removeInterface and interfaceObject.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>

#include "common/log/log_stream.h"

class TApplicationContext : public QObject {
    Q_OBJECT

  public:
    explicit TApplicationContext(QObject* parent = nullptr);
    ~TApplicationContext() override;

    // False, with nothing written, for a null object, a widget, or an ID whose
    // object is alive.
    bool addInterface(const QString& id, QObject* object);
    // True when the ID had an entry, live or empty.
    bool removeInterface(const QString& id);
    // Null when absent. Asking leaves an (empty) entry for the ID.
    QPointer<QObject> interfaceObject(const QString& id);
    // Whether a live object is registered under the ID; leaves no entry.
    bool hasInterface(const QString& id) const;

    // The object registered under T's interface ID, cast to T (an interface
    // pointer type), or null with a warning.
    template <typename T>
    T queryInterface() const;

    // The registered object's signal to the receiver's slot. False with a
    // warning when the ID has no object; with Qt::UniqueConnection, false with
    // a warning when nothing was connected.
    bool connect(const QString& id,
                 const char* signal,
                 const QObject* receiver,
                 const char* slot,
                 Qt::ConnectionType type = Qt::AutoConnection);
    // The sender's signal to the registered object's slot.
    bool connect(const QObject* sender,
                 const char* signal,
                 const QString& id,
                 const char* slot,
                 Qt::ConnectionType type = Qt::AutoConnection);
    bool disconnect(const QString& id,
                    const char* signal,
                    const QObject* receiver,
                    const char* slot);
    // Every connection from the registered object to the receiver.
    bool disconnect(const QString& id, const QObject* receiver);

    // Announces that the owning module registered all its objects.
    void markModuleAddInterfacesFinished();

  signals:
    void moduleAddInterfacesFinished();

  private:
    QPointer<QObject> lookUp(const QString& id);
    static void warnNotInstalled(const QString& id);
    static void warnUniqueFailure();

    QHash<QString, QPointer<QObject>> m_registry;
    mutable QRecursiveMutex m_mutex;
};

template <typename T>
T TApplicationContext::queryInterface() const {
    const char* iid = qobject_interface_iid<T>();
    const QString id = iid ? QString::fromLatin1(iid) : QString();
    const auto entry = m_registry.constFind(id);
    if (iid == nullptr || entry == m_registry.constEnd()) {
        HALLA_WARNING << "not find interfaces Type....";
        return nullptr;
    }
    QObject* object = entry.value().data();
    if (object == nullptr) {
        HALLA_WARNING.noquote() << QStringLiteral("not set interfaces[%1] in context....").arg(id);
        return nullptr;
    }
    T cast = qobject_cast<T>(object);
    if (cast == nullptr) {
        HALLA_WARNING
            << "please use Q_DECLARE_INTERFACE macro apply in the interface definition...";
        return nullptr;
    }
    return cast;
}
