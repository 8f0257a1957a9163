// Room events as the module entry builds them, for module tests.
#pragma once

#include <QEvent>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include "entry/attend_response_reader.h"
#include "entry/in_room_event.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

namespace sorvel_test {

// 4000 carrying an attend response of the room type, naming the local user
// when `userId` is given.
inline TInRoomEvent attendEvent(int conferenceType, int code = 0, const QString& userId = {}) {
    TAttendResponsePointer response(new KivoGateway::RoomAttendResponse());
    response->fromResponse(
        QStringLiteral(
            R"({"ret":{"code":0,"message":""},"data":{"room":{"room_type":%1},"user":{%2}}})")
            .arg(conferenceType)
            .arg(userId.isEmpty() ? QString() : QStringLiteral("\"uid\":") + userId));
    TInRoomEvent event(TInRoomEvent::kAttendResult);
    event.setErrorCode(code);
    event.setParam(TInRoomEvent::kParamAttendResponse, QVariant::fromValue(response));
    return event;
}

inline TInRoomEvent roomEvent(int type, int code = 0) {
    TInRoomEvent event(type);
    event.setErrorCode(code);
    return event;
}

// Notes the room events delivered to the objects it is installed on, so a
// test sees what reaches real classes as well as stand-ins.
class RoomEventSpy : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        const int type = static_cast<int>(event->type());
        if (type >= TInRoomEvent::kFirstEventType && type <= TInRoomEvent::kLastEventType)
            types << type;
        return false;
    }
    QVector<int> types;
};

}  // namespace sorvel_test
