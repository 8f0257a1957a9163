/*
 * Passes the event type on to TEvent and defines the destructor.
 */
#include "entry/in_room_event.h"

TInRoomEvent::TInRoomEvent(int type) : TEvent(type) {}

TInRoomEvent::~TInRoomEvent() = default;
