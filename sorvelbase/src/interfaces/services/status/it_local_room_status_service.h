// Room state kept on this computer only (services context,
// "Sorvel.ITLocalRoomStatusService"). Signal, reached by signature through
// the context: statusChanged(ITLocalRoomStatusService::LocalStatusType, QVariant).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QVariant>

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

Q_DECLARE_INTERFACE(ITLocalRoomStatusService, "Sorvel.ITLocalRoomStatusService")
Q_DECLARE_METATYPE(ITLocalRoomStatusService::LocalStatusType)
