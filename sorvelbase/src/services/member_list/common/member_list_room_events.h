// Hands the room events a member list follows (attend, enter, leave,
// disconnect, reconnect, kick-out, waiting state) and the member changes both rooms
// relay to the handlers of its private part. Main thread only.
#pragma once

#include <QObject>

#include "common/models/member_model.h"
#include "entry/attend_response_reader.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "services/member_list/common/member_relays.h"

namespace sorvel {
namespace services {
namespace member_list {

// Gives a current member without an ID the local user's ID from an attend
// event. The room's notices and the attendee list may come before the own
// record does; they must find the local user as the current member, or it
// would be listed as another object and swapped for the current member later
// (told as the member leaving and coming back).
inline void takeOwnId(const TMemberModelSharedPointer& currentMember,
                      const TInRoomEvent& attended) {
    const QString id = attend_response::userId(attended);
    if (currentMember && currentMember->id().isEmpty() && !id.isEmpty())
        currentMember->setId(id);
}

// The capture is a child of `service`; `d` outlives it.
template <class Private>
void captureRoomEvents(QObject* service, Private* d) {
    auto* capture = new TInRoomEventCapture(service);
    capture->attendedHandler = [d](TInRoomEvent* event) {
        if (event->errorCode() != 0)
            return;
        d->ensureCurrentMember();
        takeOwnId(d->currentMember, *event);
    };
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
// share, draw, camera, microphone, waiting, speaker), by default once each;
// a member nothing is connected to yet may take `Qt::AutoConnection`.
template <class Private>
void connectCommonRelays(TMemberModel* member,
                         Private* d,
                         Qt::ConnectionType type = Qt::UniqueConnection) {
    static const MemberRelays relays(
        Private::staticMetaObject,
        {{QMetaMethod::fromSignal(&TMemberModel::isWaitChanged), "onMemberWaitChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::drawEnabledChanged), "onMemberDrawEnabledChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::isSpeakerMuteChanged),
          "onLocalSpeakerMutedChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::microphoneEnabledChanged),
          "onMemberMicrophoneEnabledChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::cameraEnabledChanged),
          "onMemberCameraEnabledChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::shareEnabledChanged),
          "onMemberShareEnabledChanged"},
         {QMetaMethod::fromSignal(&TMemberModel::roleChanged), "onMemberRoleChanged"}});
    relays.connect(member, d, type);
}

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
