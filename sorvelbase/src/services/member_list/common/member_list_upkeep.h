// What the meeting and large-class member list services do alike: keeping
// the derived lists in step with a member, finding the members a new list
// drops, numbering loads so that stale replies are dropped, remembering
// when the server last set a member's switch, the strict server form of a
// member ID, and sending a switch change that shows at once and is undone
// only while nothing newer came. Main thread only.
#pragma once

#include <initializer_list>

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include "common/models/member_list.h"
#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/room/kivo_room_user_param.h"

namespace sorvel {
namespace services {
namespace member_list {

// Registers the attribute and reason types that the relays and
// notifications carry in queued signals.
void registerMemberAttributeTypes();

// The member a server record is about: the current member for the local
// user's ID, else the visible entry of `list`; null for someone new.
TMemberModelSharedPointer memberForRecord(const TMemberModelSharedPointer& currentMember,
                                          const TMemberList* list,
                                          const QString& id);

// Empties the lists without signals, disconnecting each member but the
// current one from `relays`.
void dropMembers(std::initializer_list<TMemberList*> lists,
                 const TMemberModelSharedPointer& currentMember,
                 QObject* relays);

// Takes the member out of every list; returns the entry the first list
// (the member list) had, or null.
TMemberModelSharedPointer removeFromLists(std::initializer_list<TMemberList*> lists,
                                          const QString& id);

// Whether `member` is the entry of `list` for its ID.
bool isListedIn(const TMemberList* list, const TMemberModelSharedPointer& member);

// Takes the member into, or out of, one list; an entry of the same ID that
// is another object gives way.
void keepIn(TMemberList* list, const TMemberModelSharedPointer& member, bool wanted);
// keepIn for each member, with `wanted` telling which belong; the members
// taken in go in together (TMemberListPrivate::addMembers).
void keepAllIn(TMemberList* list,
               const QVector<TMemberModelSharedPointer>& members,
               bool (*wanted)(const TMemberModel& member));

// The IDs of the member list (visible and invisible) that `kept` lacks.
QStringList idsNotIn(const TMemberList* list, const QSet<QString>& kept);

// The decimal IDs of server records.
QSet<QString> idsOf(const QVector<KivoGateway::Room::UserParam>& users);

// Counts loads and clears; a reply carries the count it was sent under.
class LoadCounter {
  public:
    quint64 current() const { return m_load; }
    void next() { ++m_load; }
    bool isCurrent(quint64 load) const { return load == m_load; }

  private:
    quint64 m_load = 0;
};

// The last server value of a member's switch (a user-status type): a stamp
// that changes whenever a reply or notification sets it, so that undoing a
// refused change never overwrites a newer server value.
class ServerStamps {
  public:
    void mark(const QString& id, int userStatusType) {
        m_stamps.insert(qMakePair(id, userStatusType), ++m_last);
    }
    // The switches every full member record sets: camera, microphone,
    // waiting, share and draw.
    void markRecord(const QString& id);
    quint64 stamp(const QString& id, int userStatusType) const {
        return m_stamps.value(qMakePair(id, userStatusType), 0);
    }

  private:
    QHash<QPair<QString, int>, quint64> m_stamps;
    quint64 m_last = 0;
};

// Applies a user-status notification record of type 1 to 6 (role, camera,
// microphone, waiting, share right, draw right) to the member, marking the
// switches the server set; false, and nothing changed, for another type.
bool applyUserStatus(TMemberModel& member,
                     int userStatusType,
                     const KivoGateway::Room::UserParam& user,
                     ServerStamps* stamps);

// The member ID as the server's number; 0, with a log line, for text that is
// not a positive decimal number (a request for it would act on user 0).
qint64 serverUserId(const QString& id);

// Sends with the caller when there is one, else without.
quint32 sendFor(const QPointer<QObject>& caller,
                const KivoGateway::IKivoGatewayRequest& request,
                const KivoGateway::ResponseCallback& success,
                const KivoGateway::ResponseCallback& failure);

// One switch of a member that the server keeps: its user-status type and
// how the member reads and writes it.
struct MemberSwitch {
    KivoGateway::Room::UserStatusType type;
    bool (*read)(const TMemberModel&);
    void (*write)(TMemberModel&, bool);
};

// Shows `value` at once when `request` was sent; a refusal by the server
// undoes it unless a newer value came meanwhile (from the server, or
// another change). `owner` keeps the request and owns `stamps`, so the undo
// happens whether or not the caller still lives. A request that is not sent
// changes nothing and fails with kRequestNotSent on the next turn.
void sendSwitchChange(QObject* owner,
                      const ServerStamps* stamps,
                      const TMemberModelSharedPointer& member,
                      const MemberSwitch& change,
                      bool value,
                      const KivoGateway::IKivoGatewayRequest& request,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail);

// Refreshes the listed members from an attendee-list read (`key`): members
// of the reply that `find` knows get `apply`; nobody is added or removed.
// `owner` keeps the request. False when it was not sent.
bool pullAttributes(QObject* owner,
                    KivoGateway::RequestCommandKey key,
                    std::function<TMemberModelSharedPointer(const QString&)> find,
                    std::function<void(const TMemberModelSharedPointer&,
                                       const KivoGateway::Room::UserParam&)> apply);

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
