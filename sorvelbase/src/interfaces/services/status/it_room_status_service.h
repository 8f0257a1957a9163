// The room status (services context, "Sorvel.ITRoomStatusService"). Signal,
// reached by signature through the context:
//   roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>

class ITRoomStatusService {
  public:
    // 0: the room's sound is off for everyone; 1: on.
    enum RoomSpeakerStatus : int { kRoomSpeakerOff = 0, kRoomSpeakerOn = 1 };
    // A large class: 1 before the class begins, 2 after beginClass.
    enum RoomStatus : int { kRoomStatusNotStarted = 1, kRoomStatusInProgress = 2 };

    // 1 video mode, 2 sharing mode.
    virtual int roomMode() const = 0;
    virtual RoomSpeakerStatus roomSpeakerStatus() const = 0;

  protected:
    ~ITRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITRoomStatusService, "Sorvel.ITRoomStatusService")
Q_DECLARE_METATYPE(ITRoomStatusService::RoomSpeakerStatus)
Q_DECLARE_METATYPE(ITRoomStatusService::RoomStatus)
