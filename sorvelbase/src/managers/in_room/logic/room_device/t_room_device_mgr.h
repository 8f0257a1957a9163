// TRoomDeviceMgr: turns the local camera and microphone on and off through
// the device service as the member list service reports the current
// member's camera and microphone flags: on each change of either flag and,
// for both, whenever the list has loaded (reconnects included). Enabling
// the microphone checks the system's consent. Connects on a successful enter
// (4002 with result 0). Without a current member or a device service it
// changes nothing. Lives from entering to the leave event; main thread.
#pragma once

#include <QObject>

#include "common/models/member_types.h"
#include "interfaces/managers/it_room_device_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TRoomDeviceMgr : public QObject, public ITRoomDeviceMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomDeviceMgr)

  public:
    Q_INVOKABLE explicit TRoomDeviceMgr(QObject* parent = nullptr);
    ~TRoomDeviceMgr() override;

  public slots:
    void onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                  TMemberModelSharedPointer member);
    void onMemberServiceInitFinished(bool success, bool isFromReconnect);

  private:
    void connectMemberList();

    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
