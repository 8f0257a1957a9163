#include "entry/attend_response_reader.h"

#include "entry/in_room_event.h"

namespace attend_response {

int conferenceType(const TInRoomEvent& event) {
    const QVariant param = event.queryParam(TInRoomEvent::kParamAttendResponse);
    if (!param.canConvert<TAttendResponsePointer>()) {
        return 0;
    }
    const TAttendResponsePointer response = param.value<TAttendResponsePointer>();
    if (response.isNull() || !response->isValid()) {
        return 0;
    }
    const QVariantMap room = response->params().value(QStringLiteral("room")).toMap();
    return room.value(QStringLiteral("room_type")).toInt();
}

}  // namespace attend_response
