// The deployment's authorities from the gateway's init to the engine: a
// room attended with a media authorities file lets the engine stand-in's
// media player open an HTTPS URL of a fake served with that test CA and
// play it (red, then blue); without the file the same URL is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "gateway/tests/gateway_engine_fixture.h"
#include "platform/strata_engine/kivo_strata_engine.h"
#include "testing/fake_service.h"
#include "testing/media_fixtures.h"
#include "testing/temp_directory.h"

namespace {

using gateway_test::RunOnMain;

enum class Colour { kRed, kBlue, kOther };

// The colour of a BGRA frame's centre.
Colour ColourOf(const unsigned char* bgra, unsigned width, unsigned height, unsigned stride) {
    const unsigned char* pixel = bgra + (height / 2) * stride + (width / 2) * 4;
    if (pixel[2] > 200 && pixel[0] < 60)
        return Colour::kRed;
    if (pixel[0] > 200 && pixel[2] < 60)
        return Colour::kBlue;
    return Colour::kOther;
}

// The colours of the player's frames, from the engine's thread.
struct Played {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Colour> colours;
    void Add(Colour colour) {
        std::lock_guard<std::mutex> lock(mutex);
        colours.push_back(colour);
        changed.notify_all();
    }
    // The colours once the last one is blue; false after a long deadline.
    bool WaitForBlue(std::vector<Colour>* seen) {
        std::unique_lock<std::mutex> lock(mutex);
        const bool blue = changed.wait_for(lock, std::chrono::seconds(60), [this] {
            return !colours.empty() && colours.back() == Colour::kBlue;
        });
        *seen = colours;
        return blue;
    }
};

class EngineMediaAuthorityTest : public gateway_test::GatewayEngineTest {
  protected:
    void TearDown() override {
        if (player_ >= 0)
            kivo_strata_destroy_media_player(player_);
    }
    // Attends with `ca_file` as the init's media authorities; a player then.
    void AttendWith(const std::string& ca_file) {
        RunOnMain([&] { Gateway()->setting().mediaCaFile = ca_file; });
        Attend();
        ASSERT_EQ(gateway_test::EngineCalls("kivo_strata_engine_init"), 1);
        kivo_register_media_player_video_frame_callback(
            [](const unsigned char** data, unsigned int*, kivo_video_frame_param param, int,
               void* context) {
                static_cast<Played*>(context)->Add(
                    ColourOf(data[0], param.width, param.height, param.strides[0]));
            },
            &played_);
        player_ = kivo_strata_create_media_player();
        ASSERT_GE(player_, 0);
        kivo_strata_media_player_enable_video_data(true, KIVO_VIDEO_FRAME_FORMAT_BGRA32, player_);
    }

    kivo::testing::TempDirectory folder_{"gw_media_ca"};
    Played played_;
    int player_ = -1;
};

TEST_F(EngineMediaAuthorityTest, AnHttpsMediaUrlPlaysOnlyWithTheDeploymentsAuthorities) {
    const std::string mp4 = folder_.path() + "/clip.mp4";
    ASSERT_TRUE(kivo::testing::WriteMp4(mp4, kivo::testing::Mp4Fixture()));
    std::ifstream in(mp4, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kivo::testing::FakeService https("http_fake", {"--tls", folder_.path()});
    ASSERT_TRUE(https.running()) << https.error();
    ASSERT_NE(https.Call(R"({"cmd":"route","path":"/clip.mp4","behaviour":{"body_b64":")" +
                         KIVO::UTILS::KivoBase64Encode(bytes.data(), unsigned(bytes.size())) +
                         R"("}})"),
              "");
    const std::string url = "https://localhost:" + std::to_string(https.port()) + "/clip.mp4";

    ASSERT_NO_FATAL_FAILURE(AttendWith(""));
    EXPECT_NE(kivo_strata_media_player_load_resource(url.c_str(), player_), 0)
        << "the system's authorities do not know the test CA";
    kivo_strata_destroy_media_player(player_);
    player_ = -1;

    SetUp();
    ASSERT_NO_FATAL_FAILURE(AttendWith(folder_.path() + "/ca.pem"));
    ASSERT_EQ(kivo_strata_media_player_load_resource(url.c_str(), player_), 0);
    ASSERT_EQ(kivo_strata_media_player_start(player_), 0);
    std::vector<Colour> seen;
    ASSERT_TRUE(played_.WaitForBlue(&seen));
    EXPECT_EQ(seen.front(), Colour::kRed);
    const auto firstBlue = std::find(seen.begin(), seen.end(), Colour::kBlue);
    EXPECT_EQ(std::find(firstBlue, seen.end(), Colour::kRed), seen.end()) << "red after blue";
    kivo_strata_media_player_stop(player_);
}

}  // namespace
