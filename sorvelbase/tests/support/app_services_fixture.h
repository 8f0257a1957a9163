// The neighbourhood of the application services for one test: a services
// context with the room-service doubles, a global context with the manager
// doubles, a private settings folder and a scripted data-centre table. The
// core service (process-wide) is torn down after each test.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/context/application_context.h"
#include "support/room_doubles.h"
#include "support/scripted_halladc.h"
#include "support/service_doubles.h"

class KivoAppMiscService;

namespace sorvel_test {

class AppServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The core service's application service, initialised.
    KivoAppMiscService* startAppService();

    ScriptedHallaDc dc;
    QTemporaryDir dataDir;
    CallJournal journal;
    TApplicationContext services;
    TApplicationContext global;
    FakeBaseService base{&journal};
    FakeRoomEntranceService entrance{&journal};
    FakeMemberListService members;
    FakeRoomStatusService status;
    FakeLargeRoomStatusService largeStatus;
    FakeShareService shares;
    FakeStreamService stream;
    FakeMainWindowUIMgr windows;
    FakeSettingsMgr settingsMgr;
};

}  // namespace sorvel_test
