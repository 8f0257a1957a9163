// TRoomLockMgr: sends the host's lock and unlock requests through the room
// status service, one at a time, tells the outcome as a notice on the
// primary main window and relays the service's lock signal as statusChanged
// (the server's values) or statusReseted (this client's confirmations).
// A request the room never answers ends with the gateway manager's time-out,
// so the next one can go. Connects on entering (4002, any result). Main
// thread.
#pragma once

#include <QObject>

#include "interfaces/managers/it_room_lock_mgr.h"

class TInRoomEventCapture;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TRoomLockMgr : public QObject, public ITRoomLockMgr {
    Q_OBJECT
    Q_INTERFACES(ITRoomLockMgr)

  public:
    Q_INVOKABLE explicit TRoomLockMgr(QObject* parent = nullptr);
    ~TRoomLockMgr() override;

    bool isLocked() const override;

  signals:
    void statusReseted(bool isLocked);
    void statusChanged(bool isLocked);

  public slots:
    // A slot: the member list's lock button reaches it by signature.
    bool lockRoom(bool lock) override;
    void onRoomLockStatusChanged(bool locked, bool isChangedByRemote);
    void onEnterRoom(TInRoomEvent* event);

  private:
    void onLockAccepted(bool lock);
    void onLockRefused(bool lock, int code);

    TInRoomEventCapture* m_capture;
    bool m_requestPending = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
