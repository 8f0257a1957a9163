// The host's join, leave and end requests, and its room and user callbacks.
// Export interface: no virtual destructor, not deletable through it. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

class ITExportMeetingServiceMgr {
  public:
    // The join request the facade passes to attend().
    struct AttendParam {
        QString roomId;
        qint64 userId = 0;
        QString userName;
        int role = 0;
        QString token;
        qint64 productId = 0;
        qint64 appId = 0;
        int attendType = 1;
        int joinExtra = 0;
        QString parameterText1;
        QString parameterText2;
        qint64 parameterNumber1 = 0;
        qint64 parameterNumber2 = 0;
        QString parameterText3;
    };

    // The gateway's kick-out reason number, unchanged.
    enum KickOutReason : int {};

    // Each callback may be empty; an empty one is skipped.
    struct RoomEvent {
        std::function<void(int code)> onAttendRoom;
        std::function<void(int code)> onReconnected;
        std::function<void(int code)> onRoomLeaving;
        std::function<void(int code, bool temporary)> onDisconnected;
        std::function<void(ITExportMeetingServiceMgr::KickOutReason reason)> onKickOutFromRoom;
        std::function<void(int code)> onRoomEnded;
        std::function<void(int code)> onEnterRoom;
        std::function<void(bool)> onSpareFlag;  // stored, never called
    };

    struct UserEvent {
        std::function<void(long long userId)> onUserOnline;
        std::function<void(long long userId)> onUserOffline;
    };

    virtual void setCurrentUserIsLoggedIn(bool loggedIn) = 0;
    virtual void attend(const ITExportMeetingServiceMgr::AttendParam& param) = 0;
    virtual void leave() = 0;
    virtual void end() = 0;
    virtual void setRoomEvent(const ITExportMeetingServiceMgr::RoomEvent& event) = 0;
    virtual void setUserEvent(const ITExportMeetingServiceMgr::UserEvent& event) = 0;
    virtual void setDefaultUserInfo(const QString& name,
                                    const QPointer<QObject>& caller,
                                    std::function<void()> success,
                                    std::function<void(int)> failure) = 0;

  protected:
    ~ITExportMeetingServiceMgr() = default;
};

Q_DECLARE_INTERFACE(ITExportMeetingServiceMgr, "Sorvel.ITExportMeetingServiceMgr")
