// The room-status services of the services context, as far as the stream
// services use them. Signals, reached by signature through the context:
//   ITRoomStatusService: roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus);
//   ITLargeRoomStatusService ("Sorvel.IITLargeRoomStatusService", doubled I):
//     statusChanged(ITRoomStatusService::RoomStatus, bool isChangedByRemote);
//   ITLocalRoomStatusService: statusChanged(ITLocalRoomStatusService::LocalStatusType, QVariant).
// Main thread.
#pragma once

#include <QObject>
#include <QVariant>

class ITRoomStatusService {
  public:
    // 0: the room's sound is off for everyone; 1: on.
    enum RoomSpeakerStatus : int { kRoomSpeakerOff = 0, kRoomSpeakerOn = 1 };
    // A large class: 1 before the class begins, 2 after beginClass.
    enum RoomStatus : int { kRoomStatusNotStarted = 1, kRoomStatusInProgress = 2 };

    virtual RoomSpeakerStatus roomSpeakerStatus() const = 0;

  protected:
    ~ITRoomStatusService() = default;
};

class ITLargeRoomStatusService {
  public:
    virtual ITRoomStatusService::RoomStatus roomStatus() const = 0;

  protected:
    ~ITLargeRoomStatusService() = default;
};

// Room state kept on this computer only.
class ITLocalRoomStatusService {
  public:
    enum LocalStatusType : int {
        kStatusPullAudioOnly = 0,  // bool: play audio only
    };

    // An equal value is ignored; a new one is stored and announced.
    virtual void updateRoomStatus(LocalStatusType type, const QVariant& value) = 0;
    // Invalid (reading false) when never set.
    virtual QVariant getRoomStatus(LocalStatusType type) const = 0;

  protected:
    ~ITLocalRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITRoomStatusService, "Sorvel.ITRoomStatusService")
Q_DECLARE_INTERFACE(ITLargeRoomStatusService, "Sorvel.IITLargeRoomStatusService")
Q_DECLARE_INTERFACE(ITLocalRoomStatusService, "Sorvel.ITLocalRoomStatusService")
Q_DECLARE_METATYPE(ITRoomStatusService::RoomSpeakerStatus)
Q_DECLARE_METATYPE(ITRoomStatusService::RoomStatus)
Q_DECLARE_METATYPE(ITLocalRoomStatusService::LocalStatusType)
