#include "entry/attend_response_reader.h"

#include "entry/in_room_event.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

namespace attend_response {

int conferenceType(const TInRoomEvent& event) {
    const QVariant param = event.queryParam(TInRoomEvent::kParamAttendResponse);
    if (!param.canConvert<TAttendResponsePointer>()) {
        return 0;
    }
    const TAttendResponsePointer response = param.value<TAttendResponsePointer>();
    const auto* attend =
        response.isNull() ? nullptr : response->convert<KivoGateway::RoomAttendResponse>();
    return attend ? attend->responseInfo().conferenceType.value_or(0) : 0;
}

}  // namespace attend_response
