// The real share service brought up as the room brings it up: told of the
// attend (the whiteboard token of WhiteboardEngineWorld::attendResponse) and
// of the enter; fails the calling test (fatally) unless it read the room's
// shares and the whiteboard library came up. Only for the programs of
// tests/gateway; main thread.
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "services/share/t_share_service.h"
#include "support/in_room_fixture.h"
#include "support/whiteboard_engine_world.h"
#include "testing/qt_wait.h"

namespace sorvel_test {

inline void startShareService(sorvel::services::TShareService* shares) {
    using sorvel::services::TShareService;
    QSignalSpy init(shares, &TShareService::initFinished);
    QSignalSpy ready(shares, &TShareService::whiteboardSDKInitFinished);
    InRoomFixture::postRoomEvent(shares, TInRoomEvent::kAttendResult, 0,
                                 TInRoomEvent::kParamAttendResponse,
                                 QVariant::fromValue(WhiteboardEngineWorld::attendResponse()));
    InRoomFixture::postRoomEvent(shares, TInRoomEvent::kEnterRoomResult);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() > 0 && ready.count() > 0; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(init.at(0).at(0).toBool());
    ASSERT_TRUE(ready.at(0).at(0).toBool());
}

}  // namespace sorvel_test
