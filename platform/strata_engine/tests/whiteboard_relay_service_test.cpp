// Whiteboards between two processes through the loopback relay: this
// process's engine (1280 wide) and the peer program (640 wide) create, draw,
// erase, undo and scroll; a late joiner gets the whiteboards and items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/tests/strata_test_support.h"
#include "platform/strata_engine/tests/whiteboard_test_support.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"

namespace strata_test {
namespace {

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;

constexpr int kPeerWaitMs = 30000;

class WhiteboardRelayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(relay_.running()) << relay_.error();
        kivo_strata_fake_set_relay(relay_.address().c_str());
        recorder_.Register();
    }

    std::unique_ptr<PeerProcess> JoinPeer(const std::string& user_id) {
        auto peer = std::make_unique<PeerProcess>(
            "engine", std::vector<std::string>{"KIVO_STRATA_RELAY=" + relay_.address()});
        EXPECT_TRUE(peer->running()) << peer->error();
        EXPECT_EQ(peer->Command("init 1234 peer-signature"), "ok init 0");
        EXPECT_EQ(peer->Command("login r1 " + user_id + " " + user_id + "-name"), "ok login 0");
        EXPECT_EQ(peer->WaitEvent("event room_state r1 ", kPeerWaitMs),
                  "event room_state r1 2 0 -");
        const std::string seq = peer->Command("wb_init").substr(std::string("ok wb_init ").size());
        EXPECT_EQ(peer->WaitEvent("event wb_init ", kPeerWaitMs), "event wb_init " + seq + " 0");
        return peer;
    }

    // The one line of the kind whose graphic ID is not in `known`.
    std::string NewItemLine(const std::string& prefix, std::vector<std::string>* known) {
        std::string found;
        EXPECT_TRUE(WaitUntil([&] {
            for (const std::string& line : events_.Lines()) {
                if (line.rfind(prefix, 0) != 0) {
                    continue;
                }
                const std::string gid =
                    line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size());
                if (std::find(known->begin(), known->end(), gid) == known->end()) {
                    known->push_back(gid);
                    found = line;
                    return true;
                }
            }
            return false;
        }));
        return found;
    }

    MediaRelay relay_;
    WhiteboardRecorder recorder_{&events_};
};

TEST_F(WhiteboardRelayTest, TwoProcessesShareWhiteboardsItemsUndoAndScroll) {
    Init();
    LoginAndWait("r1", "a");
    const KivoSeq init = kivo_whiteboard_init();
    ASSERT_TRUE(events_.WaitFor("init " + Num(init) + " 0"));
    auto peer = JoinPeer("b");

    // A's whiteboard reaches the peer as added, one ID.
    kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
    kivo_whiteboard_model_set_name(model, "pages");
    kivo_whiteboard_model_set_aspect_ratio(model, 6400, 720);
    kivo_whiteboard_model_set_content(model, "{\"whiteboard_page_count\":5}");
    const KivoSeq create = kivo_whiteboard_create(model);
    std::string created;
    ASSERT_TRUE(WaitUntil([&] {
        for (const std::string& line : events_.Lines()) {
            if (line.rfind("create " + Num(create) + " 0 ", 0) == 0) {
                created = line;
            }
        }
        return !created.empty();
    }));
    const std::string id = created.substr(created.rfind(' ') + 1);
    ASSERT_EQ(peer->WaitEvent("event wb_added ", kPeerWaitMs),
              "event wb_added " + id + " pages 6400 720");
    ASSERT_EQ(peer->Command("wb_size " + id + " 640 360"), "ok wb_size 0");

    // A draws at 1280: the peer sees A's graphic ID, half the points, A's operator.
    const KivoWhiteboardId board = std::stoull(id);
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(board, KIVO_WHITEBOARD_GRAPHIC_PATH, 100, 200);
    ASSERT_EQ(gid >> 40, 1u);
    for (int i = 1; i <= 3; ++i) {
        kivo_whiteboard_canvas_draw_path(board, 100 + 20 * i, 200 + 10 * i);
    }
    kivo_whiteboard_canvas_end_draw(board);
    const std::string full =
        "event wb_path " + id + " " + Num(gid) + " a 50,100 60,105 70,110 80,115";
    ASSERT_NE(peer->WaitEvent(full, kPeerWaitMs), "");

    // The peer erases it: A's goes. A undoes: both hold it under a new ID.
    ASSERT_EQ(peer->Command("wb_erase " + id + " " + Num(gid)), "ok wb_erase 0");
    ASSERT_TRUE(events_.WaitFor("deleted " + id + " " + Num(gid) + " b"));
    ASSERT_EQ(kivo_whiteboard_canvas_undo(board), 0);
    std::vector<std::string> known{Num(gid)};
    const std::string restored = NewItemLine("path " + id + " ", &known);
    const std::string new_gid = known.back();
    EXPECT_NE(restored.find(" 100,200 120,210 140,220 160,230"), std::string::npos) << restored;
    ASSERT_NE(
        peer->WaitEvent("event wb_path " + id + " " + new_gid + " a 50,100 60,105", kPeerWaitMs),
        "");

    // A scrolls: its callback, the peer's notification.
    const KivoSeq scroll = kivo_whiteboard_scroll_canvas(board, 0.4f, 0, 0);
    ASSERT_TRUE(events_.WaitFor("scroll " + Num(scroll) + " 0 " + id + " 0.40,0.00,0"));
    ASSERT_EQ(peer->WaitEvent("event wb_scrolled ", kPeerWaitMs),
              "event wb_scrolled " + id + " 0.400 0.000 0");

    // The peer's path reaches A at twice its points, with the peer's ID.
    const std::string drawn = peer->Command("wb_draw " + id + " 10,10 20,15 30,20");
    ASSERT_EQ(drawn.rfind("ok wb_draw ", 0), 0u) << drawn;
    const std::string peer_gid = drawn.substr(std::string("ok wb_draw ").size());
    EXPECT_EQ(std::stoull(peer_gid) >> 40, 2u);
    ASSERT_TRUE(
        events_.WaitFor("path " + id + " " + peer_gid + " op=b z=2 pos=0,0 20,20 40,30 60,40"));

    // A late joiner gets the whiteboard and both items.
    auto late = JoinPeer("c");
    const std::string list = late->Command("wb_list");
    ASSERT_EQ(list.rfind("ok wb_list ", 0), 0u);
    ASSERT_EQ(late->WaitEvent("event wb_list ", kPeerWaitMs),
              "event wb_list " + list.substr(std::string("ok wb_list ").size()) + " 0 " + id);
    ASSERT_EQ(late->Command("wb_load " + id), "ok wb_load 0");
    EXPECT_NE(late->WaitEvent("event wb_path " + id + " " + new_gid + " a 100,200", kPeerWaitMs),
              "");
    EXPECT_NE(late->WaitEvent("event wb_path " + id + " " + peer_gid + " b 20,20", kPeerWaitMs),
              "");
    EXPECT_EQ(late->CountEvents("event wb_path " + id + " " + Num(gid) + " "), 0);
    // The requester heard its own create and scroll as callbacks only.
    recorder_.Drain();
    for (const std::string& line : events_.Lines()) {
        EXPECT_NE(line.rfind("added ", 0), 0u) << line;
        EXPECT_NE(line.rfind("scrolled ", 0), 0u) << line;
        EXPECT_EQ(line.rfind("wrong thread", 0), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace strata_test
