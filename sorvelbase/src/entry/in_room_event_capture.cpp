/*
 * Routes room events on their way to the parent object to one handler per event type. The
 * constructor hooks the capture into the parent's event filters; eventFilter looks the type up in
 * a fixed table, and the process method found there passes the event to its handler through call.
 * The handler therefore runs before the parent sees the event.
 */
#include "entry/in_room_event_capture.h"

#include <QHash>

namespace {

using Process = void (TInRoomEventCapture::*)(QEvent*);

const QHash<int, Process>& processTable() {
    // Built on the first call and shared by all captures: it holds member pointers but no object,
    // so eventFilter applies them to its own instance.
    static const QHash<int, Process> table = {
        {TInRoomEvent::kAttendResult, &TInRoomEventCapture::processAttendedEvent},
        {TInRoomEvent::kWaitingStateChanged, &TInRoomEventCapture::processWaitingChanged},
        {TInRoomEvent::kEnterRoomResult, &TInRoomEventCapture::processEnterRoomEvent},
        {TInRoomEvent::kLeaveRoom, &TInRoomEventCapture::processLeaveRoomEvent},
        {TInRoomEvent::kDisconnected, &TInRoomEventCapture::processRoomDisconnectEvent},
        {TInRoomEvent::kTemporaryReconnected, &TInRoomEventCapture::processRoomReconnectEvent},
        {TInRoomEvent::kKickedOut, &TInRoomEventCapture::processRoomKickOutEvent},
    };
    return table;
}

}  // namespace

TInRoomEventCapture::TInRoomEventCapture(QObject* parent) : QObject(parent) {
    // Without a parent no filter is installed, and handlers run only when a process method is
    // called directly.
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

TInRoomEventCapture::~TInRoomEventCapture() = default;

void TInRoomEventCapture::call(const Handler& handler, QEvent* event) {
    // Only TInRoomEvent objects carry these types; dynamic_cast guards against
    // a foreign event that reuses a number.
    auto* roomEvent = dynamic_cast<TInRoomEvent*>(event);
    // Calling an empty std::function would throw, so an unset handler is skipped here.
    if (handler && roomEvent != nullptr) {
        handler(roomEvent);
    }
}

void TInRoomEventCapture::processAttendedEvent(QEvent* event) {
    call(attendedHandler, event);
}

void TInRoomEventCapture::processEnterRoomEvent(QEvent* event) {
    call(enterRoomHandler, event);
}

void TInRoomEventCapture::processLeaveRoomEvent(QEvent* event) {
    call(leaveRoomHandler, event);
}

void TInRoomEventCapture::processRoomDisconnectEvent(QEvent* event) {
    call(roomDisconnectHandler, event);
}

void TInRoomEventCapture::processRoomReconnectEvent(QEvent* event) {
    call(roomReconnectHandler, event);
}

void TInRoomEventCapture::processRoomKickOutEvent(QEvent* event) {
    call(roomKickOutHandler, event);
}

void TInRoomEventCapture::processWaitingChanged(QEvent* event) {
    call(waitingChangedHandler, event);
}

bool TInRoomEventCapture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event != nullptr) {
        // Type 4003, for example, finds processLeaveRoomEvent; a timer event finds no entry and
        // falls through to QObject::eventFilter.
        const auto entry = processTable().constFind(static_cast<int>(event->type()));
        if (entry != processTable().constEnd()) {
            (this->*entry.value())(event);
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}
