// Joining, leaving and ending rooms, and what happens to the local user in
// the room. Outcomes arrive only through the listeners, on the main thread;
// listeners are not owned, null and duplicates are ignored and the one
// installed last is called first.
#pragma once

#include "kivo_halla/k_string.h"
#include "kivo_halla/kivo_customized_ui.h"
#include "kivo_halla/kivo_halla_api.h"
#include "kivo_halla/kivo_halla_error.h"

namespace kivo_halla {

enum KivoRoomEvent : int {
    kRoomEventLeft = 0,
    kRoomEventDisconnectedTemporarily = 1,
    kRoomEventDisconnected = 2,
    kRoomEventReconnected = 3,
    kRoomEventKickedOut = 4,
    kRoomEventKickedOutOther = 5,
    kRoomEventEnded = 6,
};

enum KivoHallaRole : int {
    kRoleHost = 1,
    kRoleAttendee = 2,
    kRoleAssistantHost = 4,
};

class KIVO_HALLA_API KivoJoinRoomConfig {
  public:
    virtual ~KivoJoinRoomConfig() = default;

    // productID, appID and userID are decimal numbers.
    KString productID;
    KString appID;
    KString token;
    KString roomID;
    KString reserved;  // not passed on
    KString userID;
    KString userName;
    KivoHallaRole role = kRoleAttendee;
    int option = 0;
};

struct KIVO_HALLA_API KivoLeaveRoomCommand {
    int isEndRoom = 0;  // non-zero ends the room for everyone
};

// Values the in-room library uses after the join reply to override the room
// configuration (numbers only when greater than 0, the first two texts only
// when not empty).
struct KIVO_HALLA_API KivoRoomParameter {
    KString subject;
    KString hostName;
    long long beginTimestamp = 0;
    long long roomValue = 0;
    KString streamKey;
};

struct KIVO_HALLA_API KivoJoinRoomUIConfig {
    KivoToolBarHiddenMode topBarHiddenMode = kToolBarAutoHide;
    KivoToolBarHiddenMode bottomBarHiddenMode = kToolBarAutoHide;
    KString watermark;
    bool isChatBoxHidden = false;
    bool isMoreButtonHidden = false;
    bool isRecordButtonHidden = false;
    bool isInviteButtonVisible = true;
    bool isAttendeesButtonHidden = false;
    bool isShareButtonHidden = false;
    bool isCameraButtonHidden = false;
    bool isMicrophoneButtonHidden = false;
    bool isSpeakerButtonHidden = false;
    bool isUploadFileButtonHidden = false;
    bool isCompanyFilesDisabled = false;
};

class KIVO_HALLA_API KivoInRoomServiceNotify {
  public:
    virtual void onInRoomEventNotify(KivoRoomEvent event, const KString& roomID) = 0;
    virtual void onMemberJoinRoom(const KString& roomID, long long userID) = 0;
    virtual void onMemberLeaveRoom(const KString& roomID, long long userID) = 0;
    virtual void onJoinRoom(KivoHallaError error) = 0;
    virtual void onLeaveRoom(KivoHallaError error) = 0;

  protected:
    ~KivoInRoomServiceNotify() = default;
};

class KIVO_HALLA_API KivoInRoomService {
  public:
    virtual void installNotify(KivoInRoomServiceNotify* notify) = 0;
    virtual void removeNotify(KivoInRoomServiceNotify* notify) = 0;
    // Only while idle; a second join before the first ended is ignored.
    virtual void joinRoom(const KivoJoinRoomConfig& config) = 0;
    virtual void leaveRoom(const KivoLeaveRoomCommand& command) = 0;
    // Applied at the next successful entry.
    virtual void setUIConfig(const KivoJoinRoomUIConfig& config) = 0;
    // Used by the next joinRoom.
    virtual void setRoomParameter(const KivoRoomParameter& parameter) = 0;
    virtual ~KivoInRoomService() = default;
};

}  // namespace kivo_halla
