#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core_service/kivo_app_function_authorizer.h"
#include "core_service/t_pre_room_module.h"
#include "entry/in_room_event.h"
#include "support/log_capture.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

TEST(AppFunctionAuthorizerTest, OneInstanceAndFixedSwitches) {
    std::vector<KivoAppFunctionAuthorizer*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = KivoAppFunctionAuthorizer::instance(); });
    for (std::thread& thread : threads)
        thread.join();
    // Callers dereference it without a check.
    ASSERT_NE(KivoAppFunctionAuthorizer::instance(), nullptr);
    for (KivoAppFunctionAuthorizer* instance : seen)
        EXPECT_EQ(instance, KivoAppFunctionAuthorizer::instance());

    LogCapture capture;
    KivoAppFunctionAuthorizer* authorizer = KivoAppFunctionAuthorizer::instance();
    EXPECT_TRUE(authorizer->allowRecord());
    EXPECT_TRUE(authorizer->shouldOpenCamera());
    EXPECT_TRUE(authorizer->shouldOpenMicrophone());
    EXPECT_TRUE(authorizer->shouldOpenSpeaker());
    EXPECT_FALSE(authorizer->can(KivoAppFunctionAuthorizer::MultiScreen));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(authorizer->can(static_cast<KivoAppFunctionAuthorizer::Function>(1)));
    EXPECT_FALSE(authorizer->can(static_cast<KivoAppFunctionAuthorizer::Function>(1)));
    EXPECT_EQ(capture.count(LogChannel::kWarn, "[WARN][App Function]["), 2);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "] unknown key"), 2);
}

TEST(AppFunctionAuthorizerTest, PreRoomModuleIgnoresEvents) {
    sorvel::preroom::mgr::TPreRoomModule module(nullptr);
    EXPECT_NE(module.metaObject()->className(), nullptr);
    module.roomEvent(TInRoomEvent(4000));
    module.roomEvent(TInRoomEvent(4006));
    EXPECT_TRUE(module.children().isEmpty());
}

}  // namespace
