// A room event: type 4000 to 4006, a result code and typed parameters.
// A value type: copied freely, and posted as a QEvent to room managers.
#pragma once

#include <QHash>
#include <QVariant>

#include "entry/t_event.h"

class TInRoomEvent : public TEvent {
  public:
    enum EventType {
        kAttendResult = 4000,  // also after a re-attend
        kWaitingStateChanged = 4001,
        kEnterRoomResult = 4002,
        kLeaveRoom = 4003,  // left, or the room was ended (parameter 6)
        kDisconnected = 4004,
        kTemporaryReconnected = 4005,
        kKickedOut = 4006,
    };
    static constexpr int kFirstEventType = kAttendResult;
    static constexpr int kLastEventType = kKickedOut;

    enum ParamKey {
        kParamTemporaryDisconnect = 0,  // bool
        kParamKickOutReason = 1,        // KivoGateway::RoomKickOutNotify::KickOutReason
        kParamKickOutText = 2,          // QString
        kParamAttendResponse = 3,       // QVariant as received
        kParamWaiting = 5,              // bool
        kParamRoomEnded = 6,            // bool (true)
    };

    using ErrorCode = int;

    explicit TInRoomEvent(int type);
    TInRoomEvent(const TInRoomEvent&) = default;
    TInRoomEvent& operator=(const TInRoomEvent&) = default;
    ~TInRoomEvent() override;

    static bool isRoomEventType(int type) {
        return type >= kFirstEventType && type <= kLastEventType;
    }

    void setErrorCode(ErrorCode code) { m_errorCode = code; }
    ErrorCode errorCode() const { return m_errorCode; }
    // Adds or replaces.
    void setParam(ParamKey key, const QVariant& value) { m_params.insert(key, value); }
    // An empty QVariant when absent.
    QVariant queryParam(ParamKey key) const { return m_params.value(key); }

  private:
    ErrorCode m_errorCode = 0;
    QHash<int, QVariant> m_params;
};
