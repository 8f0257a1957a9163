// RoomConfig: the room the user attended, as the room-entrance service keeps
// it from each successful attend reply: the room's type and identity, and the
// server's switches and limits for it. Every component reads it through
// ITRoomEntranceService::roomConfig(); only the room-entrance service writes
// it. A default record stands for "no room".
#pragma once

#include <QMetaType>
#include <QSize>
#include <QString>

struct RoomConfig {
    enum : int { kConferenceTypeMeeting = 1, kConferenceTypeOneToOne = 3, kConferenceTypeLarge = 5 };

    int conferenceType = 0;  // 1 meeting room, 3 one-to-one class, 5 large class
    quint64 userId = 0;
    QString userName;
    int userRole = 0;
    QString subject;
    qint64 scheduledStartTime = 0;  // ms
    QString roomId;                 // empty outside a room
    quint64 startTime = 0;          // ms
    QString hostName;
    int cloudDiskParam = 0;
    bool allowOpenSelfCamera = false;
    bool allowOpenSelfMicrophone = false;
    QSize cameraResolution;  // the main stream's capture and encode size
    bool allowControlAllMicrophones = false;
    bool mainStreamCodecChoice = false;  // the main channel's video codec is 1, else 0
    bool allowRecord = false;
    bool allowLockRoom = false;
    bool auxStreamCodecChoice = false;  // the auxiliary and record channels' codec is 1, else 0
    bool trackMemberListEvents = false;
    int maxAssistantCount = 0;
    quint64 maxUploadFileSize = 0;
    int maxSeatColumns = 0;
    int maxSeatRows = 0;
    int maxFileShareCount = 0;
    int maxMediaShareCount = 0;
    QSize mediaShareResolution;
    QSize screenShareResolution;
    int maxScreenShareFps = 0;
    int maxWhiteboardCount = 0;
    bool showEnterExitMessages = false;
    int recordStartType = 1;
    int recordMode = 1;
    bool recordToolEnabled = true;
    int streamPlayMode = 1;  // 2: audience of a large class plays in the L3 mode
    int imType = 1;
    bool translateEnabled = false;
    bool hostCameraOnJoin = false;
    bool hostMicrophoneOnJoin = false;
    bool memberCameraOnJoin = false;
    bool memberMicrophoneOnJoin = false;
    bool allowHandleWaiting = false;
    // Hosts may turn another member's camera on.
    bool allowOpenMemberCamera = false;
    // The media, screen-share and auxiliary-camera pages carry a watermark.
    bool watermarkEnabled = false;

    bool isLargeRoom() const { return conferenceType == kConferenceTypeLarge; }
};

Q_DECLARE_METATYPE(RoomConfig)
