// Hands the room events a member list follows (enter, leave, disconnect,
// reconnect, kick-out, waiting state) and the member changes both rooms
// relay to the handlers of its private part. Main thread only.
#pragma once

#include <QObject>

#include "common/models/member_model.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"

namespace sorvel {
namespace services {
namespace member_list {

// The capture is a child of `service`; `d` outlives it.
template <class Private>
void captureRoomEvents(QObject* service, Private* d) {
    auto* capture = new TInRoomEventCapture(service);
    capture->enterRoomHandler = [d](TInRoomEvent* event) { d->onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [d](TInRoomEvent* event) { d->onLeaveRoomEvent(event); };
    capture->roomDisconnectHandler = [d](TInRoomEvent* event) { d->onRoomDisconnectEvent(event); };
    capture->roomReconnectHandler = [d](TInRoomEvent* event) { d->onRoomReconnectEvent(event); };
    capture->roomKickOutHandler = [d](TInRoomEvent* event) { d->onRoomKickoutEvent(event); };
    capture->waitingChangedHandler = [d](TInRoomEvent* event) {
        d->onWaitingStateChangedEvent(event);
    };
}

// Connects the relays of the member changes both rooms follow (role,
// share, draw, camera, microphone, waiting, speaker) once each.
template <class Private>
void connectCommonRelays(TMemberModel* member, Private* d) {
    const Qt::ConnectionType unique = Qt::UniqueConnection;
    QObject::connect(member, &TMemberModel::roleChanged, d, &Private::onMemberRoleChanged, unique);
    QObject::connect(member, &TMemberModel::shareEnabledChanged, d,
                     &Private::onMemberShareEnabledChanged, unique);
    QObject::connect(member, &TMemberModel::drawEnabledChanged, d,
                     &Private::onMemberDrawEnabledChanged, unique);
    QObject::connect(member, &TMemberModel::cameraEnabledChanged, d,
                     &Private::onMemberCameraEnabledChanged, unique);
    QObject::connect(member, &TMemberModel::microphoneEnabledChanged, d,
                     &Private::onMemberMicrophoneEnabledChanged, unique);
    QObject::connect(member, &TMemberModel::isWaitChanged, d, &Private::onMemberWaitChanged,
                     unique);
    QObject::connect(member, &TMemberModel::isSpeakerMuteChanged, d,
                     &Private::onLocalSpeakerMutedChanged, unique);
}

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
