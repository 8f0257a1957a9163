/*
 * Resolves pairs of a member signal and a slot name into method indexes once, then connects any
 * number of members by those indexes. The constructor does all the checking against the receiver's
 * meta-object and keeps the pairs that fit, so connect() only walks the finished table.
 */
#include "services/member_list/common/member_relays.h"

#include <QByteArray>

#include "common/log/log_stream.h"
#include "common/models/member_model.h"

namespace sorvel {
namespace services {
namespace member_list {
namespace {

// The slot of that name, or an invalid method.
QMetaMethod slotNamed(const QMetaObject& receiverClass, const char* name) {
    // The scan starts at index 0, where the base classes' methods stand, and the first match wins.
    // Of several slots with one name only the lowest index is ever found.
    for (int i = 0; i < receiverClass.methodCount(); ++i) {
        const QMetaMethod method = receiverClass.method(i);
        if (method.methodType() == QMetaMethod::Slot && method.name() == name)
            return method;
    }
    return QMetaMethod();
}

bool sameParameters(const QMetaMethod& signal, const QMetaMethod& slot) {
    if (signal.parameterCount() != slot.parameterCount())
        return false;
    for (int i = 0; i < signal.parameterCount(); ++i) {
        const int type = signal.parameterType(i);
        // Two unregistered types would both read as UnknownType and look equal, so an unknown type
        // fails the pair. Parameter types must be registered before the table is built.
        if (type == QMetaType::UnknownType || type != slot.parameterType(i))
            return false;
    }
    return true;
}

}  // namespace

MemberRelays::MemberRelays(const QMetaObject& receiverClass,
                           std::initializer_list<MemberRelay> relays) {
    for (const MemberRelay& relay : relays) {
        const QMetaMethod slot = slotNamed(receiverClass, relay.slot);
        if (!relay.signal.isValid() || !slot.isValid() || !sameParameters(relay.signal, slot)) {
            HALLA_CRITICAL.noquote()
                << "member relay does not fit:" << receiverClass.className() << relay.slot;
            continue;
        }
        // methodIndex() counts from the root of the class chain, so a pair holds for objects of
        // receiverClass and of classes derived from it, but for no other receiver.
        m_indexes.emplace_back(relay.signal.methodIndex(), slot.methodIndex());
    }
}

void MemberRelays::connect(TMemberModel* member, QObject* receiver, Qt::ConnectionType type) const {
    // Qt does not compare parameters when it connects by index; the check in the constructor
    // stands in for that.
    for (const auto& relay : m_indexes)
        QMetaObject::connect(member, relay.first, receiver, relay.second, type);
}

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
