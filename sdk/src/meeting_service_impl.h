// The in-room service: turns the host's join record into the export layer's
// attend record, follows the local user's presence in a small state
// machine, reports the export layer's room callbacks to the listeners as
// public events and codes, and applies the host's UI configuration after a
// successful entry. One per process (init/uninit). Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "kivo_halla/kivo_in_room_service.h"

class KivoAppMiscService;
class KivoRoomService;

namespace kivo_halla {

class CustomizedUiMgrImpl;

class MeetingServiceImpl : public QObject, public KivoInRoomService {
    Q_OBJECT

  public:
    enum State : int { kIdle = 0, kJoining = 1, kInRoom = 3, kDisconnected = 4, kReconnected = 5 };

    static MeetingServiceImpl* protectedPtr(bool create, bool reset);

    MeetingServiceImpl();
    ~MeetingServiceImpl() override;

    void installNotify(KivoInRoomServiceNotify* notify) override;
    void removeNotify(KivoInRoomServiceNotify* notify) override;
    void joinRoom(const KivoJoinRoomConfig& config) override;
    void leaveRoom(const KivoLeaveRoomCommand& command) override;
    void setUIConfig(const KivoJoinRoomUIConfig& config) override;
    void setRoomParameter(const KivoRoomParameter& parameter) override;

    CustomizedUiMgrImpl* getCustomizedUiMgr();
    KivoRoomService* RoomService();
    KivoAppMiscService* AppMiscService();
    void lockMeeting() {}
    void unlockMeeting() {}
    bool isMeetingLocked() const { return false; }

    State state() const { return m_state; }
    QString currentRoomId() const { return m_roomId; }

  private:
    void bindRoomEvents();
    void bindUserEvents();

    void onAttended(int code);
    void onReconnected(int code);
    void onLeft(int code);
    void onDisconnected(int code, bool temporarilyBroken);
    void onKickedOut(int reason);
    void onRoomEnded(int code);
    void onEnteredRoom(int code);

    void applyUIConfig();
    void raiseEvent(KivoRoomEvent event);
    void notifyJoin(KivoHallaError error);
    void notifyLeave(KivoHallaError error);

    QList<KivoInRoomServiceNotify*> m_notifies;
    State m_state = kIdle;
    CustomizedUiMgrImpl* m_uiMgr = nullptr;
    KivoJoinRoomUIConfig m_uiConfig;
    KivoRoomParameter m_parameter;
    QString m_roomId;
};

}  // namespace kivo_halla
