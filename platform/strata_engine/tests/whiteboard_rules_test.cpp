// The whiteboard module's room rules in an in-process room: who hears what,
// IDs, drawing notices, scaling, undo, scroll, content and the lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/tests/strata_test_support.h"
#include "platform/strata_engine/tests/whiteboard_test_support.h"

namespace strata_test {
namespace {

constexpr const char* kRoom = "wb-room";
constexpr KivoWhiteboardGraphicId kFirstGid = (1ull << 40) | 1;

class WhiteboardRulesTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        recorder_.Register();
    }

    // Engine, room and module up; the module's init answered.
    void Join() {
        Init();
        LoginAndWait(kRoom);
        const KivoSeq seq = kivo_whiteboard_init();
        ASSERT_TRUE(events_.WaitFor("init " + Num(seq) + " 0"));
    }

    KivoWhiteboardId CreateBoard(const char* name = "board") {
        kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
        kivo_whiteboard_model_set_name(model, name);
        kivo_whiteboard_model_set_aspect_ratio(model, 16, 9);
        kivo_whiteboard_model_set_content(model, "{\"whiteboard_page_count\":1}");
        const KivoSeq seq = kivo_whiteboard_create(model);
        const std::string prefix = "create " + Num(seq) + " 0 ";
        KivoWhiteboardId id = 0;
        EXPECT_TRUE(WaitUntil([&] {
            for (const std::string& line : events_.Lines()) {
                if (line.rfind(prefix, 0) == 0) {
                    id = std::stoull(line.substr(prefix.size()));
                    return true;
                }
            }
            return false;
        }));
        return id;
    }

    // Lines starting with `prefix`, in order.
    std::vector<std::string> LinesOf(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : events_.Lines()) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    void ExpectAllOnTheLane() {
        for (const std::string& line : events_.Lines()) {
            EXPECT_EQ(line.rfind("wrong thread", 0), std::string::npos) << line;
        }
    }

    WhiteboardRecorder recorder_{&events_};
};

TEST_F(WhiteboardRulesTest, InitAnswersAtOnceEarlyRequestsWaitForTheRoomOrFail) {
    kivo_strata_fake_whiteboard_set_request_timeout(200);
    const KivoSeq init = kivo_whiteboard_init();
    ASSERT_GT(init, 0u);
    ASSERT_TRUE(events_.WaitFor("init " + Num(init) + " 0"));

    // No room yet: one request fails at the timeout, a later one waits for the join.
    const KivoSeq early = kivo_whiteboard_create(kivo_whiteboard_model_make(1));
    ASSERT_TRUE(events_.WaitFor("create " + Num(early) + " 3100002 0"));
    kivo_strata_fake_whiteboard_set_request_timeout(60000);
    const KivoSeq list = kivo_whiteboard_get_list();
    recorder_.Drain();
    EXPECT_TRUE(LinesOf("list").empty());
    Init();
    LoginAndWait(kRoom);
    ASSERT_TRUE(events_.WaitFor("list " + Num(list) + " 0"));
    EXPECT_EQ(events_.Count("create " + Num(early) + " 3100002 0"), 1);
    ExpectAllOnTheLane();
}

TEST_F(WhiteboardRulesTest, TheRequesterGetsTheCallbackTheOthersTheNotification) {
    Join();
    const KivoWhiteboardId own = CreateBoard("own");
    ASSERT_NE(own, 0u);
    EXPECT_TRUE(LinesOf("added").empty());

    const KivoWhiteboardId remote =
        kivo_strata_fake_whiteboard_remote_create(kRoom, "theirs", 4, 3, "{}");
    ASSERT_NE(remote, 0u);
    ASSERT_NE(remote, own);
    ASSERT_TRUE(events_.WaitFor("added " + Num(remote) + " theirs 4x3 0.00,0.00,0 content={} h5="));

    const KivoSeq list = kivo_whiteboard_get_list();
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf("list " + Num(list)).empty(); }));
    const std::string listed = LinesOf("list " + Num(list))[0];
    EXPECT_LT(listed.find("[" + Num(own) + " own 16x9"), listed.find("[" + Num(remote) + " theirs"));

    const KivoSeq destroy = kivo_whiteboard_destroy(own);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(destroy) + " 0 " + Num(own)));
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_destroy(kRoom, remote), 0);
    ASSERT_TRUE(events_.WaitFor("removed " + Num(remote)));
    const KivoSeq unknown = kivo_whiteboard_destroy(own);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(unknown) + " 3100003 " + Num(own)));

    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 3000001);
    const KivoSeq failed = kivo_whiteboard_create(kivo_whiteboard_model_make(1));
    ASSERT_TRUE(events_.WaitFor("create " + Num(failed) + " 3000001 0"));
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_DESTROY, 3040004);
    const KivoSeq refused = kivo_whiteboard_destroy(remote);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(refused) + " 3040004 " + Num(remote)));
    EXPECT_EQ(LinesOf("removed").size(), 1u);
    ExpectAllOnTheLane();
}

}  // namespace
}  // namespace strata_test
