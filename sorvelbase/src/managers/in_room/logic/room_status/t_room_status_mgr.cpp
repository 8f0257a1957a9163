/*
 * Keeps one flag that tells whether the user is in the room, set and cleared by the enter and
 * leave events.
 */
#include "managers/in_room/logic/room_status/t_room_status_mgr.h"

#include "entry/in_room_event_capture.h"

namespace sorvel {
namespace inroom {
namespace mgr {

TRoomStatusMgr::TRoomStatusMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            m_inRoom = true;
    };
    m_capture->leaveRoomHandler = [this](TInRoomEvent* event) {
        // A leave that failed keeps the flag as it was.
        if (event->errorCode() == 0)
            m_inRoom = false;
    };
}

TRoomStatusMgr::~TRoomStatusMgr() = default;

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
