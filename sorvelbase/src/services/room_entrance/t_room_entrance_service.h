// TRoomEntranceService: takes the user into a room and out again
// (ITRoomEntranceService). A permanent service of the services context.
//
// - Attend: an engine left from an earlier room is torn down first; the
//   attend request leaves only once the engine reports the end of its
//   teardown (on its own thread; the send step is posted to the main thread
//   and runs only while the service exists). Of several attends during one
//   teardown only the latest is sent; a leave or end meanwhile drops it.
// - A successful reply fills the RoomConfig, then the engine is created with
//   the three handler objects and the room login (504) is sent, unless the
//   user must wait in a meeting room's waiting room: then the room is entered
//   (for the managers) without engine, and the current member's waiting
//   attribute turning false later creates the engine and logs in.
// - A reply that does not convert to the attend reply fails the attend with
//   its code (kErrorInvalidResponse for a code-0 reply); an attend or room
//   login the gateway manager does not send fails at once with
//   kErrorNotSent.
// - Leave answers 0 at once; its gateway reply is only logged. End answers
//   once the gateway replies: 0 and the room reset, or the refusal's code
//   (kErrorNotSent for a refusal without one, or a request not sent) with
//   the room kept.
// - The engine room's notifications (1301 to 1304) and the base service's
//   error reasons become kickOutFromRoom, disconnected and reconnected; room
//   events 4003, 4006 and a final 4004 reset the configuration and switch the
//   engine off.
// - A room that no longer holds the user (its own member record removed
//   from the member list, or a request answered kErrorNotInRoom) ends the
//   stay as a final 4004 with kErrorNotInRoom. Not while waiting, nor
//   outside a room.
// - A lost room is attended again by itself, through reAttend() like the
//   join mask's retry: at once when the services dropped the user, after a
//   final disconnection once a pause has passed. A re-attend that fails
//   because the services cannot be reached is told as another final
//   disconnection with its code and tried again after a longer pause
//   (room_rejoin_pause.h); its other answers end the attempts and are told
//   as reAttendResult. Leave, end and a kick-out end them too (a room's
//   end that comes after its loss too: told as the kick-out), and an
//   attend answered after a leave is dropped (and quit again). A re-attend
//   asked while an attend is out sends nothing: that one's answer counts.
//
// The parts live in t_room_entrance_service*.cpp: attend and login, leave,
// end and waiting; the engine; notifications and room events. Main thread
// only, apart from the teardown completion. The SDK token and the stream
// secret are never logged.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include "common/models/member_model.h"
#include "interfaces/gateway/room_kick_out_notify.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/room_config.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/base/kivo_base_error_notify.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "platform/sdk_engine/kivo_gateway_response.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"

class RoomRejoinPause;
class TInRoomEvent;

namespace KIVO {
namespace STRATA {
class IKivoStrataEngine;
}
}  // namespace KIVO

namespace sorvel {
namespace services {

class TRoomEntranceService : public QObject, public ITRoomEntranceService {
    Q_OBJECT
    Q_INTERFACES(ITRoomEntranceService)

  public:
    using UsingStrataEngineReadyCB = std::function<void()>;

    Q_INVOKABLE explicit TRoomEntranceService(QObject* parent = nullptr);
    ~TRoomEntranceService() override;

    // ---- ITRoomEntranceService ----
    void setCurrentUserIsLoggedIn(bool loggedIn) override;
    bool currentUserIsLoggedIn() const override;
    void setInitConfig(long appId) override;
    bool isAttend() const override { return m_attended; }
    bool isInRoom() const override { return m_inRoom; }
    const RoomConfig& roomConfig() const override { return m_roomConfig; }
    void attend(const EnterRoomParam& param) override;
    void reAttend() override;
    void leave() override;
    void end() override;
    void setWaitingState(bool waiting) override;
    bool isWaiting() const override { return m_waiting; }
    QString streamSecretKey() const override { return m_streamSecretKey; }
    std::shared_ptr<TStrataEventHandler> strataEventHandler() const override;
    std::shared_ptr<TCustomVideoRenderDataHandler> customVideoRenderDataHandler() const override;
    std::shared_ptr<TCustomVideoCaptureHandler> customVideoCaptureHandler() const override;
    void enableEngineOutsideRoom(bool enabled) override;

    // The application signature the engine is created with (the setting of
    // room_entrance_settings.h by default).
    void setEngineAppSignature(const QString& signature) { m_engineAppSignature = signature; }
    // The pauses of the automatic attends of a lost room (the settings of
    // room_entrance_settings.h by default).
    void setRejoinPauses(int firstMs, int longestMs);

  signals:
    void attendResult(int errorCode, const QVariant& response);
    void reAttendResult(int errorCode, const QVariant& response);
    void reconnected(int errorCode);
    void willLeave();
    void leaveResult(int errorCode);
    void disconnected(int errorCode, bool temporaryBroken);
    void kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message);
    void willEnd();
    void endResult(int errorCode);
    void enterRoomResult(int errorCode);
    void waitingStateChanged(bool waiting);
    void strataEngineEnableChanged(bool enabled);

  public slots:
    void onMemberAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                  TMemberModelSharedPointer member);
    void onGatewayErrorNotify(KivoGateway::Base::ErrorNotify::Reason reason, QString description);
    void onLeaveRoomEvent(TInRoomEvent* event);
    void onRoomKickOut(TInRoomEvent* event);
    void onRoomDisconnectEvent(TInRoomEvent* event);
    void onMemberRemoved(TMemberModelSharedPointer member);
    void onRequestFailed(int requestKey, int errorCode);

  private:
    using ResponsePointer = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

    void connectNeighbours();
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);
    void leaveRoomNoLongerHeld(const char* sign);

    // attend and login (t_room_entrance_service.cpp)
    void onAttendTeardownFinished();
    void sendAttend(const EnterRoomParam& param, quint64 generation);
    void attendSucceed(const ResponsePointer& response, bool reAttend, quint64 generation);
    void attendFailed(const ResponsePointer& response, bool reAttend, quint64 generation);
    // Whether the answer of attend `generation` came after the user left.
    bool abandoned(quint64 generation) const { return generation <= m_abandonedGeneration; }
    void emitAttendResult(bool reAttend, int errorCode, const QVariant& response);
    void updateRoomConfig(const KivoGateway::RoomAttendInfo& info);
    void setWaitingState(bool waiting, bool enterWhenDone);
    void loginRoom();
    void logoutRoom() {}
    void resetRoom();

    // lost rooms attended again (t_room_entrance_service_rejoin.cpp)
    void rejoinLater(bool atOnce);
    void onRejoinDue();
    void stopRejoining();
    // A re-attend failed with `code`: true when it is tried again.
    bool retryRejoin(int code);

    // engine (t_room_entrance_service_engine.cpp)
    void enableStrataEngine(bool enabled, const UsingStrataEngineReadyCB& ready);
    KIVO::STRATA::IKivoStrataEngine* createStrataEngine();

    bool m_loggedIn = false;
    bool m_attended = false;
    bool m_engineOutsideRoom = false;  // the engine is the settings window's
    bool m_inRoom = false;
    // The engine's reconnects no longer bring that room back; the next attend
    // does.
    bool m_roomLost = false;
    qint64 m_initConfig = 0;
    QString m_streamSecretKey;
    RoomConfig m_roomConfig;
    EnterRoomParam m_enterRoomParam;
    std::shared_ptr<TStrataEventHandler> m_eventHandler;
    std::shared_ptr<TCustomVideoRenderDataHandler> m_renderHandler;
    std::shared_ptr<TCustomVideoCaptureHandler> m_captureHandler;
    bool m_waiting = false;

    // Each attend counts up; the generation sent last tells whether an
    // attend still waits for the engine's teardown.
    quint64 m_attendGeneration = 0;
    quint64 m_sentGeneration = 0;
    // The last generation sent before the user left: its answer is dropped.
    quint64 m_abandonedGeneration = 0;
    // Attends sent and not answered yet.
    int m_attendsOut = 0;
    bool m_teardownPending = false;
    QString m_engineAppSignature;

    // The lost room is to be attended again.
    bool m_rejoinWanted = false;
    RoomRejoinPause* m_rejoinPause = nullptr;
};

}  // namespace services
}  // namespace sorvel
