// Reads what the top modules need of a room event 4000's attend response
// (parameter 3, a shared pointer to the gateway's reply).
#pragma once

#include <QSharedPointer>
#include <QString>

// Declares the pointer as a Qt meta type.
#include "platform/sdk_engine/kivo_gateway_response.h"

class TInRoomEvent;

using TAttendResponsePointer = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

namespace attend_response {

// The room type the attend response announces; 0 when the parameter holds no
// readable attend response.
int conferenceType(const TInRoomEvent& event);
// The room ID of the attend response's room information; empty when the
// parameter holds no readable attend response or it names no room.
QString roomId(const TInRoomEvent& event);
// The local user's ID (decimal) of the attend response's user information;
// empty when the parameter holds no readable attend response or it names no
// user.
QString userId(const TInRoomEvent& event);

}  // namespace attend_response
