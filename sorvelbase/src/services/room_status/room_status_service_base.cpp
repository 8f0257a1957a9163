/*
 * Holds the shared status values behind setters that compare, store and then signal, so repeated
 * values stay silent and receivers read the new state.
 */
#include "services/room_status/room_status_service_base.h"

namespace sorvel {
namespace services {

// The initial mode is set without a signal; a first report of that same mode stays silent too.
TRoomStatusServiceBase::TRoomStatusServiceBase(RoomMode initialMode, QObject* parent)
    : QObject(parent), m_roomMode(initialMode) {}

TRoomStatusServiceBase::~TRoomStatusServiceBase() = default;

void TRoomStatusServiceBase::setChatAllowed(bool isAllowed, bool byRemote) {
    if (m_allowChat == isAllowed)
        return;
    m_allowChat = isAllowed;
    emit chatAllowedStatusChanged(isAllowed, byRemote);
}

void TRoomStatusServiceBase::setRoomMode(RoomMode mode, bool byRemote) {
    if (m_roomMode == mode)
        return;
    m_roomMode = mode;
    emit roomModeChanged(mode, byRemote);
}

void TRoomStatusServiceBase::setLayout(const LayoutModeInfo& layout, bool byRemote) {
    if (m_layout == layout)
        return;
    m_layout = layout;
    // Passes m_layout by reference: a directly connected receiver that causes another setLayout
    // sees its argument change.
    emit layoutModeStateChanged(m_layout, byRemote);
}

void TRoomStatusServiceBase::setSpeakerStatus(RoomSpeakerStatus status) {
    if (m_speakerStatus == status)
        return;
    m_speakerStatus = status;
    emit roomSpeakerStatusChanged(status);
}

}  // namespace services
}  // namespace sorvel
