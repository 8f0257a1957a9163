// The room status of a large class as the gateway carries it: in the attend
// response's "room" object, in the room-information reply (801) and in the
// room-status notification (1601).
//
// Wire form: the meeting room's record (kivo_meeting_room_fields.h: chat,
// layout, speaker, synchronisation) plus "status" (1 not started, 2 in
// progress) and "status_ch_time", the server's time stamp of its last
// change. Absent members keep their defaults (status 1, time stamp 0); a
// member present with the wrong type makes the record unreadable. Value
// types; main thread.
#pragma once

#include "platform/sdk_engine/kivo_gateway_notify.h"
#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_room_fields.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_notify_header.h"

namespace KivoGateway {
namespace LargeRoom {

class RoomStatusFields : public Meeting::RoomInfoFields {
  public:
    int status() const { return m_status; }
    qint64 statusTimestamp() const { return m_statusTimestamp; }

    // False (fields as far as read) when a member does not fit.
    bool readStatusFields(const QVariantMap& room);

  private:
    int m_status = 1;
    qint64 m_statusTimestamp = 0;
};

class GetRoomInfoResponse : public IKivoGatewayResponse, public RoomStatusFields {
  protected:
    bool readParams(const QVariantMap& params) override { return readStatusFields(params); }
};

// 1601: {"data":{"type":T, "operator_uid":U, room record members...}}.
class RoomStatusChangedNotify : public IKivoGatewayNotify,
                                public Room::RoomStatusNotifyHeader,
                                public RoomStatusFields {
  protected:
    bool readParams(const QVariantMap& data) override {
        return readHeader(data) && readStatusFields(data);
    }
};

}  // namespace LargeRoom
}  // namespace KivoGateway
