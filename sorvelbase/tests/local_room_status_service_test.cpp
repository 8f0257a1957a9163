// The local room status: values stored once, announced on change only.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "services/room_status/local/t_local_room_status_service.h"
#include "support/log_capture.h"

using sorvel::services::TLocalRoomStatusService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

TEST(LocalRoomStatusServiceTest, AnnouncesEachChangeOnce) {
    LogCapture log;
    TLocalRoomStatusService service;
    QSignalSpy changes(&service, &TLocalRoomStatusService::statusChanged);
    const auto key = ITLocalRoomStatusService::kStatusPullAudioOnly;
    EXPECT_FALSE(service.getRoomStatus(key).isValid());

    // false on a fresh service is new: the key was never held.
    service.updateRoomStatus(key, false);
    service.updateRoomStatus(key, false);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].value<ITLocalRoomStatusService::LocalStatusType>(), key);
    EXPECT_EQ(changes[0][1].value<QVariant>(), QVariant(false));
    EXPECT_EQ(service.getRoomStatus(key), QVariant(false));

    service.updateRoomStatus(key, true);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_TRUE(service.getRoomStatus(key).toBool());
    EXPECT_FALSE(
        service.getRoomStatus(static_cast<ITLocalRoomStatusService::LocalStatusType>(1)).isValid());

    // Each update says whether it changed the value, with the key and value.
    const std::string type = "type: " + std::to_string(int(key)) + " , value: ";
    EXPECT_EQ(log.lines(LogChannel::kNotice),
              (std::vector<std::string>{
                  "Halla: " + type + "QVariant(bool, false)  updated",
                  "Halla: " + type + "QVariant(bool, false)  is equal, ignore",
                  "Halla: " + type + "QVariant(bool, true)  updated",
              }));
}

}  // namespace
