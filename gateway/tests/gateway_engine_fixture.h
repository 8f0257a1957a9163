// The gateway with the data-centre library, the fake room service and the
// engine stand-in (in-process rooms): attend a room of a given type, log the
// engine into it, deliver engine callbacks and read what the gateway did.
// One fake and one gateway per test program; each test starts outside any
// room with a fresh engine. Not thread-safe: one test thread.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "datacenter/tests/room_fake_support.h"
#include "gateway/engine/sv_gateway_room_event.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/tests/gateway_log_capture.h"
#include "gateway/tests/gateway_test_support.h"
#include "platform/strata_engine/kivo_strata_fake.h"

namespace gateway_test {

constexpr char kRoomId[] = "r1";
constexpr uint64_t kOwnUid = 4321;
constexpr char kSuccess[] = "{\"ret\":{\"code\":0,\"message\":\"success\"}}";

struct AttendOptions {
    int roomType = 1;
    unsigned long long timestamp = 0;  // the service's time of the attend
    std::string configs = "{}";
    std::string signature = "the-sig";
    std::string nick = "Ann";
};

// The attend reply of the room service.
inline std::string AttendReply(const AttendOptions& o) {
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":" +
           std::to_string(o.timestamp) +
           "},\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"" + o.signature +
           "\"},\"room\":{\"room_id\":\"" + kRoomId +
           "\",\"room_type\":" + std::to_string(o.roomType) +
           ",\"max_attendee_count\":9,\"locked\":0},\"user\":{\"uid\":" + std::to_string(kOwnUid) +
           ",\"nick_name\":\"" + o.nick + "\",\"role\":3},\"configs\":" + o.configs + "}}}";
}

class GatewayEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fake_ = new room_test::RoomFake();
        ASSERT_TRUE(fake_->running()) << fake_->error();
        ASSERT_TRUE(StartGateway(fake_->port(), "gw_engine"));
    }
    static void TearDownTestSuite() {
        StopGateway();
        delete fake_;
        fake_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fake_->Reset());
        RunOnMain([] {
            KIVO::SVGatewayImpl* gateway = KIVO::SVGatewayImpl::Get();
            gateway->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            gateway->roomImpl().UnInit();
            gateway->setting().logFolder.clear();
            gateway->setting().mediaCaFile.clear();
        });
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
        log_ = &GatewayLogCapture::Install();
        log_->Clear();
        recorder_.Clear();
    }

    static KIVO::SVGatewayImpl* Gateway() { return KIVO::SVGatewayImpl::Get(); }
    static KIVO::SVGatewayRoomEvent& RoomEvent() { return Gateway()->roomImpl().event(); }

    // The one answer of a gateway call.
    std::string Call(const std::string& api, const std::string& params, uint32_t* seq = nullptr) {
        const uint32_t s = kivo_gateway_execute(api.c_str(), params.c_str());
        if (seq)
            *seq = s;
        return recorder_.AnswerOf(s).text;
    }
    std::string Attend(const AttendOptions& options = AttendOptions()) {
        EXPECT_TRUE(fake_->Script("/room/v2/login", {AttendReply(options)}));
        return Call("/room/attend", "{\"room_id\":\"" + std::string(kRoomId) + "\"}");
    }
    // Attends and logs the engine into the room; the login answer.
    std::string AttendAndLogin(const AttendOptions& options = AttendOptions()) {
        Attend(options);
        return Call("/strata_room/login_room", "{}");
    }
    // Jobs posted to "gateway_mt" so far have run.
    static void Settle() {
        RunOnMain([] {});
    }
    // A room state from the engine, handled.
    static void FireRoomState(int state,
                              int code,
                              const char* extended = "",
                              const char* room = kRoomId) {
        kivo_strata_fake_fire_room_state_update(room, static_cast<kivo_room_state>(state), code,
                                                extended);
        Settle();
    }
    static int RoomStatus() {
        int status = -1;
        RunOnMain([&] { status = RoomEvent().roomStatus(); });
        return status;
    }
    static int MeetingStatus() {
        int status = -1;
        RunOnMain([&] { status = Gateway()->meeting().GetMeetingStatus(); });
        return status;
    }
    // The parameters of every call of `api` that the gateway ran, in order.
    std::vector<std::string> Ran(const std::string& api) {
        std::vector<std::string> params;
        const std::string marker = ", api: " + api + ", params: ";
        for (const std::string& line : log_->Lines()) {
            if (line.find("[GatewayImpl][Execute]") == std::string::npos)
                continue;
            const size_t at = line.find(marker);
            if (at != std::string::npos)
                params.push_back(line.substr(at + marker.size()));
        }
        return params;
    }
    // The notifications the gateway composed itself since the last clear,
    // "name text"; those it passed on from the data-centre library are left out.
    std::vector<std::string> GatewayNotes() {
        std::set<std::string> passed_on;
        const std::string marker = "[GatewayHalladcImpl][NotifyCallback], notify: ";
        for (const std::string& line : log_->Lines()) {
            const size_t at = line.find(marker);
            if (at != std::string::npos) {
                const size_t start = at + marker.size();
                passed_on.insert(line.substr(start, line.find(',', start) - start));
            }
        }
        std::vector<std::string> notes;
        for (const Event& e : recorder_.All()) {
            if (e.kind == Event::kNotify && passed_on.count(e.api) == 0)
                notes.push_back(e.api + " " + e.text);
        }
        return notes;
    }
    std::vector<std::string> Notes(const std::string& name) {
        std::vector<std::string> texts;
        for (const Event& e : recorder_.Named(Event::kNotify, name))
            texts.push_back(e.text);
        return texts;
    }

    static room_test::RoomFake* fake_;
    GatewayLogCapture* log_ = nullptr;
    Recorder recorder_;
};

inline room_test::RoomFake* GatewayEngineTest::fake_ = nullptr;

}  // namespace gateway_test
