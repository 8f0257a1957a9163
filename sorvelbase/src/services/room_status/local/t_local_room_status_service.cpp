/*
 * Holds the latest value for each status type in memory and signals only real changes. Writers
 * call updateRoomStatus; readers ask getRoomStatus or listen to statusChanged.
 */
#include "services/room_status/local/t_local_room_status_service.h"

#include <QCoreApplication>

#include "common/log/log_stream.h"

namespace sorvel {
namespace services {

namespace {

// The services module creates the service by its class name.
void registerLocalRoomStatusServiceType() {
    qRegisterMetaType<TLocalRoomStatusService*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerLocalRoomStatusServiceType)

TLocalRoomStatusService::TLocalRoomStatusService(QObject* parent) : QObject(parent) {
    qRegisterMetaType<ITLocalRoomStatusService::LocalStatusType>(
        "ITLocalRoomStatusService::LocalStatusType");
}

TLocalRoomStatusService::~TLocalRoomStatusService() = default;

void TLocalRoomStatusService::updateRoomStatus(LocalStatusType type, const QVariant& value) {
    // The lookup tells a missing key from a stored value, so the first write is announced even
    // when it is an invalid QVariant.
    const auto stored = m_values.constFind(type);
    if (stored != m_values.constEnd() && stored.value() == value) {
        HALLA_INFO << "type:" << int(type) << ", value:" << value << " is equal, ignore";
        return;
    }
    // Stored before the signal, so a receiver that calls getRoomStatus already gets the new value.
    m_values.insert(type, value);
    emit statusChanged(type, value);
    HALLA_INFO << "type:" << int(type) << ", value:" << value << " updated";
}

QVariant TLocalRoomStatusService::getRoomStatus(LocalStatusType type) const {
    // A type never written gives an invalid QVariant.
    return m_values.value(type);
}

}  // namespace services
}  // namespace sorvel
