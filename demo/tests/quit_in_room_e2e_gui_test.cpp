// Stopping the demo while in a room, end to end: the demo's start-up over the
// real facade, the in-room library and the engine stand-in, against
// testing/fakes/local_services.py. The user quick-joins with the camera
// capturing; the program stops with no event loop run after it, as a process
// does on its way out. When the stop returns the engine is down, nothing of
// it can deliver a frame into the room's objects.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "common/context/context_helper.h"
#include "fixtures/demo_session.h"
#include "fixtures/local_services_fixture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/t_custom_video_render_data_handler.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

TEST(QuitInRoomEndToEnd, StoppingInTheRoomLeavesItAndNoFrameArrivesAfterwards) {
    demo_test::LocalServicesFixture services;
    ASSERT_TRUE(services.running()) << services.error();
    demo_test::DemoSession demo;
    ASSERT_TRUE(demo.start());
    const QStringList& heard = demo.listener.calls;
    ASSERT_TRUE(demo.waitForLoginDialog(kDeadlineMs));
    ASSERT_TRUE(services.scheduleClass(QStringLiteral("730012345")));
    demo.quickJoin(QStringLiteral("730012345"));
    ASSERT_TRUE(demo.waitForJoinOutcome(kDeadlineMs)) << heard.join(" ").toStdString();
    ASSERT_TRUE(heard.contains("join(0)")) << heard.join(" ").toStdString();

    // The camera's frames reach the room's handler on the engine's thread.
    // The test keeps the handler, so it outlives the room's services.
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    ASSERT_NE(entrance, nullptr);
    const std::shared_ptr<TCustomVideoRenderDataHandler> handler =
        entrance->customVideoRenderDataHandler();
    auto frames = std::make_shared<std::atomic<int>>(0);
    QObject::connect(handler.get(), &TCustomVideoRenderDataHandler::previewStreamFrameUpdate,
                     [frames] { ++*frames; });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return *frames > 0; }, kDeadlineMs));
    ASSERT_TRUE(kivo_strata_fake_is_running());

    demo.stop();
    const int framesAtStop = *frames;
    const unsigned unusableAtStop = TCustomVideoRenderDataHandler::unusableCapturedFrames();
    EXPECT_FALSE(kivo_strata_fake_is_running());
    for (const char* kind :
         {"custom_video_render_captured_frame_data", "custom_video_render_remote_frame_data"})
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind), 0) << kind;
    // A frame given to the video thread's slots now runs after every frame
    // that thread had queued, and reaches no handler: neither they nor it
    // were counted, as a frame or as an unusable one.
    kivo_strata_fake_fire_custom_video_render_captured_frame_data(
        nullptr, nullptr, kivo_video_frame_param{}, KIVO_VIDEO_FLIP_MODE_NONE,
        KIVO_PUBLISH_CHANNEL_MAIN);
    EXPECT_EQ(*frames, framesAtStop);
    EXPECT_EQ(TCustomVideoRenderDataHandler::unusableCapturedFrames(), unusableAtStop);
}

}  // namespace
