// One engine for all: init, the second init, the asynchronous shutdown and
// what the test header sees of the calls.
#include <dirent.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/strata_engine/tests/strata_test_support.h"
#include "testing/fake_service.h"

namespace strata_test {
namespace {

class LifecycleTest : public EngineTest {};

// The arguments of a recorded call as text; back = 0 is the latest call and 1 the one before it. A
// negative result means there is no such text and gives an empty string.
std::string Args(const char* function, int back = 0) {
    char buffer[4096];
    return kivo_strata_fake_call_args(function, back, buffer, sizeof(buffer)) >= 0 ? buffer : "";
}

// Names of this process's threads.
std::vector<std::string> ThreadNames() {
    // Linux lists each thread of the process as a folder here, with its name in comm. A thread
    // that ends between the listing and the opening has no readable file any more and is left out.
    std::vector<std::string> names;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name)) {
            names.push_back(name);
        }
    }
    closedir(tasks);
    return names;
}

bool HasThread(const std::string& name) {
    for (const auto& thread : ThreadNames()) {
        if (thread == name) {
            return true;
        }
    }
    return false;
}

// The second init differs from the first in each argument, so any value it overwrote would show up
// below: 8 for 7, false for true, and so on.
TEST_F(LifecycleTest, SecondInitAnswersZeroAndKeepsTheFirstCredentials) {
    ASSERT_EQ(kivo_strata_engine_init(7, "first-signature", true, KIVO_SCENARIO_COMMUNICATION), 0);
    EXPECT_EQ(kivo_strata_engine_init(8, "second-signature", false, KIVO_SCENARIO_LIVE), 0);
    unsigned int app_id = 0;
    char signature[64];
    bool test_env = false;
    int scenario = -1;
    ASSERT_TRUE(
        kivo_strata_fake_credentials(&app_id, signature, sizeof(signature), &test_env, &scenario));
    EXPECT_EQ(app_id, 7u);
    EXPECT_STREQ(signature, "first-signature");
    EXPECT_TRUE(test_env);
    EXPECT_EQ(scenario, KIVO_SCENARIO_COMMUNICATION);
}

// An empty and a null signature get the same answer. The refused login at the end shows that no
// half-started engine is left behind.
TEST_F(LifecycleTest, EmptySignatureIsRefusedAndNothingStarts) {
    EXPECT_EQ(kivo_strata_engine_init(7, "", false, KIVO_SCENARIO_COMMUNICATION),
              KIVO_ERROR_INVALID_SIGNATURE);
    EXPECT_EQ(kivo_strata_engine_init(7, nullptr, false, KIVO_SCENARIO_COMMUNICATION),
              KIVO_ERROR_INVALID_SIGNATURE);
    EXPECT_FALSE(kivo_strata_fake_is_running());
    EXPECT_EQ(kivo_strata_login_room("r1", User("u1", "a"), nullptr),
              KIVO_ERROR_ENGINE_NOT_STARTED);
}

// Covers the whole order of a shutdown: the room is left, its state is reported, the threads end,
// and the uninit event comes last.
TEST_F(LifecycleTest, UninitInARoomLeavesItThenReportsUninitThenNothing) {
    Init();
    kivo_register_engine_uninit_callback(
        [](void* context) { static_cast<Events*>(context)->Add("engine_uninit"); }, &events_);
    std::atomic<int> frames{0};
    kivo_register_custom_video_render_captured_frame_data_callback(
        [](unsigned char**, unsigned int*, kivo_video_frame_param, kivo_video_flip_mode,
           kivo_publish_channel, void* context) { ++*static_cast<std::atomic<int>*>(context); },
        &frames);
    kivo_strata_enable_custom_video_render(true, nullptr);
    ASSERT_EQ(kivo_strata_start_preview(nullptr, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    LoginAndWait("r1");
    // Frames must be flowing first, or the checks that the video thread ends and frames stop would
    // prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return frames.load() > 0; }));
    ASSERT_TRUE(HasThread("strata_video"));

    // The call returns before the shutdown is done; the callback marks the end, so the thread
    // checks have to wait for it.
    ASSERT_EQ(kivo_strata_engine_uninit_async(), 0);
    ASSERT_TRUE(events_.WaitFor("engine_uninit"));
    // Taken at the uninit event and compared again after draining: a frame delivered after the
    // event would raise the count.
    const int frames_at_uninit = frames.load();
    DrainEvents();
    const std::vector<std::string> lines = events_.Lines();
    // The login left the first line, so index 1 is the room's end and index 2 the engine's. An
    // exact count of 3 also rules out an event after engine_uninit.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], RoomStateLine("r1", 0, 0, ""));
    EXPECT_EQ(lines[2], "engine_uninit");
    EXPECT_FALSE(HasThread("strata_video"));
    EXPECT_FALSE(HasThread("strata_audio"));
    EXPECT_EQ(frames.load(), frames_at_uninit);
    EXPECT_EQ(kivo_strata_engine_uninit_async(), KIVO_ERROR_ENGINE_NOT_STARTED);
}

// The new init comes right after the asynchronous uninit, without waiting for its event. It must
// be accepted, and the old run's event must still arrive.
TEST_F(LifecycleTest, InitAgainAfterUninitStartsAFreshRun) {
    Init();
    kivo_register_engine_uninit_callback(
        [](void* context) { static_cast<Events*>(context)->Add("engine_uninit"); }, &events_);
    ASSERT_EQ(kivo_strata_engine_uninit_async(), 0);
    ASSERT_EQ(kivo_strata_engine_init(9, "again", false, KIVO_SCENARIO_GENERAL), 0);
    ASSERT_TRUE(events_.WaitFor("engine_uninit"));
    unsigned int app_id = 0;
    // Outputs that are not wanted may be passed as null, with a size of 0 for the text.
    ASSERT_TRUE(kivo_strata_fake_credentials(&app_id, nullptr, 0, nullptr, nullptr));
    EXPECT_EQ(app_id, 9u);
    LoginAndWait("r2");
}

// Shows both uses of the test header: reading back what was called, and making the next call of a
// function return a chosen code.
TEST_F(LifecycleTest, CallLogHoldsArgumentsAndForcedResultsReplaceTheCall) {
    Init();
    RecordRoomStates();
    kivo_room_config config{};
    config.max_member_count = 50;
    kivo_strata_fake_set_next_result("kivo_strata_login_room", 1002002);
    EXPECT_EQ(kivo_strata_login_room("r1", User("42", "bob"), &config), 1002002);
    // Numbers and flags are logged as numbers and the unset token as an empty text. The forced
    // call is logged and counted like a real one.
    EXPECT_EQ(Args("kivo_strata_login_room"),
              R"(["r1",{"user_id":"42","user_name":"bob"},)"
              R"({"max_member_count":50,"is_user_status_notify":0,"token":""}])");
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_strata_login_room"), 1);
    // The forced call did nothing: the next login is accepted and answered.
    EXPECT_EQ(kivo_strata_login_room("r1", User("42", "bob"), nullptr), 0);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, "")));
    // One line in all: the forced login reported no room state, only the accepted one did.
    EXPECT_EQ(events_.Lines().size(), 1u);
    // Index 1 because the log starts with the array's bracket, followed directly by the quoted
    // room ID.
    EXPECT_EQ(Args("kivo_strata_login_room", 1).find("\"r1\""), 1u);
    EXPECT_TRUE(kivo_strata_fake_wait_call_count("kivo_strata_login_room", 2, 0));
    // A third login does not come, so this wait has to run out; the limit is kept short because
    // the test sits through it.
    EXPECT_FALSE(kivo_strata_fake_wait_call_count("kivo_strata_login_room", 3, 10));
    // Call logs must not hold the signature, here of the init that the fixture made.
    EXPECT_EQ(Args("kivo_strata_engine_init").find("test-signature"), std::string::npos);
}

TEST_F(LifecycleTest, AnswersArriveBeforeTheCallReturnsWhenAsked) {
    Init();
    RecordRoomStates();
    kivo_strata_fake_set_answer_before_return(true);
    ASSERT_EQ(kivo_strata_login_room("r1", User("u1", "a"), nullptr), 0);
    // Counts without waiting, unlike the other tests: the event has to be there already when the
    // call returns.
    EXPECT_EQ(events_.Count(RoomStateLine("r1", 2, 0, "")), 1);
    ASSERT_EQ(kivo_strata_logout_room("r1"), 0);
    EXPECT_EQ(events_.Count(RoomStateLine("r1", 0, 0, "")), 1);
}

TEST_F(LifecycleTest, LogFolderGetsTheLogWithTheSignatureMasked) {
    const std::string folder = kivo::testing::MakeTempDirectory("strata_log");
    kivo_engine_config config{};
    snprintf(config.log_path, sizeof(config.log_path), "%s", folder.c_str());
    snprintf(config.advanced_config, sizeof(config.advanced_config),
             "av_retry_time=110;room_retry_time=110");
    // The folder is set before init, since the engine writes its first log lines while starting.
    ASSERT_EQ(kivo_strata_set_engine_config(config), 0);
    ASSERT_EQ(kivo_strata_engine_init(1, "very-secret-signature", false, KIVO_SCENARIO_GENERAL), 0);
    // Read while the engine still runs, so "engine started" must have reached the file by the time
    // init returned.
    std::ifstream file(folder + "/kivo_strata_engine.log");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("engine started"), std::string::npos);
    EXPECT_EQ(text.str().find("very-secret-signature"), std::string::npos);
    // The engine is reset before its log is deleted, and the file goes before the folder because
    // rmdir takes only an empty one.
    kivo_strata_fake_reset();
    unlink((folder + "/kivo_strata_engine.log").c_str());
    rmdir(folder.c_str());
}

// Runs without Init: the video configuration can be read and set before the engine starts, and
// each channel keeps its own.
TEST_F(LifecycleTest, VideoConfigDefaultsAndKeepsWhatWasSet) {
    kivo_video_config config = kivo_strata_get_video_config(KIVO_PUBLISH_CHANNEL_MAIN);
    EXPECT_EQ(config.encode_width, 640);
    EXPECT_EQ(config.encode_height, 360);
    EXPECT_EQ(config.fps, 15);
    EXPECT_EQ(config.bitrate, 600);
    EXPECT_EQ(config.codec_id, 0);
    kivo_video_config wanted{1280, 720, 1280, 720, 30, 1500, 1};
    ASSERT_EQ(kivo_strata_set_video_config(wanted, KIVO_PUBLISH_CHANNEL_AUX), 0);
    config = kivo_strata_get_video_config(KIVO_PUBLISH_CHANNEL_AUX);
    // Compares the whole struct at once, so a field that was dropped or swapped on the way is
    // found too.
    EXPECT_EQ(std::memcmp(&config, &wanted, sizeof(config)), 0);
    EXPECT_EQ(kivo_strata_get_video_config(KIVO_PUBLISH_CHANNEL_MAIN).fps, 15);
    // A single bad field is enough to have the configuration refused: the rest of it was accepted
    // just above.
    wanted.fps = 0;
    EXPECT_EQ(kivo_strata_set_video_config(wanted, KIVO_PUBLISH_CHANNEL_AUX),
              KIVO_ERROR_INVALID_PARAMETER);
}

// Two unrelated calls draw from one counter, 1 for the mixer task and 2 for the log upload, while
// the plain settings return a result code. Callers must not read a positive sequence number as an
// error.
TEST_F(LifecycleTest, SequenceNumbersStartAtOneAndResultsAreZero) {
    Init();
    kivo_mixer_task task{};
    snprintf(task.task_id, sizeof(task.task_id), "mix");
    EXPECT_EQ(kivo_strata_start_mixer_task(task), 1);
    EXPECT_EQ(kivo_strata_upload_log(), 2);
    EXPECT_EQ(kivo_strata_enable_aec(true), 0);
    EXPECT_EQ(kivo_strata_set_capture_volume(80), 0);
}

}  // namespace
}  // namespace strata_test
