// The room configuration: the resolution tables, filling from an attend
// reply and the parameters, and the default record a reset leaves.
#include <gtest/gtest.h>

#include "services/room_entrance/room_config_filler.h"

namespace {

using KivoGateway::RoomAttendInfo;
using sorvel::services::cameraResolutionForLevel;
using sorvel::services::fillRoomConfig;
using sorvel::services::shareResolutionForLevel;

TEST(RoomConfigTest, ResolutionLevelsFollowTheirTables) {
    struct Case {
        int level;
        QSize camera;
        QSize share;
    };
    const Case cases[] = {
        {1, {4096, 2160}, {4096, 2160}}, {2, {1920, 1080}, {1920, 1080}},
        {3, {1280, 720}, {1280, 720}},   {4, {640, 480}, {480, 360}},
        {5, {480, 360}, {480, 360}},     {6, {320, 240}, {480, 360}},
        {7, {320, 180}, {480, 360}},     {8, {480, 360}, {480, 360}},
        {9, {480, 360}, {480, 360}},     {0, {480, 360}, {480, 360}},
        {-1, {480, 360}, {480, 360}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(cameraResolutionForLevel(c.level), c.camera);
        EXPECT_EQ(shareResolutionForLevel(c.level), c.share);
    }
}

TEST(RoomConfigTest, ADefaultRecordIsTheResetState) {
    const RoomConfig config;
    EXPECT_EQ(config.recordStartType, 1);
    EXPECT_EQ(config.recordMode, 1);
    EXPECT_EQ(config.streamPlayMode, 1);
    EXPECT_EQ(config.imType, 1);
    EXPECT_TRUE(config.recordToolEnabled);
    EXPECT_EQ(config.conferenceType, 0);
    EXPECT_EQ(config.userId, 0u);
    EXPECT_EQ(config.userRole, 0);
    EXPECT_EQ(config.scheduledStartTime, 0);
    EXPECT_EQ(config.startTime, 0u);
    EXPECT_EQ(config.cloudDiskParam, 0);
    EXPECT_EQ(config.maxAssistantCount, 0);
    EXPECT_EQ(config.maxUploadFileSize, 0u);
    EXPECT_EQ(config.maxSeatColumns + config.maxSeatRows + config.maxFileShareCount +
                  config.maxMediaShareCount + config.maxScreenShareFps + config.maxWhiteboardCount,
              0);
    EXPECT_TRUE(config.userName.isEmpty() && config.subject.isEmpty() && config.roomId.isEmpty() &&
                config.hostName.isEmpty());
    EXPECT_FALSE(config.cameraResolution.isValid());
    EXPECT_FALSE(config.mediaShareResolution.isValid());
    EXPECT_FALSE(config.screenShareResolution.isValid());
    const bool flags[] = {config.allowOpenSelfCamera,     config.allowOpenSelfMicrophone,
                          config.allowControlAllMicrophones, config.mainStreamCodecChoice,
                          config.allowRecord,             config.allowLockRoom,
                          config.auxStreamCodecChoice,    config.trackMemberListEvents,
                          config.showEnterExitMessages,   config.translateEnabled,
                          config.hostCameraOnJoin,        config.hostMicrophoneOnJoin,
                          config.memberCameraOnJoin,      config.memberMicrophoneOnJoin,
                          config.allowHandleWaiting,      config.allowOpenMemberCamera};
    for (bool flag : flags)
        EXPECT_FALSE(flag);
    EXPECT_FALSE(config.isLargeRoom());
}

TEST(RoomConfigTest, TheReplyFillsAndTheParametersOverride) {
    RoomAttendInfo info;
    info.conferenceType = 5;
    info.roomId = QString("r1");
    info.subject = QString("server subject");
    info.hostName = QString("server host");
    info.startTime = 1700000000123ULL;
    info.userId = 42;
    info.userName = QString("Ann");
    info.userRole = 4;
    info.cameraResolutionLevel = 4;
    info.mediaShareResolutionLevel = 4;
    info.screenShareResolutionLevel = 9;
    info.recordToolEnabled = false;
    info.imType = 2;
    info.maxUploadFileSize = 1ULL << 33;
    info.waitingHandling = 3;
    info.allowRecord = true;
    info.allowOpenMemberCamera = true;
    ITRoomEntranceService::EnterRoomParam param;
    param.cloudDiskParam = 6;
    param.startTimestamp = 1800000000000LL;

    RoomConfig config;
    config.maxSeatRows = 3;  // not in the reply: kept
    fillRoomConfig(info, param, &config);
    EXPECT_TRUE(config.isLargeRoom());
    EXPECT_EQ(config.roomId, "r1");
    EXPECT_EQ(config.subject, "server subject");
    EXPECT_EQ(config.hostName, "server host");
    EXPECT_EQ(config.startTime, 1700000000123ULL);
    EXPECT_EQ(config.userId, 42u);
    EXPECT_EQ(config.userName, "Ann");
    EXPECT_EQ(config.userRole, 4);
    EXPECT_EQ(config.cameraResolution, QSize(640, 480));
    EXPECT_EQ(config.mediaShareResolution, QSize(480, 360));
    EXPECT_EQ(config.screenShareResolution, QSize(480, 360));
    EXPECT_FALSE(config.recordToolEnabled);
    EXPECT_EQ(config.imType, 2);
    EXPECT_EQ(config.recordMode, 1);
    EXPECT_EQ(config.maxUploadFileSize, 1ULL << 33);
    EXPECT_TRUE(config.allowHandleWaiting);
    EXPECT_TRUE(config.allowRecord);
    EXPECT_TRUE(config.allowOpenMemberCamera);
    EXPECT_EQ(config.maxSeatRows, 3);
    EXPECT_EQ(config.cloudDiskParam, 6);
    EXPECT_EQ(config.scheduledStartTime, 1800000000000LL);

    // Parameters with texts win; a start of 0 keeps the earlier value; a
    // waiting-handling number of 0 clears the switch.
    param.subject = "my subject";
    param.hostName = "my host";
    param.startTimestamp = 0;
    info.waitingHandling = 0;
    fillRoomConfig(info, param, &config);
    EXPECT_EQ(config.subject, "my subject");
    EXPECT_EQ(config.hostName, "my host");
    EXPECT_EQ(config.scheduledStartTime, 1800000000000LL);
    EXPECT_FALSE(config.allowHandleWaiting);

    // An empty reply changes only what the parameters give.
    RoomConfig before = config;
    fillRoomConfig(RoomAttendInfo(), ITRoomEntranceService::EnterRoomParam(), &config);
    EXPECT_EQ(config.subject, before.subject);
    EXPECT_EQ(config.cameraResolution, before.cameraResolution);
    EXPECT_EQ(config.cloudDiskParam, 0);
}

}  // namespace
