// The gateway's kick-out reason as the room-entrance service and the push
// manager pass it on. The numbers are the server's; the ones this library
// names are listed, any other value may arrive and is passed on unchanged.
#pragma once

#include <QMetaType>

namespace KivoGateway {

class RoomKickOutNotify {
  public:
    enum KickOutReason : int {
        kKickOutReasonNone = 0,
        kKickOutReasonOtherDevice = 105,
        kKickOutReasonRoomEnded = 201,
        kKickOutReasonRemoved = 301,
    };
};

}  // namespace KivoGateway

Q_DECLARE_METATYPE(KivoGateway::RoomKickOutNotify::KickOutReason)
