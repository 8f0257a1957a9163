#include "support/whiteboard_room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "testing/qt_wait.h"

namespace kivo_whiteboard_testing {

namespace {

std::atomic<int> g_roomState{0};

void onRoomState(const char*, kivo_room_state state, int, const char*, void*) {
    g_roomState = static_cast<int>(state);
}

}  // namespace

WhiteboardRoom::~WhiteboardRoom() {
    stop();
}

bool WhiteboardRoom::start() {
    kivo_strata_fake_reset();
    kivo_strata_fake_set_relay("");
    g_roomState = 0;
    if (kivo_strata_engine_init(1234, "test-signature", true, KIVO_SCENARIO_COMMUNICATION) != 0) {
        ADD_FAILURE() << "engine init refused";
        return false;
    }
    // Set as soon as the engine is up, so that stop() also cleans up after a later step here
    // fails.
    started_ = true;
    kivo_register_room_state_update_callback(&onRoomState, nullptr);
    kivo_user user{};
    snprintf(user.user_id, sizeof(user.user_id), "%s", "u1");
    snprintf(user.user_name, sizeof(user.user_name), "%s", "self");
    if (kivo_strata_login_room(kRoomId, user, nullptr) != 0 ||
        !kivo_testing::waitUntil([] { return g_roomState == 2; })) {
        ADD_FAILURE() << "the room was not joined";
        return false;
    }
    // Shared with the callback, so an answer that comes after the wait has given up still writes
    // to live memory. -1 means no answer yet.
    auto result = std::make_shared<int>(-1);
    KIVOWHITEBOARDVIEW::KivoWhiteboardService::instance()->initialize(
        [result](int code) { *result = code; });
    if (!kivo_testing::waitUntil([result] { return *result != -1; }) || *result != 0) {
        ADD_FAILURE() << "the whiteboard module's init answered " << *result;
        return false;
    }
    return true;
}

// Does nothing unless the engine was started, so an explicit stop() followed by the destructor
// tears down once.
void WhiteboardRoom::stop() {
    if (!started_)
        return;
    started_ = false;
    KIVOWHITEBOARDVIEW::KivoWhiteboardService::instance()->uninitialize();
    kivo_register_room_state_update_callback(nullptr, nullptr);
    // Answers the engine queued before the reset reach nobody's tables.
    kivo_testing::drainQueued();
    kivo_strata_fake_reset();
}

quint64 createWhiteboard(const KIVOWHITEBOARDVIEW::KivoWhiteboardCreateConfig& config,
                         const std::function<void()>& answer) {
    using KIVOWHITEBOARDVIEW::KivoWhiteboardManager;
    KivoWhiteboardManager* manager =
        KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine::instance()->whiteboardMananger();
    quint64 id = 0;
    KIVOWHITEBOARDVIEW::KivoSeq seq = 0;
    // Ends the connection when it goes out of scope, so a late answer can't write to this
    // function's locals.
    QObject receiver;
    QObject::connect(manager, &KivoWhiteboardManager::createWhiteboardFinished, &receiver,
                     [&](KIVOWHITEBOARDVIEW::KivoSeq answered, KIVOWHITEBOARDVIEW::KivoWhiteboardError,
                         qulonglong made) {
                         // Answers to other requests are ignored. The error code is not looked at:
                         // a failed creation that reports ID 0 shows up as a timeout below.
                         if (answered == seq)
                             id = made;
                     });
    seq = manager->createWhiteboard(config);
    if (answer)
        answer();
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return id != 0; }));
    return id;
}

}  // namespace kivo_whiteboard_testing
