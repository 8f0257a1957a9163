// TLargeRoomStatusService: the room-wide status of a large class (room type
// 5): whether the class has started and since when, chat, the speaker
// status, the room mode (always video here) and the synchronised layout.
// Registered under "Sorvel.ITRoomStatusService", "Sorvel.ITRoomLayoutService"
// and "Sorvel.IITLargeRoomStatusService".
//
// The values come from the attend response (4000), the room-information
// reply once the room is entered (4002) and again after a reconnection
// (4005), and notification 1601. The class status follows the server only:
// beginClass asks, 1601 type 11 reports (as a remote change unless the
// current member started the class).
// A layout change is shown at once and taken back on a refusal unless a
// newer layout arrived meanwhile. Change requests report to their caller
// only while it exists. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "interfaces/services/status/it_large_room_status_service.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "services/room_status/room_status_service_base.h"

class TInRoomEvent;

namespace KivoGateway {
namespace LargeRoom {
class RoomStatusChangedNotify;
class RoomStatusFields;
}  // namespace LargeRoom
}  // namespace KivoGateway

namespace sorvel {
namespace services {

class TLargeRoomStatusService : public TRoomStatusServiceBase, public ITLargeRoomStatusService {
    Q_OBJECT
    Q_INTERFACES(ITLargeRoomStatusService)

  public:
    Q_INVOKABLE explicit TLargeRoomStatusService(QObject* parent = nullptr);
    ~TLargeRoomStatusService() override;

    void beginClass(const QPointer<QObject>& caller,
                    const std::function<void()>& ok,
                    const std::function<void(int)>& fail) override;
    RoomStatus roomStatus() const override { return m_roomStatus; }
    qint64 roomStatusTimeStamp() const override { return m_roomStatusTimeStamp; }

    // Chat (0), room mode (3) and class status (5) are requests; the speaker
    // status (4) is kept here; the lock and raising hands do nothing.
    void updateRoomStatus(KivoStatusType type,
                          const StatusValue& value,
                          const QPointer<QObject>& caller,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override;

    void updateLayoutMode(LayoutModeInfo info,
                          const QPointer<QObject>& caller,
                          const SuccessCallBack& ok,
                          const FailCallBack& fail) override;

  signals:
    void statusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  public slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey api, const QString& response);

  private:
    void onAttended(TInRoomEvent* event);
    void onEnterRoom(TInRoomEvent* event);
    // A broadcast sent while the link was down is lost: the room is read again.
    void onReconnected(TInRoomEvent* event);
    void pullRoomInfo();

    // Chat, class status and layout (speaker `speakerUid`, changer `changer`).
    void applyStatus(const KivoGateway::LargeRoom::RoomStatusFields& status,
                     qint64 speakerUid,
                     qint64 changer,
                     bool byRemote);
    void applyNotify(const KivoGateway::LargeRoom::RoomStatusChangedNotify& notify);

    void setRoomStatus(RoomStatus status, qint64 timeStamp, bool byRemote);

    RoomStatus m_roomStatus = kRoomStatusNotStarted;
    qint64 m_roomStatusTimeStamp = 0;
};

}  // namespace services
}  // namespace sorvel
