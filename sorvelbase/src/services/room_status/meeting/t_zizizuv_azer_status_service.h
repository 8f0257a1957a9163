// TZizizuvAzerStatusService: the room-wide status of a meeting room (room
// types 1 and 3): room mode, chat, speaker status, the room's camera and
// microphone rules, the lock and the synchronised layout. Registered under
// "Sorvel.ITRoomStatusService", "Sorvel.ITRoomLayoutService" and
// "Sorvel.ITZizizuvAzerStatusService".
//
// The values come from the attend response (4000), then the room-information
// reply once the room is entered (4002) and again after a reconnection
// (4005), then notification 1201 and the confirmations of this client's own
// changes. Every change is a signal;
// isChangedByRemote tells the server's values from the attend response and
// confirmations. Change requests report to their caller only while it
// exists; a refused one changes nothing. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "services/room_status/room_status_service_base.h"

class TInRoomEvent;

namespace KivoGateway {
namespace Meeting {
class GetRoomInfoResponse;
class RoomInfoFields;
class RoomStatusChangedNotify;
class SetRoomInfoRequest;
}  // namespace Meeting
}  // namespace KivoGateway

namespace sorvel {
namespace services {

class TZizizuvAzerStatusService : public TRoomStatusServiceBase, public ITZizizuvAzerStatusService {
    Q_OBJECT
    Q_INTERFACES(ITZizizuvAzerStatusService)

  public:
    Q_INVOKABLE explicit TZizizuvAzerStatusService(QObject* parent = nullptr);
    ~TZizizuvAzerStatusService() override;

    void updateMic(bool isOpened,
                   bool allowEnable,
                   const QPointer<QObject>& caller,
                   const SuccessCallBack& ok,
                   const FailCallBack& fail) override;
    void updateTurnOnMicrophone(bool isAllow,
                                const QPointer<QObject>& caller,
                                const SuccessCallBack& ok,
                                const FailCallBack& fail) override;
    void updateCamera(bool isOpened,
                      bool allowEnable,
                      const QPointer<QObject>& caller,
                      const SuccessCallBack& ok,
                      const FailCallBack& fail) override;
    void updateTurnOnCamera(bool isAllow,
                            const QPointer<QObject>& caller,
                            const SuccessCallBack& ok,
                            const FailCallBack& fail) override;
    bool isLocked() const override { return m_locked; }
    bool isCloseAllCamera() const override { return !m_allCamerasOn; }
    bool isAllowControlCamera() const override { return m_allowTurnOnCamera; }
    bool isCloseAllMicrphone() const override { return !m_allMicrophonesOn; }
    bool isAllowControlMicrophone() const override { return m_allowTurnOnMic; }

    void updateRoomStatus(KivoStatusType type,
                          const StatusValue& value,
                          const QPointer<QObject>& caller,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override;

    // A refusal leaves the stored layout alone: a newer layout the server
    // sent meanwhile stays.
    void updateLayoutMode(LayoutModeInfo mode,
                          const QPointer<QObject>& caller,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override;

  signals:
    void micrphoneStatusChanged(bool isOpened,
                                bool isChangedByRemote,
                                QString operatorID,
                                bool updateAttribute);
    void micrphoneAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void cameraAllowedStatusChanged(bool isAllowed, bool isChangedByRemote);
    void cameraStatusChanged(bool isOpened,
                             bool isChangedByRemote,
                             QString operatorID,
                             bool updateAttribute);
    void roomLockStatusChanged(bool isLocked, bool isChangedByRemote);

  public slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey api, const QString& response);

  private:
    void onAttended(TInRoomEvent* event);
    void onEnterRoom(TInRoomEvent* event);
    void onReconnected(TInRoomEvent* event);
    void pullRoomInfo(bool afterReconnect);

    void initRoomInfo(const KivoGateway::Meeting::RoomInfoFields& status);
    void setRoomInfoGatewayResponse(const KivoGateway::Meeting::GetRoomInfoResponse& response,
                                    bool afterReconnect);
    void applyNotify(const KivoGateway::Meeting::RoomStatusChangedNotify& notify);

    void setCameraStatus(bool isOpened,
                         bool byRemote,
                         const QString& operatorID,
                         bool updateAttribute);
    void setMicrophoneStatus(bool isOpened,
                             bool byRemote,
                             const QString& operatorID,
                             bool updateAttribute);
    void setMicrophoneRule(bool isAllowed, bool byRemote);
    void setCameraRule(bool isAllowed, bool byRemote);
    void setRoomLocked(bool isLocked, bool byRemote);

    bool m_locked = false;
    bool m_allCamerasOn = false;
    bool m_allMicrophonesOn = false;
    bool m_allowTurnOnMic = false;
    bool m_allowTurnOnCamera = false;
};

}  // namespace services
}  // namespace sorvel
