// The room status (services context, "Sorvel.ITRoomStatusService"). Signals,
// reached by signature through the context:
//   roomSpeakerStatusChanged(ITRoomStatusService::RoomSpeakerStatus),
//   roomModeChanged(ITRoomStatusService::RoomMode, bool isChangedByRemote),
//   chatAllowedStatusChanged(bool isAllowed, bool isChangedByRemote).
// isChangedByRemote is true for values the server sent, false for the attend
// response and for confirmations of this client's own changes. Main thread.
#pragma once

#include <variant>

#include <QMetaType>
#include <QObject>
#include <QPointer>

#include "interfaces/services/service_callbacks.h"

class ITRoomStatusService {
  public:
    // 0: the room's sound is off for everyone; 1: on.
    enum RoomSpeakerStatus : int { kRoomSpeakerOff = 0, kRoomSpeakerOn = 1 };
    // A large class: 1 before the class begins, 2 after beginClass.
    enum RoomStatus : int { kRoomStatusNotStarted = 1, kRoomStatusInProgress = 2 };
    enum RoomMode : int { kRoomModeVideo = 1, kRoomModeShare = 2 };
    // For chat and lock, any number but 0 and 1 counts as allowed or locked.
    enum AllowChat : int { kChatNotAllowed = 1, kChatAllowed = 2 };
    enum RoomLocked : int { kRoomUnlocked = 1, kRoomLocked = 2 };
    enum AllowRaise : int { kRaiseNotAllowed = 1, kRaiseAllowed = 2 };

    // What updateRoomStatus changes.
    enum KivoStatusType : int {
        kStatusAllowChat = 0,    // AllowChat
        kStatusRoomLock = 1,     // RoomLocked
        kStatusAllowRaise = 2,   // AllowRaise (large classes)
        kStatusRoomMode = 3,     // RoomMode
        kStatusSpeaker = 4,      // a RoomSpeakerStatus number, kept on this computer
        kStatusClassStatus = 5,  // RoomStatus (large classes)
    };
    // The value of updateRoomStatus; its number counts, whichever alternative
    // holds it.
    using StatusValue = std::variant<AllowChat, RoomLocked, AllowRaise, RoomMode, RoomStatus>;
    static int statusNumber(const StatusValue& value) {
        return std::visit([](auto number) { return static_cast<int>(number); }, value);
    }

    // Types the room does not handle do nothing and call neither callback.
    virtual void updateRoomStatus(KivoStatusType type,
                                  const StatusValue& value,
                                  const QPointer<QObject>& caller,
                                  const SuccessCallBack& ok,
                                  const FailCallBack& fail) = 0;
    virtual RoomMode roomMode() const = 0;
    virtual bool isAllowChat() const = 0;
    virtual RoomSpeakerStatus roomSpeakerStatus() const = 0;

  protected:
    ~ITRoomStatusService() = default;
};

Q_DECLARE_INTERFACE(ITRoomStatusService, "Sorvel.ITRoomStatusService")
Q_DECLARE_METATYPE(ITRoomStatusService::RoomSpeakerStatus)
Q_DECLARE_METATYPE(ITRoomStatusService::RoomStatus)
Q_DECLARE_METATYPE(ITRoomStatusService::RoomMode)
