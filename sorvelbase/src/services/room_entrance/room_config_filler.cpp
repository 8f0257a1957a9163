/*
 * Merges an attend reply and the caller's own parameters into a RoomConfig that may already hold
 * values. Optional reply values pass through take(), which writes only what is present, and
 * resolution levels pass through takeResolution() and one of two lookup tables. The parameters are
 * applied last, so where both sources give a value the parameter wins.
 */
#include "services/room_entrance/room_config_filler.h"

#include <QHash>

namespace sorvel {
namespace services {
namespace {

const QSize kUnknownLevelResolution(480, 360);

// The table is built on the first call and only read afterwards; C++ makes the initialisation of a
// local static thread-safe, which lets the lookups run on any thread.
const QHash<int, QSize>& cameraTable() {
    static const QHash<int, QSize> table{
        {1, QSize(4096, 2160)}, {2, QSize(1920, 1080)}, {3, QSize(1280, 720)},
        {4, QSize(640, 480)},   {5, QSize(480, 360)},   {6, QSize(320, 240)},
        {7, QSize(320, 180)},
    };
    return table;
}

// The share levels are numbered apart from the camera levels: level 4 is 480 x 360 here but 640 x
// 480 for a camera, so the two tables can't stand in for each other.
const QHash<int, QSize>& shareTable() {
    static const QHash<int, QSize> table{
        {1, QSize(4096, 2160)},
        {2, QSize(1920, 1080)},
        {3, QSize(1280, 720)},
        {4, QSize(480, 360)},
    };
    return table;
}

template <class T>
void take(const std::optional<T>& value, T* field) {
    if (value)
        *field = *value;
}

// A missing level and an unknown one differ: no level leaves the field as it was, while level 9,
// found in neither table, overwrites it with 480 x 360.
void takeResolution(const std::optional<int>& level,
                    QSize (*table)(int),
                    QSize* field) {
    if (level)
        *field = table(*level);
}

}  // namespace

QSize cameraResolutionForLevel(int level) {
    return cameraTable().value(level, kUnknownLevelResolution);
}

QSize shareResolutionForLevel(int level) {
    return shareTable().value(level, kUnknownLevelResolution);
}

void fillRoomConfig(const KivoGateway::RoomAttendInfo& info,
                    const ITRoomEntranceService::EnterRoomParam& param,
                    RoomConfig* config) {
    take(info.conferenceType, &config->conferenceType);
    take(info.userId, &config->userId);
    take(info.userName, &config->userName);
    take(info.userRole, &config->userRole);
    take(info.subject, &config->subject);
    take(info.roomId, &config->roomId);
    take(info.startTime, &config->startTime);
    take(info.hostName, &config->hostName);
    take(info.allowOpenSelfCamera, &config->allowOpenSelfCamera);
    take(info.allowOpenSelfMicrophone, &config->allowOpenSelfMicrophone);
    takeResolution(info.cameraResolutionLevel, &cameraResolutionForLevel,
                   &config->cameraResolution);
    take(info.allowControlAllMicrophones, &config->allowControlAllMicrophones);
    take(info.mainStreamCodecChoice, &config->mainStreamCodecChoice);
    take(info.allowRecord, &config->allowRecord);
    take(info.allowLockRoom, &config->allowLockRoom);
    take(info.auxStreamCodecChoice, &config->auxStreamCodecChoice);
    take(info.trackMemberListEvents, &config->trackMemberListEvents);
    take(info.maxAssistantCount, &config->maxAssistantCount);
    take(info.maxUploadFileSize, &config->maxUploadFileSize);
    take(info.maxSeatColumns, &config->maxSeatColumns);
    take(info.maxSeatRows, &config->maxSeatRows);
    take(info.maxFileShareCount, &config->maxFileShareCount);
    take(info.maxMediaShareCount, &config->maxMediaShareCount);
    takeResolution(info.mediaShareResolutionLevel, &shareResolutionForLevel,
                   &config->mediaShareResolution);
    takeResolution(info.screenShareResolutionLevel, &shareResolutionForLevel,
                   &config->screenShareResolution);
    take(info.maxScreenShareFps, &config->maxScreenShareFps);
    take(info.maxWhiteboardCount, &config->maxWhiteboardCount);
    take(info.showEnterExitMessages, &config->showEnterExitMessages);
    take(info.recordStartType, &config->recordStartType);
    take(info.recordMode, &config->recordMode);
    take(info.recordToolEnabled, &config->recordToolEnabled);
    take(info.streamPlayMode, &config->streamPlayMode);
    take(info.imType, &config->imType);
    take(info.translateEnabled, &config->translateEnabled);
    take(info.hostCameraOnJoin, &config->hostCameraOnJoin);
    take(info.hostMicrophoneOnJoin, &config->hostMicrophoneOnJoin);
    take(info.memberCameraOnJoin, &config->memberCameraOnJoin);
    take(info.memberMicrophoneOnJoin, &config->memberMicrophoneOnJoin);
    take(info.allowOpenMemberCamera, &config->allowOpenMemberCamera);
    // The reply's number becomes a flag: 0 gives false, 1 or 2 gives true, and a missing number
    // keeps the earlier flag.
    if (info.waitingHandling)
        config->allowHandleWaiting = *info.waitingHandling != 0;

    // Copied without a check, unlike the three values below, so an earlier number does not survive
    // a new attend.
    config->cloudDiskParam = param.cloudDiskParam;
    // Zero or a negative value counts as not given. The time goes to scheduledStartTime and leaves
    // the reply's startTime alone.
    if (param.startTimestamp > 0)
        config->scheduledStartTime = param.startTimestamp;
    // This must follow the take() calls: with "A" in the reply and "B" in the parameters the
    // subject ends as "B", and with an empty parameter it stays "A".
    if (!param.subject.isEmpty())
        config->subject = param.subject;
    if (!param.hostName.isEmpty())
        config->hostName = param.hostName;
}

}  // namespace services
}  // namespace sorvel
