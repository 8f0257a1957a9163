#include "services/room_status/meeting/attend_room_status.h"

#include "entry/attend_response_reader.h"

namespace sorvel {
namespace services {

bool AttendRoomStatus::read(const QVariant& attendResponse) {
    const auto response = attendResponse.value<TAttendResponsePointer>();
    return response && response->isValid() &&
           readRoomFields(response->params().value(QStringLiteral("room")).toMap());
}

}  // namespace services
}  // namespace sorvel
