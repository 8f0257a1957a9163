// Whiteboards between two processes through the loopback relay: this
// process's engine (1280 wide) and the peer program (640 wide) create, draw,
// erase, undo and scroll; a late joiner gets the whiteboards and items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/tests/relay_raw_client.h"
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

    // A in room r1 with its whiteboard module started.
    void JoinWithWhiteboards() {
        Init();
        LoginAndWait("r1", "a");
        const KivoSeq init = kivo_whiteboard_init();
        ASSERT_TRUE(events_.WaitFor("init " + Num(init) + " 0"));
    }

    // How many of A's callback lines start with `prefix`.
    int Heard(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : events_.Lines()) {
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    // A's whiteboard, known to the members joined so far; its ID as text.
    std::string CreateBoard() {
        kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
        kivo_whiteboard_model_set_name(model, "board");
        kivo_whiteboard_model_set_aspect_ratio(model, 1280, 720);
        const std::string prefix = "create " + Num(kivo_whiteboard_create(model)) + " 0 ";
        std::string created;
        EXPECT_TRUE(WaitUntil([&] {
            for (const std::string& line : events_.Lines()) {
                if (line.rfind(prefix, 0) == 0) {
                    created = line;
                }
            }
            return !created.empty();
        }));
        return created.substr(created.rfind(' ') + 1);
    }

    // A path of three points from (x, y); its graphic ID.
    static KivoWhiteboardGraphicId Stroke(const std::string& board, int x, int y) {
        const KivoWhiteboardId id = std::stoull(board);
        const KivoWhiteboardGraphicId gid =
            kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, x, y);
        kivo_whiteboard_canvas_draw_path(id, x + 10, y + 10);
        kivo_whiteboard_canvas_draw_path(id, x + 20, y + 20);
        kivo_whiteboard_canvas_end_draw(id);
        return gid;
    }

    static std::string PathLine(const std::string& board, const std::string& gid, int x, int y) {
        return "event wb_path " + board + " " + gid + " a " + std::to_string(x) + "," +
               std::to_string(y) + " " + std::to_string(x + 10) + "," + std::to_string(y + 10) +
               " " + std::to_string(x + 20) + "," + std::to_string(y + 20);
    }

    // A's items that a member joining now loads from the relay, as path lines.
    std::vector<std::string> LateJoinerPaths(const std::string& user_id, const std::string& board) {
        return LateJoinerPathsOf(user_id, board, "a");
    }
    std::vector<std::string> LateJoinerPathsOf(const std::string& user_id,
                                               const std::string& board,
                                               const std::string& operator_id) {
        auto late = JoinPeer(user_id);
        EXPECT_EQ(late->Command("wb_list").rfind("ok wb_list ", 0), 0u);
        EXPECT_NE(late->WaitEvent("event wb_list ", kPeerWaitMs), "");
        EXPECT_EQ(late->Command("wb_load " + board), "ok wb_load 0");
        // A stroke of the late joiner's own marks the end of the load.
        const std::string drawn = late->Command("wb_draw " + board + " 1,1 2,2");
        EXPECT_EQ(drawn.rfind("ok wb_draw ", 0), 0u) << drawn;
        EXPECT_NE(late->WaitEvent("event wb_path " + board + " " +
                                      drawn.substr(std::string("ok wb_draw ").size()),
                                  kPeerWaitMs),
                  "");
        std::vector<std::string> paths;
        for (const std::string& line : late->events()) {
            if (line.rfind("event wb_path ", 0) == 0 &&
                line.find(" " + operator_id + " ") != std::string::npos) {
                paths.push_back(line);
            }
        }
        return paths;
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

// The relay stalls while A draws: a first stroke goes into the link before
// A notices (the link is given up with it unread), then, with the link down,
// two more strokes, an erase of the first and an undo that brings it back.
// Once the relay runs again the peer and a late joiner hold the first stroke
// under its new ID and the other two, each told once.
TEST_F(WhiteboardRelayTest, WhatIsDrawnWhileTheRelayStallsReachesEveryMemberOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    auto peer = JoinPeer("b");
    const std::string board = CreateBoard();
    ASSERT_NE(peer->WaitEvent("event wb_added " + board, kPeerWaitMs), "");

    relay_.Pause();
    const KivoWhiteboardGraphicId first = Stroke(board, 100, 100);
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 1, KIVO_ERROR_ROOM_TEMP_BROKEN, ""), 1, kPeerWaitMs));
    const KivoWhiteboardGraphicId second = Stroke(board, 300, 100);
    const KivoWhiteboardGraphicId third = Stroke(board, 500, 100);
    ASSERT_EQ(kivo_whiteboard_canvas_delete_item(std::stoull(board), first), 0);
    ASSERT_EQ(kivo_whiteboard_canvas_undo(std::stoull(board)), 0);
    std::vector<std::string> known{Num(first), Num(second), Num(third)};
    const std::string restored = NewItemLine("path " + board + " ", &known);
    ASSERT_NE(restored, "");
    const std::string again = known.back();
    relay_.Resume();

    ASSERT_NE(peer->WaitEvent(PathLine(board, again, 100, 100), kPeerWaitMs), "");
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(second), 300, 100), kPeerWaitMs), "");
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(third), 500, 100), kPeerWaitMs), "");
    for (const std::string& gid : {again, Num(second), Num(third)}) {
        EXPECT_EQ(peer->CountEvents("event wb_path " + board + " " + gid + " "), 1) << gid;
    }
    EXPECT_EQ(LateJoinerPaths("c", board),
              (std::vector<std::string>{PathLine(board, again, 100, 100),
                                        PathLine(board, Num(second), 300, 100),
                                        PathLine(board, Num(third), 500, 100)}));
}

// A's room is given up while the relay stalls, with a stroke drawn after the
// stall began; A logs in again once the relay runs: the stroke is sent then,
// and what the relay had taken before the stall is not sent twice.
TEST_F(WhiteboardRelayTest, AStrokeOfARoomGivenUpIsSentWhenTheMemberIsBackAndNothingTwice) {
    kivo_engine_config config{};
    snprintf(config.advanced_config, sizeof(config.advanced_config), "room_retry_time=2");
    ASSERT_EQ(kivo_strata_set_engine_config(config), 0);
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    auto peer = JoinPeer("b");
    const std::string board = CreateBoard();
    const KivoWhiteboardGraphicId before = Stroke(board, 100, 100);
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(before), 100, 100), kPeerWaitMs), "");
    const int told = peer->CountEvents("event wb_path " + board + " " + Num(before) + " ");

    relay_.Pause();
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 1, KIVO_ERROR_ROOM_TEMP_BROKEN, ""), 1, kPeerWaitMs));
    const KivoWhiteboardGraphicId during = Stroke(board, 300, 100);
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 0, KIVO_ERROR_ROOM_RETRY_TIMEOUT, ""), 1, kPeerWaitMs));
    relay_.Resume();
    ASSERT_EQ(kivo_strata_login_room("r1", User("a", "self"), nullptr), 0);

    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(during), 300, 100), kPeerWaitMs), "");
    EXPECT_EQ(peer->CountEvents("event wb_path " + board + " " + Num(before) + " "), told);
    EXPECT_EQ(LateJoinerPaths("c", board),
              (std::vector<std::string>{PathLine(board, Num(before), 100, 100),
                                        PathLine(board, Num(during), 300, 100)}));
}

// The peer's program starts again as the same user: its client number is
// the same, and its next stroke must not take the graphic ID of the stroke
// it left on the board.
TEST_F(WhiteboardRelayTest, AMemberBackInANewProcessDrawsUnderNewGraphicIds) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    const std::string board = CreateBoard();
    std::vector<std::string> gids;
    for (int run = 0; run < 2; ++run) {
        auto peer = JoinPeer("b");
        const std::string drawn = peer->Command("wb_draw " + board + " 10,10 20,20");
        ASSERT_EQ(drawn.rfind("ok wb_draw ", 0), 0u) << drawn;
        gids.push_back(drawn.substr(std::string("ok wb_draw ").size()));
        ASSERT_TRUE(
            WaitUntil([&] { return Heard("path " + board + " " + gids.back() + " op=b ") > 0; }));
    }
    EXPECT_NE(gids[0], gids[1]);
    EXPECT_EQ(LateJoinerPathsOf("c", board, "b").size(), 2u);
}

// A leaves room r1 with a stroke its link never carried, and joins r2,
// whose first whiteboard has the same ID: the stroke stays out of r2, where
// A's stroke drawn there marks the end.
TEST_F(WhiteboardRelayTest, AStrokeLeftUnsentInOneRoomNeverReachesAnother) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    const std::string board = CreateBoard();
    relay_.Pause();
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 1, KIVO_ERROR_ROOM_TEMP_BROKEN, ""), 1, kPeerWaitMs));
    const KivoWhiteboardGraphicId left = Stroke(board, 100, 100);
    ASSERT_EQ(kivo_strata_logout_room("r1"), 0);
    relay_.Resume();

    auto peer = std::make_unique<PeerProcess>(
        "engine", std::vector<std::string>{"KIVO_STRATA_RELAY=" + relay_.address()});
    ASSERT_TRUE(peer->running()) << peer->error();
    ASSERT_EQ(peer->Command("init 1234 peer-signature"), "ok init 0");
    ASSERT_EQ(peer->Command("login r2 b b-name"), "ok login 0");
    ASSERT_EQ(peer->WaitEvent("event room_state r2 ", kPeerWaitMs), "event room_state r2 2 0 -");
    ASSERT_EQ(peer->Command("wb_init").rfind("ok wb_init ", 0), 0u);
    ASSERT_NE(peer->WaitEvent("event wb_init ", kPeerWaitMs), "");
    ASSERT_EQ(peer->Command("wb_create r2board 1280 720").rfind("ok wb_create ", 0), 0u);
    const std::string created = peer->WaitEvent("event wb_create ", kPeerWaitMs);
    ASSERT_EQ(created.substr(created.rfind(' ') + 1), board) << created;

    ASSERT_EQ(kivo_strata_login_room("r2", User("a", "self"), nullptr), 0);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r2", 2, 0, ""), 1, kPeerWaitMs));
    const KivoWhiteboardGraphicId there = Stroke(board, 300, 100);
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(there), 300, 100), kPeerWaitMs), "");
    EXPECT_EQ(peer->CountEvents("event wb_path " + board + " " + Num(left) + " "), 0);
}

// The peer erases a stroke of A's that the relay had taken; then the relay
// drops every link and A comes back: A's board keeps it erased (the stroke
// of A's after the return marks the end).
TEST_F(WhiteboardRelayTest, AStrokeTakenAndErasedByAnotherStaysErasedWhenTheLinkComesBack) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    auto peer = JoinPeer("b");
    const std::string board = CreateBoard();
    const KivoWhiteboardGraphicId erased = Stroke(board, 100, 100);
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(erased), 100, 100), kPeerWaitMs), "");
    ASSERT_EQ(peer->Command("wb_erase " + board + " " + Num(erased)), "ok wb_erase 0");
    ASSERT_TRUE(events_.WaitFor("deleted " + board + " " + Num(erased) + " b"));
    const std::string heard = "path " + board + " " + Num(erased) + " ";
    const int before = Heard(heard);

    relay_.Call(R"({"cmd":"drop_links"})");
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, ""), 2, kPeerWaitMs));
    const KivoWhiteboardGraphicId after = Stroke(board, 300, 100);
    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(after), 300, 100), kPeerWaitMs), "");
    EXPECT_EQ(Heard(heard), before);
    EXPECT_EQ(LateJoinerPaths("c", board),
              (std::vector<std::string>{PathLine(board, Num(after), 300, 100)}));
}

// A begins a stroke while the relay stalls and draws on once the link is
// back: the peer and a late joiner get every point of it.
TEST_F(WhiteboardRelayTest, AStrokeBegunWhileTheLinkIsDownGoesOnOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    auto peer = JoinPeer("b");
    const std::string board = CreateBoard();
    const KivoWhiteboardId id = std::stoull(board);

    relay_.Pause();
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 1, KIVO_ERROR_ROOM_TEMP_BROKEN, ""), 1, kPeerWaitMs));
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 100, 100);
    ASSERT_EQ(kivo_whiteboard_canvas_draw_path(id, 110, 110), 0);
    relay_.Resume();
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, ""), 2, kPeerWaitMs));
    EXPECT_EQ(kivo_whiteboard_canvas_draw_path(id, 120, 120), 0);
    EXPECT_EQ(kivo_whiteboard_canvas_end_draw(id), 0);

    ASSERT_NE(peer->WaitEvent(PathLine(board, Num(gid), 100, 100), kPeerWaitMs), "");
    EXPECT_EQ(LateJoinerPaths("c", board),
              (std::vector<std::string>{PathLine(board, Num(gid), 100, 100)}));
}

// The relay drops every link, and another member draws before A's link is
// back (A waits a second before it tries again): A's board shows the stroke
// it heard of only in what the relay holds.
TEST_F(WhiteboardRelayTest, AStrokeDrawnWhileTheLinkWasDownShowsOnceItIsBack) {
    ASSERT_NO_FATAL_FAILURE(JoinWithWhiteboards());
    const std::string board = CreateBoard();

    relay_.Call(R"({"cmd":"drop_links"})");
    RelayRawClient other(relay_.port());
    ASSERT_TRUE(other.Hello("r1", "d", 1234));
    const std::string gid = std::to_string((uint64_t{9} << 40) | 1);
    ASSERT_TRUE(
        other.SendControl("{\"op\":\"wb_item\",\"id\":" + board + ",\"item\":{\"gid\":" + gid +
                          ",\"type\":1,\"operator_id\":\"d\",\"points\":[[0.1,0.1],[0.2,0.2]]}}"));
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, ""), 2, kPeerWaitMs));
    EXPECT_TRUE(WaitUntil([&] { return Heard("path " + board + " " + gid + " op=d ") > 0; }))
        << "no stroke of d";
}

}  // namespace
}  // namespace strata_test
