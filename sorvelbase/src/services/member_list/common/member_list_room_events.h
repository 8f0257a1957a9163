// Hands the room events a member list follows (enter, leave, disconnect,
// reconnect, kick-out, waiting state) to the handlers of its private part.
// Main thread only.
#pragma once

#include <QObject>

#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"

namespace sorvel {
namespace services {
namespace member_list {

// The capture is a child of `service`; `d` outlives it.
template <class Private>
void captureRoomEvents(QObject* service, Private* d) {
    auto* capture = new TInRoomEventCapture(service);
    capture->enterRoomHandler = [d](TInRoomEvent* event) { d->onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [d](TInRoomEvent* event) { d->onLeaveRoomEvent(event); };
    capture->roomDisconnectHandler = [d](TInRoomEvent* event) { d->onRoomDisconnectEvent(event); };
    capture->roomReconnectHandler = [d](TInRoomEvent* event) { d->onRoomReconnectEvent(event); };
    capture->roomKickOutHandler = [d](TInRoomEvent* event) { d->onRoomKickoutEvent(event); };
    capture->waitingChangedHandler = [d](TInRoomEvent* event) {
        d->onWaitingStateChangedEvent(event);
    };
}

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
