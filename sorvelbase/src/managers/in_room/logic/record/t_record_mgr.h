// TRecordMgr: the room's recording behind ITRecordMgr. Per call it chooses
// the mode: on the server for the host of a room whose record mode is 2,
// locally through the recorder application otherwise (and whenever the
// room-entrance service is missing). The worker of a mode is created when
// the member list is first ready after entering, kept until the manager
// goes, and its signals are re-emitted here. It starts recording by itself
// when the room asks for automatic recording (in a large class once the
// class has begun), restarts a server recording whose stream was lost when
// the member list reloads after a reconnect, and refuses the host's start
// when the room closed recording for the host. Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"

class TInRoomEventCapture;
class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TCdnRecordMgr;
class TLocalRecordMgr;

class TRecordMgr : public QObject, public ITRecordMgr {
    Q_OBJECT
    Q_INTERFACES(ITRecordMgr)

  public:
    Q_INVOKABLE explicit TRecordMgr(QObject* parent = nullptr);
    ~TRecordMgr() override;

    void startRecord(QWidget* window) override;
    void stopRecord() override;
    void updateRecordWindow(QWidget* window) override;
    ITRecordMgr::RecordState state() const override;
    QString currentSavePath() const override;

  signals:
    void recordFinish(int errCode, QString savePath);
    void recordStateChanged(ITRecordMgr::RecordState state);

  public slots:
    void onMemberListInitFinished(bool success, bool isFromReconnect);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onKickOutEvent(TInRoomEvent* event);
    void initGlobalConnection();

    bool isLocalRecord() const;
    void createRecordInstance();
    void checkIsRestartRecord();
    void adjustAutoRecordConfig();
    void startWithPrimaryWindow();

    QPointer<TLocalRecordMgr> m_localRecordMgr;
    QPointer<TCdnRecordMgr> m_cdnRecordMgr;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
