// TUsersMgr: relays the member list service's memberAdded and memberRemoved
// as userOnline and userOffline with the member's 64-bit ID, for the export
// layer. Connects on a successful enter (4002 with result 0) to whichever
// member list the room registered, and on each one reports the members that
// list already holds. One per room, kept while the room is entered again;
// main thread.
#pragma once

#include <QObject>

#include "common/models/member_types.h"
#include "interfaces/managers/it_users_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TUsersMgr : public QObject, public ITUsersMgr {
    Q_OBJECT
    Q_INTERFACES(ITUsersMgr)

  public:
    Q_INVOKABLE explicit TUsersMgr(QObject* parent = nullptr);
    ~TUsersMgr() override;

  signals:
    void userOnline(long long memberID);
    void userOffline(long long memberID);

  public slots:
    void onMemberAdded(TMemberModelSharedPointer member);
    void onMemberRemoved(TMemberModelSharedPointer member);

  private:
    void connectMemberList();

    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
