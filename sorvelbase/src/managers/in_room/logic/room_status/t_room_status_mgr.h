// TRoomStatusMgr: answers whether the room was entered, following room
// events 4002 and 4003 with result 0. Lives from one room's entering until
// its leave event was delivered. Main thread.
#pragma once

#include <QObject>

#include "interfaces/managers/it_room_status_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TRoomStatusMgr : public QObject, public ITRoomStatusMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomStatusMgr)

  public:
    Q_INVOKABLE explicit TRoomStatusMgr(QObject* parent = nullptr);
    ~TRoomStatusMgr() override;

    bool inRoom() const override { return m_inRoom; }

  private:
    bool m_inRoom = false;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
