// MemberRelays: member signals connected to the relay slots of a member-list
// service's private part by method index. A connection by index needs no
// slot object of its own, and a large class connects ten signals of each of
// thousands of members whenever its list loads.
//
// A relay names a signal of TMemberModel and a slot of the receiver's class
// by name; each pair is looked up once, when the table is built, and must
// take the same parameters. A pair that does not is a programming error:
// it is logged and left unconnected. Build a table once per receiver class
// (a function-local static); main thread only.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include <QMetaMethod>
#include <QMetaObject>

class QObject;
class TMemberModel;

namespace sorvel {
namespace services {
namespace member_list {

struct MemberRelay {
    QMetaMethod signal;
    const char* slot;
};

class MemberRelays {
  public:
    // Relays connect in the given order: with the last-declared signal
    // first, the member's table of signals is sized once.
    MemberRelays(const QMetaObject& receiverClass, std::initializer_list<MemberRelay> relays);

    void connect(TMemberModel* member, QObject* receiver, Qt::ConnectionType type) const;

  private:
    // Signal and slot method indexes.
    std::vector<std::pair<int, int>> m_indexes;
};

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
