// The whiteboard module's room rules in an in-process room: who hears what,
// IDs, drawing notices, scaling, undo, scroll, content and the lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/tests/strata_test_support.h"
#include "platform/strata_engine/tests/whiteboard_test_support.h"

namespace strata_test {
namespace {

constexpr const char* kRoom = "wb-room";
// The first graphic ID this member draws under. The part above bit 40 is 1 here and the low 40
// bits count up from 1, so the value is 1099511627777 and the tests reach later items of the same
// member by adding 1 to it.
constexpr KivoWhiteboardGraphicId kFirstGid = (1ull << 40) | 1;

// The recorder turns whiteboard callbacks into text lines in events_, and the tests compare those
// lines whole or by prefix. A test that expects a line waits for it. A test that expects none
// calls recorder_.Drain() before it looks, since a line still on its way would otherwise be
// missed.
class WhiteboardRulesTest : public EngineTest {
  protected:
    // The recorder registers before a test starts the module, because kivo_whiteboard_init answers
    // through a callback and that answer is already waited for.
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

    // Creates a 16 by 9 whiteboard and blocks until its answer is recorded. The ID comes only from
    // the success line of this very request; on a failed create the wait runs out, the test is
    // marked failed and 0 is returned.
    KivoWhiteboardId CreateBoard(const char* name = "board") {
        kivo_whiteboard_model* model = kivo_whiteboard_model_make(1);
        kivo_whiteboard_model_set_name(model, name);
        kivo_whiteboard_model_set_aspect_ratio(model, 16, 9);
        kivo_whiteboard_model_set_content(model, "{\"whiteboard_page_count\":1}");
        const KivoSeq seq = kivo_whiteboard_create(model);
        // The sequence number and the error are both closed by a space, so request 1 does not
        // match a line of request 12. What follows the prefix is the new ID: "create 3 0 12" gives
        // 12.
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
        // rfind with position 0 matches at the start of the line and nowhere else. The result is a
        // copy of the moment, so a caller that indexes it first waits until it is not empty, and a
        // caller that waits for more lines calls this again.
        std::vector<std::string> lines;
        for (const std::string& line : events_.Lines()) {
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // Looks for the lines that begin with "wrong thread" among those recorded so far. It belongs
    // at the end of a test, and it does not cover lines that events_.Clear() has dropped.
    void ExpectAllOnTheLane() {
        for (const std::string& line : events_.Lines()) {
            EXPECT_EQ(line.rfind("wrong thread", 0), std::string::npos) << line;
        }
    }

    // Holds a pointer to events_ of the base class. Members of a derived class are destroyed
    // before those of its base, so events_ outlives the recorder.
    WhiteboardRecorder recorder_{&events_};
};

TEST_F(WhiteboardRulesTest, InitAnswersAtOnceEarlyRequestsWaitForTheRoomOrFail) {
    // The short limit makes the request below fail quickly while there is no room. It is raised
    // before the list request, which has to stay pending through the whole login.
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
    // The list request must still be unanswered here. Without this check an early answer would
    // also satisfy the wait after the login.
    EXPECT_TRUE(LinesOf("list").empty());
    Init();
    LoginAndWait(kRoom);
    ASSERT_TRUE(events_.WaitFor("list " + Num(list) + " 0"));
    // The request that timed out stays answered once: the join that serves the waiting list
    // request must not serve this one as well.
    EXPECT_EQ(events_.Count("create " + Num(early) + " 3100002 0"), 1);

    // Between two logins requests wait for the next one, not for the old.
    ASSERT_EQ(kivo_strata_logout_room(kRoom), 0);
    // The create below has to fall between the two rooms, so the logged-out state is awaited
    // first.
    ASSERT_TRUE(events_.WaitFor(RoomStateLine(kRoom, 0, 0, "")));
    const KivoSeq between = kivo_whiteboard_create(kivo_whiteboard_model_make(1));
    ASSERT_EQ(kivo_strata_login_room(kRoom, User("u1", "self"), nullptr), 0);
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf("create " + Num(between) + " 0 ").empty(); }));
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
    // Compares positions in the list's text, which shows that the whiteboards are listed in the
    // order they were created.
    EXPECT_LT(listed.find("[" + Num(own) + " own 16x9"),
              listed.find("[" + Num(remote) + " theirs"));

    const KivoSeq destroy = kivo_whiteboard_destroy(own);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(destroy) + " 0 " + Num(own)));
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_destroy(kRoom, remote), 0);
    ASSERT_TRUE(events_.WaitFor("removed " + Num(remote)));
    // The whiteboard is already gone, so the second destroy answers 3100003 and still names the ID
    // it was asked for. A failed create, in contrast, answers with ID 0.
    const KivoSeq unknown = kivo_whiteboard_destroy(own);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(unknown) + " 3100003 " + Num(own)));

    // The failure has to be armed before the request it is meant for. It covers one create and no
    // destroy, which is armed separately below.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 3000001);
    const KivoSeq failed = kivo_whiteboard_create(kivo_whiteboard_model_make(1));
    ASSERT_TRUE(events_.WaitFor("create " + Num(failed) + " 3000001 0"));
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_DESTROY, 3040004);
    // This whiteboard was already removed by the other member, yet the answer is the armed 3040004
    // and not 3100003: a forced failure goes before the lookup of the ID.
    const KivoSeq refused = kivo_whiteboard_destroy(remote);
    ASSERT_TRUE(events_.WaitFor("destroy " + Num(refused) + " 3040004 " + Num(remote)));
    // The one line stems from the other member's destroy. This member's own destroy was answered
    // by its callback and adds no "removed".
    EXPECT_EQ(LinesOf("removed").size(), 1u);
    ExpectAllOnTheLane();
}

TEST_F(WhiteboardRulesTest, DrawingNotifiesEveryoneWithIdsZOrderAndTheFinalState) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 10, 20);
    EXPECT_EQ(gid, kFirstGid);
    for (int i = 1; i <= 3; ++i) {
        kivo_whiteboard_canvas_draw_path(id, 10 + i, 20 + i);
    }
    kivo_whiteboard_canvas_end_draw(id);
    const std::string final_path =
        "path " + Num(id) + " " + Num(gid) + " op=u1 z=1 pos=0,0 10,20 11,21 12,22 13,23";
    ASSERT_TRUE(events_.WaitFor(final_path));
    recorder_.Drain();
    // The first step at once, the steps within 30 ms folded into the final one.
    const std::vector<std::string> paths = LinesOf("path ");
    // There were four states in all, the start and three steps, so four notices is the upper
    // limit. How many are folded depends on timing, which is why no exact number is expected.
    EXPECT_LE(paths.size(), 4u);
    EXPECT_EQ(paths.back(), final_path);
    // Ending the stroke must not repeat a final state that has already been told.
    EXPECT_EQ(events_.Count(final_path), 1);

    // Another member's item counts for the next z-order; a shape has start and end.
    const KivoWhiteboardPoint points[] = {{1, 1}, {2, 2}};
    const KivoWhiteboardGraphicId remote = kivo_strata_fake_whiteboard_remote_item(
        kRoom, id, KIVO_WHITEBOARD_GRAPHIC_PATH, points, 2, 1280, nullptr, "u2", "other");
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf("path " + Num(id) + " " + Num(remote)).empty(); }));
    // Raises the other member's item to 7, above this member's path at 1. The rectangle drawn next
    // therefore gets 7 + 1 = 8.
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_zorder(kRoom, id, remote, 7), 0);
    ASSERT_TRUE(events_.WaitFor("zorder " + Num(id) + " " + Num(remote) + " 7"));
    const KivoWhiteboardGraphicId rect =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_RECT, 5, 5);
    // The other member's item took no number from this member's count, so the rectangle directly
    // follows the path.
    EXPECT_EQ(rect, kFirstGid + 1);
    kivo_whiteboard_canvas_draw_rect(id, 50, 60);
    kivo_whiteboard_canvas_end_draw(id);
    ASSERT_TRUE(
        events_.WaitFor("rect " + Num(id) + " " + Num(rect) + " op=u1 z=8 pos=0,0 5,5 50,60"));

    // A move re-sends the item with its position; unknown and zero IDs are ignored.
    const KivoWhiteboardMoveInfo moves[] = {{gid, 100, 50}, {0, 1, 1}, {999, 2, 2}};
    kivo_whiteboard_canvas_begin_update(id);
    // The move changes the position alone: the notice has pos=100,50 with the points still at
    // 10,20 to 13,23. Items 0 and 999 do not exist and must not stop the valid move in the same
    // call.
    kivo_whiteboard_canvas_move_items(id, moves, 3);
    kivo_whiteboard_canvas_end_update(id);
    ASSERT_TRUE(events_.WaitFor("path " + Num(id) + " " + Num(gid) +
                                " op=u1 z=1 pos=100,50 10,20 11,21 12,22 13,23"));

    // Deletes and clears reach the deleter as well.
    kivo_whiteboard_canvas_delete_item(id, rect);
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(rect) + " u1"));
    kivo_whiteboard_canvas_clear(id);
    ASSERT_TRUE(events_.WaitFor("cleared " + Num(id) + " u1"));
    // The call itself succeeds with 0 even though the item does not exist; what is tested is that
    // no notice follows. The one "deleted" line counted below is the rectangle's.
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_delete(kRoom, id, 12345, "u2", "other"), 0);
    recorder_.Drain();
    EXPECT_EQ(LinesOf("deleted").size(), 1u);  // nothing for an unknown item
    ExpectAllOnTheLane();
}

TEST_F(WhiteboardRulesTest, PointsTravelAsFractionsOfTheDrawingWidth) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // Set before the other member's line arrives, since notices are scaled to the size in force. A
    // point drawn at x 100 on a width of 1280 is the fraction 0.078125, and 0.078125 * 640 gives
    // 50.
    kivo_whiteboard_set_size(id, 640, 360);
    const KivoWhiteboardPoint points[] = {{100, 200}, {300, 400}};
    const KivoWhiteboardGraphicId remote = kivo_strata_fake_whiteboard_remote_item(
        kRoom, id, KIVO_WHITEBOARD_GRAPHIC_LINE, points, 2, 1280, nullptr, "u2", "other");
    // The expected z-order is the low 40 bits of the item's graphic ID, the part that counts; the
    // bits above them are masked off.
    ASSERT_TRUE(events_.WaitFor("line " + Num(id) + " " + Num(remote) + " op=u2 z=" +
                                Num(remote & 0xFFFFFFFFFFull) + " pos=0,0 50,100 150,200"));
    // Own drawing at 640 wide, read back at 1280: twice the points.
    const KivoWhiteboardGraphicId own =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_LINE, 10, 20);
    kivo_whiteboard_canvas_draw_line(id, 30, 40);
    kivo_whiteboard_canvas_end_draw(id);
    // The last line is checked, as the first notice may show the line before draw_line has set its
    // end point.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::string> lines = LinesOf("line " + Num(id) + " " + Num(own));
        return !lines.empty() && lines.back().find(" 10,20 30,40") != std::string::npos;
    }));
    // The order matters: notices of the drawing have to be in before Clear(), or they would be
    // counted with the two lines the load is expected to give.
    recorder_.Drain();
    kivo_whiteboard_set_size(id, 1280, 720);
    events_.Clear();
    kivo_whiteboard_load_current_graphics(id, 0, 0);
    // Loading tells both items again, now at 1280. This member's 10,20 was stored as 10/640 and
    // 20/640 and reads back as 20,40.
    ASSERT_TRUE(WaitUntil([&] { return LinesOf("line ").size() == 2; }));
    EXPECT_NE(LinesOf("line " + Num(id) + " " + Num(own))[0].find(" 20,40 60,80"),
              std::string::npos);
    EXPECT_NE(LinesOf("line " + Num(id) + " " + Num(remote))[0].find(" 100,200 300,400"),
              std::string::npos);
}

TEST_F(WhiteboardRulesTest, UndoAndRedoRestoreUnderNewIds) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // Begins and ends a path without a step between, which leaves an item of one point at (x, x).
    auto draw = [&](int x) {
        const KivoWhiteboardGraphicId gid =
            kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, x, x);
        kivo_whiteboard_canvas_end_draw(id);
        return gid;
    };
    auto path_of = [&](KivoWhiteboardGraphicId gid) { return "path " + Num(id) + " " + Num(gid); };
    const KivoWhiteboardGraphicId first = draw(1);
    kivo_whiteboard_canvas_undo(id);  // the create
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(first) + " u1"));
    kivo_whiteboard_canvas_redo(id);
    // An ID is not used again once its item is gone: the redo of the create brings the path back
    // under the next number. The steps below count on in the same way, second + 1 after the undone
    // clear and second + 2 after the undone erase.
    const KivoWhiteboardGraphicId second = first + 1;
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf(path_of(second)).empty(); }));

    kivo_whiteboard_canvas_clear(id);
    ASSERT_TRUE(events_.WaitFor("cleared " + Num(id) + " u1"));
    kivo_whiteboard_canvas_undo(id);  // the clear
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf(path_of(second + 1)).empty(); }));

    // Another member erases this member's item: its undo brings it back.
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_delete(kRoom, id, second + 1, "u2", "other"), 0);
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(second + 1) + " u2"));
    // The erase was the other member's act, but the path is this member's, so the undo acts on it.
    kivo_whiteboard_canvas_undo(id);
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf(path_of(second + 2)).empty(); }));
    // The path has been restored three times by now, and its point must still be 1,1.
    EXPECT_NE(LinesOf(path_of(second + 2))[0].find(" 1,1"), std::string::npos);
    // Each restore went to the room as well: a fresh join sees the last one only.
    KivoWhiteboardId ids[4] = {0};
    ASSERT_EQ(kivo_strata_fake_whiteboard_room_ids(kRoom, ids, 4), 1);
}

TEST_F(WhiteboardRulesTest, ScrollContentAndH5ExtraFollowTheirAudiences) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoSeq scroll = kivo_whiteboard_scroll_canvas(id, 0.4f, 0.25f, 3);
    ASSERT_TRUE(events_.WaitFor("scroll " + Num(scroll) + " 0 " + Num(id) + " 0.40,0.25,3"));
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_scroll(kRoom, id, 0.6f, 0.5f, 4), 0);
    ASSERT_TRUE(events_.WaitFor("scrolled " + Num(id) + " 0.60,0.50,4"));
    // An unknown whiteboard has no scroll to report, so the answer carries zeros with the error,
    // and not the values asked for.
    const KivoSeq unknown = kivo_whiteboard_scroll_canvas(id + 100, 0.9f, 0.9f, 1);
    ASSERT_TRUE(
        events_.WaitFor("scroll " + Num(unknown) + " 3100003 " + Num(id + 100) + " 0.00,0.00,0"));
    // NaN is refused with 3100004. The answer carries the scroll in force, 0.60,0.50,4 from the
    // other member's scroll above, so the caller can go back to it.
    const KivoSeq bad = kivo_whiteboard_scroll_canvas(id, std::nanf(""), 0.5f, 1);
    ASSERT_TRUE(events_.WaitFor("scroll " + Num(bad) + " 3100004 " + Num(id) + " 0.60,0.50,4"));
    // The one line is the other member's scroll; neither this member's own scroll nor the two
    // refused ones are told as "scrolled".
    EXPECT_EQ(LinesOf("scrolled").size(), 1u);

    const KivoSeq content = kivo_whiteboard_set_content(id, "{\"a\":1}");
    ASSERT_TRUE(events_.WaitFor("set_content " + Num(content) + " 0 " + Num(id)));
    // Content differs from scroll and h5 extra: the member who sets it gets the answer and the
    // change notice too.
    ASSERT_TRUE(events_.WaitFor("content " + Num(id) + " {\"a\":1}"));
    const KivoSeq h5 = kivo_whiteboard_append_h5_extra(id, "step=2");
    ASSERT_TRUE(events_.WaitFor("append_h5 " + Num(h5) + " 0 " + Num(id)));
    recorder_.Drain();
    EXPECT_TRUE(LinesOf("h5 ").empty());  // the others only
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_h5_extra(kRoom, id, "step=5"), 0);
    ASSERT_TRUE(events_.WaitFor("h5 " + Num(id) + " step=5"));
    // The newest extra replaces the one before it: after "step=2" and then "step=5" the text is
    // "step=5" alone, although the request is called append.
    EXPECT_STREQ(kivo_whiteboard_get_h5_extra(id), "step=5");
    EXPECT_EQ(kivo_whiteboard_get_h5_extra(id + 100), nullptr);

    // The list carries scroll and h5 extra.
    const KivoSeq list = kivo_whiteboard_get_list();
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf("list " + Num(list)).empty(); }));
    EXPECT_NE(LinesOf("list " + Num(list))[0].find("0.60,0.50,4 content={\"a\":1} h5=step=5"),
              std::string::npos);
}

TEST_F(WhiteboardRulesTest, AnswersInTheCallAndNothingAfterUninit) {
    kivo_strata_fake_whiteboard_set_answer_in_call(true);
    const KivoSeq seq = kivo_whiteboard_init();
    // Counted without a wait, because in this mode the answer must be recorded before
    // kivo_whiteboard_init returns.
    EXPECT_EQ(events_.Count("init " + Num(seq) + " 0"), 1);
    Init();
    LoginAndWait(kRoom);
    const KivoSeq create = kivo_whiteboard_create(kivo_whiteboard_model_make(1));
    EXPECT_EQ(LinesOf("create " + Num(create) + " 0 ").size(), 1u);
    kivo_strata_fake_whiteboard_set_answer_in_call(false);
    ASSERT_EQ(kivo_strata_logout_room(kRoom), 0);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine(kRoom, 0, 0, "")));
    events_.Clear();

    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_INIT, 3000002);
    // The module still runs from the first part, so it is stopped before the init that is to fail.
    // Sequence number 0 from get_list then shows that the request was not accepted.
    kivo_whiteboard_uninit();
    const KivoSeq failed = kivo_whiteboard_init();
    ASSERT_TRUE(events_.WaitFor("init " + Num(failed) + " 3000002"));
    EXPECT_EQ(kivo_whiteboard_get_list(), 0u);  // a failed init leaves it stopped

    LoginAndWait(kRoom);
    const KivoSeq again = kivo_whiteboard_init();
    ASSERT_TRUE(events_.WaitFor("init " + Num(again) + " 0"));
    const KivoWhiteboardId id = CreateBoard();
    kivo_whiteboard_uninit();
    // The whiteboard still exists in the room and this member is still logged in, so the stopped
    // module is the one reason for hearing nothing.
    kivo_strata_fake_whiteboard_remote_h5_extra(kRoom, id, "late");
    recorder_.Drain();
    EXPECT_TRUE(LinesOf("h5 ").empty());
    EXPECT_EQ(kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 1, 1), 0u);
}

TEST_F(WhiteboardRulesTest, ANullRegistrationReturnsAfterTheRunningCallback) {
    // The flags are static because the callback is a plain function pointer: a lambda converts to
    // one only without captures, and it can use static variables without capturing them.
    static std::atomic<bool> inside{false};
    static std::atomic<bool> release{false};
    kivo_whiteboard_reg_h5_extra_appended_notify(
        [](KivoWhiteboardId, const char*, void*) {
            inside = true;
            while (!release) {
                std::this_thread::yield();
            }
            inside = false;
        },
        nullptr);
    std::thread fire([] { kivo_strata_fake_fire_whiteboard_h5_extra_appended(1, nullptr); });
    // The callback must be running before it is unregistered, otherwise the unregistering would
    // have nothing to wait for.
    ASSERT_TRUE(WaitUntil([] { return inside.load(); }));
    // Starts as true, so the test passes only if the clearing thread itself has stored false.
    std::atomic<bool> was_inside{true};
    std::thread clear([&] {
        // Must return only after the running callback is done. The callback sets inside to false
        // as its last step, so reading true after the call means it came back too early. Callers
        // rely on this to free what the callback uses.
        kivo_whiteboard_reg_h5_extra_appended_notify(nullptr, nullptr);
        was_inside = inside.load();  // also keeps the call from being a tail call
    });
    release = true;
    clear.join();
    EXPECT_FALSE(was_inside.load());
    fire.join();
    EXPECT_EQ(kivo_strata_fake_registrant_count("whiteboard_h5_extra_appended"), 0);
}

TEST_F(WhiteboardRulesTest, BadRecordsFromOtherMembersAreDropped) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoWhiteboardPoint point{1, 1};
    // 64 is outside the known item types. The call still succeeds in reaching the module, which
    // has to drop the record without a notice.
    kivo_strata_fake_whiteboard_remote_item(kRoom, id, static_cast<KivoWhiteboardGraphic>(64),
                                            &point, 1, 1280, nullptr, "u2", "other");
    kivo_strata_fake_whiteboard_remote_item(kRoom, id, KIVO_WHITEBOARD_GRAPHIC_RECT, &point, 1,
                                            1280, nullptr, "u2", "other");  // one point only
    // Sent after the two bad records, the laser also proves that a good record still gets through.
    // At x 64 of 640 it is 0.1 of the width, which is 128 at this member's 1280; y goes from 32 to
    // 64 in the same way.
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_laser(kRoom, id, 64, 32, 640, "u2", "other"), 0);
    ASSERT_TRUE(WaitUntil([&] { return !LinesOf("laser ").empty(); }));
    EXPECT_NE(LinesOf("laser ")[0].find(" 128,64"), std::string::npos);
    recorder_.Drain();
    for (const char* kind : {"path ", "rect ", "text "}) {
        EXPECT_TRUE(LinesOf(kind).empty()) << kind;
    }
    kivo_whiteboard_load_current_graphics(id, 0, 0);  // the laser pointer is not kept
    // A load that told the laser again would raise the count below to 2.
    recorder_.Drain();
    EXPECT_EQ(LinesOf("laser ").size(), 1u);
}

TEST_F(WhiteboardRulesTest, AnswersComeFromTheLaneAfterTheCallReturned) {
    // The lane is held by a running callback: a call must still return.
    static std::atomic<bool> holding{false};
    static std::atomic<bool> release{false};
    // Static flags keep their values when the test is repeated in one process, so both are set
    // back before the callback can run.
    holding = false;
    release = false;
    kivo_whiteboard_reg_removed_notify(
        [](KivoWhiteboardId, void*) {
            holding = true;
            while (!release) {
                std::this_thread::yield();
            }
        },
        nullptr);
    // Fired from a thread of its own, since the callback does not return until release is set.
    std::thread hold([] { kivo_strata_fake_fire_whiteboard_removed(9); });
    ASSERT_TRUE(WaitUntil([] { return holding.load(); }));
    std::atomic<bool> returned{false};
    std::atomic<KivoSeq> seq{0};
    // Also on its own thread: if the init did block, the wait below would run out and report it,
    // where a direct call would hang the test.
    std::thread call([&] {
        seq = kivo_whiteboard_init();
        returned = true;
    });
    // The result is kept and checked at the end. An ASSERT here could leave the test with joinable
    // threads, whose destructors end the whole program, so the callback is released and both
    // threads are joined first.
    const bool returned_first = WaitUntil([&] { return returned.load(); });
    release = true;
    call.join();
    hold.join();
    EXPECT_TRUE(returned_first);
    EXPECT_TRUE(events_.WaitFor("init " + Num(seq) + " 0"));
}

TEST_F(WhiteboardRulesTest, EachItemTypeArrivesAsItsOwnNotice) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // The three shapes share one signature for their draw call, so one loop can run them all.
    struct Case {
        KivoWhiteboardGraphic type;
        int (*draw)(KivoWhiteboardId, int, int);
        const char* kind;
    };
    const Case cases[] = {
        {KIVO_WHITEBOARD_GRAPHIC_LINE, kivo_whiteboard_canvas_draw_line, "line "},
        {KIVO_WHITEBOARD_GRAPHIC_RECT, kivo_whiteboard_canvas_draw_rect, "rect "},
        {KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, kivo_whiteboard_canvas_draw_ellipse, "ellipse "},
    };
    for (const Case& c : cases) {
        const KivoWhiteboardGraphicId gid = kivo_whiteboard_canvas_begin_draw(id, c.type, 1, 2);
        EXPECT_EQ(c.draw(id, 30, 40), 0) << c.kind;
        // Text on a shape must be refused and must leave the shape as it was, which the final
        // points checked below confirm.
        EXPECT_NE(kivo_whiteboard_canvas_draw_text(id, "not a text item"), 0) << c.kind;
        kivo_whiteboard_canvas_end_draw(id);
        ASSERT_TRUE(WaitUntil([&] {
            const std::vector<std::string> lines = LinesOf(c.kind + Num(id) + " " + Num(gid));
            return !lines.empty() && lines.back().find(" 1,2 30,40") != std::string::npos;
        })) << c.kind;
    }
    // Text: its position, its text, then edits; an unchanged text adds no step.
    const KivoWhiteboardGraphicId text =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, 7, 8);
    kivo_whiteboard_canvas_draw_text(id, "hello");
    kivo_whiteboard_canvas_end_draw(id);
    // z is 4 because the three shapes took 1 to 3.
    const std::string prefix = "text " + Num(id) + " " + Num(text) + " op=u1 z=4 pos=0,0 7,8 ";
    ASSERT_TRUE(events_.WaitFor(prefix + "hello"));
    ASSERT_EQ(kivo_whiteboard_canvas_edit_text(id, text, "bye"), 0);
    ASSERT_TRUE(events_.WaitFor(prefix + "bye"));
    ASSERT_EQ(kivo_whiteboard_canvas_edit_text(id, text, "bye"), 0);
    // Undoing an edit keeps the graphic ID, unlike undoing a delete, so the same prefix fits. The
    // wait asks for a second "hello" since the first was told when the text was drawn.
    kivo_whiteboard_canvas_undo(id);  // the edit, not the unchanged one
    ASSERT_TRUE(events_.WaitFor(prefix + "hello", 2));
}

TEST_F(WhiteboardRulesTest, ATextEndedEmptyGoesFromEveryBoardAndTakesNoUndoStep) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // Drawn before the texts so that there is an older step for the undo at the end to reach.
    const KivoWhiteboardGraphicId path =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 1, 1);
    kivo_whiteboard_canvas_end_draw(id);
    // Never typed into, and typed into then emptied.
    for (const std::vector<const char*>& typed :
         {std::vector<const char*>{}, std::vector<const char*>{"a", ""}}) {
        const KivoWhiteboardGraphicId text =
            kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, 7, 8);
        for (const char* state : typed) {
            kivo_whiteboard_canvas_draw_text(id, state);
        }
        kivo_whiteboard_canvas_end_draw(id);
        // The creator hears of the removal too, under its own user ID.
        ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(text) + " u1"));
    }
    // The next undo takes the path.
    ASSERT_EQ(kivo_whiteboard_canvas_undo(id), 0);
    // Had either empty text left a step, this undo would have acted on that step and the path
    // would still be there.
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(path) + " u1"));
}

TEST_F(WhiteboardRulesTest, UndoOfMovesAndRedoOfRestoresActOnTheCurrentIds) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 5, 5);
    kivo_whiteboard_canvas_end_draw(id);
    const std::string path = "path " + Num(id) + " " + Num(gid) + " op=u1 z=1 pos=";
    // One drag of two moves is one step: its undo goes back to the start.
    kivo_whiteboard_canvas_begin_update(id);
    kivo_whiteboard_canvas_move_item(id, gid, 10, 10);
    // Moves set the position and do not add up: 10,10 and then 20,20 ends at 20,20, not at 30,30.
    kivo_whiteboard_canvas_move_item(id, gid, 20, 20);
    kivo_whiteboard_canvas_end_update(id);
    ASSERT_TRUE(events_.WaitFor(path + "20,20 5,5"));
    kivo_whiteboard_canvas_undo(id);
    // The second line of this text is awaited, because the drawing already gave the first; the
    // redo below waits for its second line for the same reason. Undoing a move keeps the graphic
    // ID.
    ASSERT_TRUE(events_.WaitFor(path + "0,0 5,5", 2));
    kivo_whiteboard_canvas_redo(id);
    ASSERT_TRUE(events_.WaitFor(path + "20,20 5,5", 2));

    // Delete, undo under a new ID, redo deletes that new ID.
    kivo_whiteboard_canvas_delete_item(id, gid);
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(gid) + " u1"));
    kivo_whiteboard_canvas_undo(id);
    const KivoWhiteboardGraphicId restored = gid + 1;
    ASSERT_TRUE(
        events_.WaitFor("path " + Num(id) + " " + Num(restored) + " op=u1 z=1 pos=20,20 5,5"));
    // The delete was recorded for gid, which no longer exists. The redo has to follow the item to
    // restored, gid + 1.
    kivo_whiteboard_canvas_redo(id);
    ASSERT_TRUE(events_.WaitFor("deleted " + Num(id) + " " + Num(restored) + " u1"));
    // Nothing left to redo.
    EXPECT_NE(kivo_whiteboard_canvas_redo(id), 0);
}

TEST_F(WhiteboardRulesTest, ARemoteClearEmptiesTheMirrorAndAZeroWidthIsRefused) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // Points are scaled by the width, so 0 is refused, and a height of 0 is refused as well.
    // Neither call may change the size in force, which the unscaled 64,64 below shows.
    EXPECT_NE(kivo_whiteboard_set_size(id, 0, 720), 0);
    EXPECT_NE(kivo_whiteboard_set_size(id, 640, 0), 0);
    const KivoWhiteboardPoint points[] = {{64, 64}};
    kivo_strata_fake_whiteboard_remote_item(kRoom, id, KIVO_WHITEBOARD_GRAPHIC_PATH, points, 1,
                                            1280, nullptr, "u2", "other");
    ASSERT_TRUE(WaitUntil([&] { return LinesOf("path ").size() == 1; }));
    EXPECT_NE(LinesOf("path ")[0].find(" 64,64"), std::string::npos);  // still 1280 wide
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_clear(kRoom, id, "u2", "other"), 0);
    ASSERT_TRUE(events_.WaitFor("cleared " + Num(id) + " u2"));
    kivo_whiteboard_load_current_graphics(id, 0, 0);
    recorder_.Drain();
    // Still the one line from before the clear: the load found no item to tell.
    EXPECT_EQ(LinesOf("path ").size(), 1u);
    EXPECT_NE(kivo_whiteboard_canvas_undo(id), 0);  // another member's item: nothing to undo
}

TEST_F(WhiteboardRulesTest, FiredCallbacksPassNullTextsAndRecordsAsGiven) {
    Join();
    // Fired callbacks go straight to the registered function with the given values; whiteboard 5
    // and item 6 need not exist.
    kivo_strata_fake_fire_whiteboard_content_changed(5, nullptr);
    kivo_strata_fake_fire_whiteboard_text(5, 6, nullptr, nullptr, nullptr);
    kivo_whiteboard_graphic_properties* properties =
        kivo_strata_fake_graphic_properties(1, 2, 3, 4, 5, nullptr, "n", false, false);
    const KivoWhiteboardPoint point{9, 9};
    kivo_strata_fake_fire_whiteboard_text(5, 6, properties, &point, "t");
    // Freed only after the callback has read it. The counts below are taken without a wait, so the
    // test relies on each fire call returning after its callback has run.
    kivo_strata_fake_graphic_properties_free(properties);
    EXPECT_EQ(events_.Count("content 5 (null)"), 1);
    EXPECT_EQ(events_.Count("text 5 6 (no properties) (null) (null)"), 1);
    // The null operator ID reads as an empty text (op=), while a null content or text is passed on
    // as null.
    EXPECT_EQ(events_.Count("text 5 6 op= z=3 pos=4,5 9,9 t"), 1);
    ExpectAllOnTheLane();
}

TEST_F(WhiteboardRulesTest, ADeleteSendsThePendingFinalStateFirstAndResetEmptiesTheRooms) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 1, 1);
    kivo_whiteboard_canvas_draw_path(id, 2, 2);
    // The path is deleted while still being drawn. Its second point may be held back by the 30 ms
    // limit at that time and has to be told before the delete, or members would never see the
    // item's last state.
    kivo_whiteboard_canvas_delete_item(id, gid);
    const std::string deleted = "deleted " + Num(id) + " " + Num(gid) + " u1";
    ASSERT_TRUE(events_.WaitFor(deleted));
    const std::vector<std::string> lines = events_.Lines();
    const auto final_state =
        std::find(lines.begin(), lines.end(),
                  "path " + Num(id) + " " + Num(gid) + " op=u1 z=1 pos=0,0 1,1 2,2");
    // If the final state is missing, find gives end(), which is not before the delete's line, so
    // the check fails in that case too.
    EXPECT_LT(final_state, std::find(lines.begin(), lines.end(), deleted));

    kivo_whiteboard_settings_set_graphic_size(KIVO_WHITEBOARD_GRAPHIC_TEXT, 30);
    kivo_strata_fake_reset();
    // With no array and a size of 0 the call just counts the room's whiteboards.
    EXPECT_EQ(kivo_strata_fake_whiteboard_room_ids(kRoom, nullptr, 0), 0);
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(KIVO_WHITEBOARD_GRAPHIC_TEXT), 24u);
}

TEST_F(WhiteboardRulesTest, NewItemsAreDrawnWithTheSettingsOfTheirType) {
    const struct {
        KivoWhiteboardGraphic type;
        unsigned int size;
    } defaults[] = {{KIVO_WHITEBOARD_GRAPHIC_PATH, 4},
                    {KIVO_WHITEBOARD_GRAPHIC_TEXT, 24},
                    {KIVO_WHITEBOARD_GRAPHIC_LINE, 4},
                    {KIVO_WHITEBOARD_GRAPHIC_RECT, 4},
                    {KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, 4}};
    for (const auto& d : defaults) {
        EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(d.type), d.size) << d.type;
        EXPECT_EQ(kivo_whiteboard_settings_get_graphic_color(d.type), 0xFFF54326u) << d.type;
        EXPECT_FALSE(kivo_whiteboard_settings_get_graphic_bold(d.type)) << d.type;
        EXPECT_FALSE(kivo_whiteboard_settings_get_graphic_italic(d.type)) << d.type;
    }
    // Changed before the engine and the room are up: the settings must survive both and apply to
    // items drawn later.
    kivo_whiteboard_settings_set_graphic_size(KIVO_WHITEBOARD_GRAPHIC_PATH, 9);
    kivo_whiteboard_settings_set_graphic_color(KIVO_WHITEBOARD_GRAPHIC_PATH, 0xFF00FF00u);
    kivo_whiteboard_settings_set_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_TEXT, true);
    kivo_whiteboard_settings_set_graphic_italic(KIVO_WHITEBOARD_GRAPHIC_TEXT, true);
    // Settings are kept by type, so the path's new size leaves the line's at 4.
    EXPECT_EQ(kivo_whiteboard_settings_get_graphic_size(KIVO_WHITEBOARD_GRAPHIC_LINE), 4u);

    Join();
    // Takes the place of the recorder's drawing callbacks, because its lines have no color, size,
    // bold or italic. The path and text callbacks are set, the other item kinds get none, and
    // events_ is passed as the context.
    kivo_whiteboard_canvas_reg_draw_notify(
        [](KivoWhiteboardId, KivoWhiteboardGraphicId, const kivo_whiteboard_graphic_properties* p,
           const KivoWhiteboardPoint*, unsigned int, void* c) {
            static_cast<Events*>(c)->Add(
                "path c=" + Num(kivo_whiteboard_graphic_item_get_color(p)) +
                " s=" + Num(kivo_whiteboard_graphic_item_get_size(p)));
        },
        [](KivoWhiteboardId, KivoWhiteboardGraphicId, const kivo_whiteboard_graphic_properties* p,
           const KivoWhiteboardPoint*, const char*, void* c) {
            static_cast<Events*>(c)->Add(
                std::string("text b=") + (kivo_whiteboard_graphic_item_get_bold(p) ? "1" : "0") +
                " i=" + (kivo_whiteboard_graphic_item_get_italic(p) ? "1" : "0") +
                " s=" + Num(kivo_whiteboard_graphic_item_get_size(p)));
        },
        nullptr, nullptr, nullptr, nullptr, &events_);
    const KivoWhiteboardId id = CreateBoard();
    kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 1, 1);
    kivo_whiteboard_canvas_end_draw(id);
    // This text ends empty and is taken away again, but its first notice already carries the
    // settings. Its size stays 24, as only the path's was changed.
    kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, 1, 1);
    kivo_whiteboard_canvas_end_draw(id);
    EXPECT_TRUE(events_.WaitFor("path c=" + Num(0xFF00FF00u) + " s=9"));
    EXPECT_TRUE(events_.WaitFor("text b=1 i=1 s=24"));
}

TEST_F(WhiteboardRulesTest, AnInProcessRoomKeepsItsItemsAndOtherRoomsStayApart) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 3, 4);
    kivo_whiteboard_canvas_end_draw(id);
    const std::string path = "path " + Num(id) + " " + Num(gid) + " op=u1 z=1 pos=0,0 3,4";
    ASSERT_TRUE(events_.WaitFor(path));
    // What another room's member does is not heard here.
    EXPECT_NE(kivo_strata_fake_whiteboard_remote_create("elsewhere", "x", 1, 1, ""), 0u);
    recorder_.Drain();
    EXPECT_TRUE(LinesOf("added").empty());

    // The next login finds the whiteboard and its item in the room.
    ASSERT_EQ(kivo_strata_logout_room(kRoom), 0);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine(kRoom, 0, 0, "")));
    // The same path line was recorded when it was drawn. Clearing it makes sure that the wait at
    // the end is met by the load after the new login.
    events_.Clear();
    LoginAndWait(kRoom);
    // The module was not started again after the login; it goes on in the joined room, and the
    // item keeps its graphic ID and z-order.
    ASSERT_EQ(kivo_whiteboard_load_current_graphics(id, 0, 0), 0);
    EXPECT_TRUE(events_.WaitFor(path));
}

TEST_F(WhiteboardRulesTest, CallsAreLoggedWithTheirArgumentsAndResultsCanBeForced) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    // Drops the calls made by Join and CreateBoard, so that index 0 and the counts refer to the
    // calls below.
    kivo_strata_fake_clear_call_log();
    const KivoWhiteboardGraphicId gids[] = {7, 8};
    // Items 7 and 8 do not exist; the log takes the arguments as they were passed, whatever comes
    // of the call.
    kivo_whiteboard_canvas_delete_items(id, gids, 2);
    kivo_whiteboard_canvas_begin_update(id);
    kivo_whiteboard_canvas_end_update(id);
    char args[128] = {0};
    ASSERT_GT(
        kivo_strata_fake_call_args("kivo_whiteboard_canvas_delete_items", 0, args, sizeof args), 0);
    EXPECT_STREQ(args, ("[" + Num(id) + ",[7,8]]").c_str());
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_canvas_begin_update"), 1);
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_canvas_end_update"), 1);
    kivo_strata_fake_set_next_result("kivo_whiteboard_canvas_undo", 42);
    EXPECT_EQ(kivo_whiteboard_canvas_undo(id), 42);
}

TEST_F(WhiteboardRulesTest, AQuickStrokeIsNotifiedAtMostOncePerThirtyMilliseconds) {
    Join();
    const KivoWhiteboardId id = CreateBoard();
    const auto start = std::chrono::steady_clock::now();
    const KivoWhiteboardGraphicId gid =
        kivo_whiteboard_canvas_begin_draw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, 0, 0);
    for (int i = 1; i < 200; ++i) {
        kivo_whiteboard_canvas_draw_path(id, i, i);
    }
    // Taken before end_draw, as the final state is told apart from the interval and has its own
    // place in the sum below.
    const auto drawn = std::chrono::steady_clock::now();
    kivo_whiteboard_canvas_end_draw(id);
    const std::string prefix = "path " + Num(id) + " " + Num(gid) + " ";
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<std::string> lines = LinesOf(prefix);
        return !lines.empty() && lines.back().find(" 199,199") != std::string::npos;
    }));
    recorder_.Drain();
    const long long elapsed_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(drawn - start).count();
    // The first step, one per interval that passed while drawing, the final one.
    EXPECT_LE(static_cast<long long>(LinesOf(prefix).size()), elapsed_ms / 30 + 2);
    const std::string last = LinesOf(prefix).back();
    // Points are folded in time but none is lost: one comma in the position and one in each of the
    // 200 points make 201.
    EXPECT_EQ(std::count(last.begin(), last.end(), ','), 201);  // the position and 200 points
}

}  // namespace
}  // namespace strata_test
