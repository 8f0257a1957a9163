/*
 * Reads single fields out of the attend response that a room event carries as a QVariant. Each
 * reader keeps a shared pointer on its stack, lets attendOf fill it and return a raw typed view,
 * and copies the field out before the pointer goes away. A missing response and a missing field
 * end in the same default.
 */
#include "entry/attend_response_reader.h"

#include <optional>

#include "entry/in_room_event.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

namespace attend_response {

namespace {

// Null when the event carries no attend response.
const KivoGateway::RoomAttendResponse* attendOf(const TInRoomEvent& event,
                                                TAttendResponsePointer* holder) {
    const QVariant param = event.queryParam(TInRoomEvent::kParamAttendResponse);
    if (!param.canConvert<TAttendResponsePointer>()) {
        return nullptr;
    }
    *holder = param.value<TAttendResponsePointer>();
    // The raw pointer is good only while the caller's holder lives; the holder keeps the reply
    // alive once the local QVariant is gone.
    return holder->isNull() ? nullptr : (*holder)->convert<KivoGateway::RoomAttendResponse>();
}

}  // namespace

int conferenceType(const TInRoomEvent& event) {
    TAttendResponsePointer holder;
    const KivoGateway::RoomAttendResponse* attend = attendOf(event, &holder);
    return attend ? attend->responseInfo().conferenceType.value_or(0) : 0;
}

QString roomId(const TInRoomEvent& event) {
    TAttendResponsePointer holder;
    const KivoGateway::RoomAttendResponse* attend = attendOf(event, &holder);
    return attend ? attend->responseInfo().roomId.value_or(QString()) : QString();
}

QString userId(const TInRoomEvent& event) {
    TAttendResponsePointer holder;
    const KivoGateway::RoomAttendResponse* attend = attendOf(event, &holder);
    const std::optional<quint64> id = attend ? attend->responseInfo().userId : std::nullopt;
    // An ID of 0 counts as no user and gives an empty string, not "0".
    return id && *id != 0 ? QString::number(*id) : QString();
}

}  // namespace attend_response
