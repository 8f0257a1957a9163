// The meeting room's lock as the host changes it and the user interface
// shows it (in-meeting context, interface ID "Sorvel.ITRoomLockMgr"; meeting
// rooms only). The implementation's signals, reached by signature:
//   statusChanged(bool isLocked): the shown state changes, at once when this
//     user asks for a change and when the server reports one;
//   statusReseted(bool isLocked): this client's own change was confirmed
//     (the new state) or refused (the previous state).
// Main thread.
#pragma once

#include <QObject>

class ITRoomLockMgr {
  public:
    virtual ~ITRoomLockMgr() = default;

    // False, doing nothing, while an earlier request waits for its answer.
    virtual bool lockRoom(bool lock) = 0;
    // The room status service's state; false without that service.
    virtual bool isLocked() const = 0;
};

Q_DECLARE_INTERFACE(ITRoomLockMgr, "Sorvel.ITRoomLockMgr")
