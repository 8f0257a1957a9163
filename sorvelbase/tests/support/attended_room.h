// A room attended through the real room-entrance service and the room fake,
// entered once the engine stand-in lets its room in: the fake answers the
// attend with `attendReply`, the engine room waits at connecting until the
// login reached it, then reports the room as logged in. Fails the calling
// test (fatally) unless both results are successes. Only for the programs
// of tests/gateway; main thread.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>

#include "datacenter/tests/room_fake_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

// The room fake's answer to the attend of meeting room `roomId` by host
// 4321 ("Ann") of application 778.
inline std::string hostAttendReply(const std::string& roomId) {
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":0},"
           "\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"the-sig\"},"
           "\"room\":{\"room_id\":\"" +
           roomId +
           "\",\"room_type\":1,\"subject\":\"Weekly\","
           "\"room_token\":\"rt\",\"max_attendee_count\":9},"
           "\"user\":{\"uid\":4321,\"nick_name\":\"Ann\",\"role\":1},"
           "\"configs\":{\"im_type\":1}}}}";
}

// That host's attend request.
inline ITRoomEntranceService::EnterRoomParam hostEnterParam(const QString& roomId,
                                                            const QString& token) {
    ITRoomEntranceService::EnterRoomParam param;
    param.roomId = roomId;
    param.userId = 4321;
    param.userName = QStringLiteral("Ann");
    param.role = 1;
    param.token = token;
    param.productId = 11;
    param.appId = 778;
    return param;
}

inline void attendAndEnter(room_test::RoomFake& room,
                           sorvel::services::TRoomEntranceService& entrance,
                           const ITRoomEntranceService::EnterRoomParam& param,
                           const std::string& attendReply) {
    using sorvel::services::TRoomEntranceService;
    QSignalSpy attended(&entrance, &TRoomEntranceService::attendResult);
    QSignalSpy entered(&entrance, &TRoomEntranceService::enterRoomResult);
    ASSERT_TRUE(room.Script("/room/v2/login", {attendReply}));
    const std::string roomId = param.roomId.toStdString();
    const kivo_strata_fake_room_state connecting{1, 0, "", 0};
    kivo_strata_fake_script_room_states(roomId.c_str(), &connecting, 1);
    entrance.attend(param);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return attended.count() > 0; }));
    ASSERT_EQ(attended.at(0).at(0).toInt(), 0);
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 1; }));
    kivo_strata_fake_fire_room_state_update(roomId.c_str(), static_cast<kivo_room_state>(2), 0, "");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return entered.count() > 0; }));
    ASSERT_EQ(entered.at(0).at(0).toInt(), 0);
}

}  // namespace sorvel_test
