// What the meeting and large-class status services keep alike: the chat
// right, the speaker status, the room mode and the synchronised layout, each
// announced only when it changes. Each service decides where the values
// come from and which changes it asks the server for. Main thread.
#pragma once

#include <QObject>

#include "interfaces/services/status/it_room_layout_service.h"
#include "interfaces/services/status/it_room_status_service.h"

namespace sorvel {
namespace services {

class TRoomStatusServiceBase : public QObject,
                               public ITRoomStatusService,
                               public ITRoomLayoutService {
    Q_OBJECT
    Q_INTERFACES(ITRoomStatusService ITRoomLayoutService)

  public:
    ~TRoomStatusServiceBase() override;

    bool isAllowChat() const override { return m_allowChat; }
    RoomMode roomMode() const override { return m_roomMode; }
    RoomSpeakerStatus roomSpeakerStatus() const override { return m_speakerStatus; }
    const LayoutModeInfo& layoutModeState() const override { return m_layout; }

  signals:
    void roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus status);
    void roomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangedByRemote);
    void chatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void layoutModeStateChanged(const LayoutModeInfo& mode, bool isChangedByRemote);

  protected:
    TRoomStatusServiceBase(RoomMode initialMode, QObject* parent);

    void setChatAllowed(bool isAllowed, bool byRemote);
    void setRoomMode(RoomMode mode, bool byRemote);
    void setLayout(const LayoutModeInfo& layout, bool byRemote);
    void setSpeakerStatus(RoomSpeakerStatus status);

  private:
    bool m_allowChat = false;
    LayoutModeInfo m_layout;
    RoomMode m_roomMode;
    RoomSpeakerStatus m_speakerStatus = kRoomSpeakerOn;
};

}  // namespace services
}  // namespace sorvel
