// TLocalRoomStatusService: room state kept on this computer only, as
// key/value pairs; a change is announced once, an equal value is ignored.
// Registered for every room. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>

#include "interfaces/services/status/it_local_room_status_service.h"

namespace sorvel {
namespace services {

class TLocalRoomStatusService : public QObject, public ITLocalRoomStatusService {
    Q_OBJECT
    Q_INTERFACES(ITLocalRoomStatusService)

  public:
    Q_INVOKABLE explicit TLocalRoomStatusService(QObject* parent = nullptr);
    ~TLocalRoomStatusService() override;

    void updateRoomStatus(LocalStatusType type, const QVariant& value) override;
    QVariant getRoomStatus(LocalStatusType type) const override;

  signals:
    void statusChanged(ITLocalRoomStatusService::LocalStatusType type, QVariant value);

  private:
    QHash<int, QVariant> m_values;
};

}  // namespace services
}  // namespace sorvel
