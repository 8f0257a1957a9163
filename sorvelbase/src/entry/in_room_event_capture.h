// Delivers the room events posted to its parent to per-type handlers.
//
// Installs itself as its parent's event filter. An event of type 4000-4006
// sent to the parent goes to the handler of its type when that is set; every
// event then continues to the parent unchanged (the capture never consumes).
// Main thread; the handlers run inside the parent's event delivery.
#pragma once

#include <functional>

#include <QObject>

#include "entry/in_room_event.h"

class TInRoomEventCapture : public QObject {
    Q_OBJECT

  public:
    using Handler = std::function<void(TInRoomEvent*)>;

    explicit TInRoomEventCapture(QObject* parent);
    ~TInRoomEventCapture() override;

    Handler attendedHandler;        // 4000
    Handler enterRoomHandler;       // 4002
    Handler leaveRoomHandler;       // 4003
    Handler roomDisconnectHandler;  // 4004
    Handler roomReconnectHandler;   // 4005
    Handler roomKickOutHandler;     // 4006
    Handler waitingChangedHandler;  // 4001

    void processAttendedEvent(QEvent* event);
    void processEnterRoomEvent(QEvent* event);
    void processLeaveRoomEvent(QEvent* event);
    void processRoomDisconnectEvent(QEvent* event);
    void processRoomReconnectEvent(QEvent* event);
    void processRoomKickOutEvent(QEvent* event);
    void processWaitingChanged(QEvent* event);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static void call(const Handler& handler, QEvent* event);
};
