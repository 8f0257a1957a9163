// A whiteboard's scroll position and step against the real whiteboard
// service over the engine stand-in: a burst of local scrolls is announced
// at once and sent once, with the last position, when the burst's timer
// (started by its first change, never restarted) falls due; other members'
// scrolls are applied; a refusal of the last request rolls back, an older
// one does not; nothing goes out before the whiteboard has its engine ID.
#include <gtest/gtest.h>

#include <QTimer>
#include <QVector>

#include "model/whiteboard/kivo_whiteboard.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "support/whiteboard_room.h"
#include "testing/qt_wait.h"

namespace {

using KIVOWHITEBOARDVIEW::KivoWhiteboard;
using KIVOWHITEBOARDVIEW::KivoWhiteboardId;
using KIVOWHITEBOARDVIEW::KivoWhiteboardService;
using kivo_whiteboard_testing::WhiteboardRoom;

constexpr char kScrollCall[] = "kivo_whiteboard_scroll_canvas";

// One announcement to the listeners of a whiteboard; remote tells a change received through the
// engine from one made by a local call.
struct Scroll {
    float horizontal;
    float vertical;
    bool remote;
};

// The buffer starts zeroed, so it reads as an empty string if nothing is written to it.
std::string lastScrollArgs() {
    char buffer[512] = {};
    kivo_strata_fake_call_args(kScrollCall, 0, buffer, sizeof(buffer));
    return buffer;
}

// Tests a single whiteboard object without a manager: it is bound to a whiteboard in the room by
// setting its ID, and its own signals are recorded beside those of the service.
class WhiteboardScrollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(room.start());
        id = kivo_strata_fake_whiteboard_remote_create(WhiteboardRoom::kRoomId, "wb", 16, 9,
                                                       "{}");
        ASSERT_NE(id, 0u);
        // With the engine's ID in place the whiteboard may send, and it can recognise the notices
        // that concern it.
        whiteboard.id = id;
        QObject::connect(&whiteboard, &KivoWhiteboard::scrolledNotify,
                         [this](float h, float v, bool remote) {
                             scrolls.append({h, v, remote});
                         });
        QObject::connect(&whiteboard, &KivoWhiteboard::stepChanged,
                         [this](uint step, bool remote) { steps.append({step, remote}); });
        // Counts the service's notices of our own scrolls on this whiteboard. They show that a
        // request has gone to the engine and come back, which makes them the signal to wait for
        // before reading the call log.
        QObject::connect(KivoWhiteboardService::instance(), &KivoWhiteboardService::scrolledNotify,
                         &whiteboard,
                         [this](KivoWhiteboardId wb, float, float, uint, bool remote) {
                             if (wb == id && !remote)
                                 ++confirmations;
                         });
        // Clears what the setup itself has logged, so that each test counts from 0.
        kivo_strata_fake_clear_call_log();
    }
    void TearDown() override { room.stop(); }

    WhiteboardRoom room;
    KivoWhiteboardId id = 0;
    KivoWhiteboard whiteboard;
    QVector<Scroll> scrolls;
    QVector<QPair<uint, bool>> steps;
    int confirmations = 0;
};

// The loop does not return to the event loop, so the timer cannot fire between two scrolls.
// Listeners hear of each of the ten positions at once, but the engine sees just 0.05 * 10 = 0.5.
TEST_F(WhiteboardScrollTest, TenScrollsOfABurstAreAnnouncedEachAndSentOnceWithTheLast) {
    for (int i = 1; i <= 10; ++i)
        whiteboard.scroll(0.0f, 0.05f * i);
    ASSERT_EQ(scrolls.size(), 10);
    for (const Scroll& scroll : scrolls)
        EXPECT_FALSE(scroll.remote);
    EXPECT_FLOAT_EQ(scrolls.last().vertical, 0.5f);
    EXPECT_EQ(kivo_strata_fake_call_count(kScrollCall), 0) << "sent within the call";

    ASSERT_TRUE(kivo_testing::waitUntil([this] { return confirmations == 1; }));
    EXPECT_EQ(kivo_strata_fake_call_count(kScrollCall), 1);
    EXPECT_NE(lastScrollArgs().find("0.5"), std::string::npos) << lastScrollArgs();
    EXPECT_NE(whiteboard.lastScrollSeq, 0u);
    // The engine's confirmation of our own scroll changes nothing here.
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The confirmation repeats a position that listeners already know; announcing it again would
    // add an eleventh entry.
    EXPECT_EQ(scrolls.size(), 10);
}

TEST_F(WhiteboardScrollTest, TheBurstIsTimedFromItsFirstChange) {
    // Much longer than the usual 50 ms, to leave room for a second change and a reading at well
    // separated times.
    whiteboard.scrollTimer->setInterval(200);
    whiteboard.scroll(0.0f, 0.1f);
    // Remains -1 if the count is never read, which differs from a reading that found 0 calls.
    int sentBy250 = -1;
    bool done = false;
    // Timers fire in the order they fall due: the second change lands
    // inside the burst, the count is read between its end (200) and where
    // a restarted timer would end (300 and later).
    QTimer::singleShot(100, Qt::PreciseTimer, [this] { whiteboard.scroll(0.0f, 0.2f); });
    QTimer::singleShot(250, Qt::PreciseTimer, [&] {
        sentBy250 = kivo_strata_fake_call_count(kScrollCall);
        done = true;
    });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return done; }));
    // A timer restarted at 100 would be due at 300 and give 0 here. The argument 0.2 shows further
    // that the position is taken when the timer fires, not when the burst began.
    EXPECT_EQ(sentBy250, 1);
    EXPECT_NE(lastScrollArgs().find("0.2"), std::string::npos) << lastScrollArgs();
}

TEST_F(WhiteboardScrollTest, TheSamePositionOrStepChangesNothing) {
    whiteboard.scroll(0.0f, 0.0f);
    whiteboard.setStep(1);
    // Written straight into the field, which neither announces the change nor starts the timer.
    // The next scroll differs by 1e-7, which is a distinct float at this size, and still has to
    // count as the same position.
    whiteboard.horizontal = 0.5f;
    whiteboard.scroll(0.5f + 1e-7f, 0.0f);
    EXPECT_TRUE(scrolls.isEmpty());
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(whiteboard.scrollTimer->isActive());

    // A changed step alone is enough to start the timer, and it goes out through the same engine
    // call as a position.
    whiteboard.setStep(4);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0], qMakePair(4u, false));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return confirmations == 1; }));
    EXPECT_EQ(kivo_strata_fake_call_count(kScrollCall), 1);
}

TEST_F(WhiteboardScrollTest, AnotherMembersScrollIsAppliedOnceAndOtherWhiteboardsAreIgnored) {
    const KivoWhiteboardId other =
        kivo_strata_fake_whiteboard_remote_create(WhiteboardRoom::kRoomId, "other", 16, 9, "{}");
    int otherScrolls = 0;
    int remoteOnlyBeforeScroll = 0;
    QObject::connect(KivoWhiteboardService::instance(), &KivoWhiteboardService::scrolledNotify,
                     &whiteboard, [&](KivoWhiteboardId wb, float, float, uint, bool) {
                         otherScrolls += wb == other ? 1 : 0;
                     });
    // Counts the notice only while no scroll has been recorded, which pins the order: it has to
    // reach listeners before the whiteboard applies the new position.
    QObject::connect(KivoWhiteboardService::instance(),
                     &KivoWhiteboardService::onlyScrolledNotifyByRemote, &whiteboard,
                     [&](KivoWhiteboardId wb) {
                         if (wb == id && scrolls.isEmpty())
                             ++remoteOnlyBeforeScroll;
                     });

    // Only the vertical fraction moves: a change of either axis counts.
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_scroll(WhiteboardRoom::kRoomId, id, 0.0f, 0.4f, 2),
              0);
    // Waits for the step and then expects the scroll to be there already, so the position must be
    // announced no later than the step.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return steps.size() == 1; }));
    ASSERT_EQ(scrolls.size(), 1);
    EXPECT_FLOAT_EQ(scrolls[0].horizontal, 0.0f);
    EXPECT_FLOAT_EQ(scrolls[0].vertical, 0.4f);
    EXPECT_TRUE(scrolls[0].remote);
    EXPECT_EQ(steps[0], qMakePair(2u, true));
    EXPECT_EQ(remoteOnlyBeforeScroll, 1);

    // The same values again, then another whiteboard's scroll as the marker.
    kivo_strata_fake_whiteboard_remote_scroll(WhiteboardRoom::kRoomId, id, 0.0f, 0.4f, 2);
    kivo_strata_fake_whiteboard_remote_scroll(WhiteboardRoom::kRoomId, other, 0.9f, 0.9f, 7);
    // A repeat that is ignored leaves no trace to wait for. The other whiteboard's scroll was sent
    // after it, so once that one arrives the repeat has been dealt with.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return otherScrolls == 1; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(scrolls.size(), 1);
    EXPECT_EQ(steps.size(), 1);
    EXPECT_FLOAT_EQ(whiteboard.vertical, 0.4f);
}

TEST_F(WhiteboardScrollTest, ARefusalOfTheLastRequestRollsBackAndAnOlderOneDoesNot) {
    whiteboard.scroll(0.0f, 0.6f);
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return confirmations == 1; }));
    // The whiteboard remembers the number of its latest request, and a refusal is matched against
    // it.
    const uint last = whiteboard.lastScrollSeq;
    scrolls.clear();

    // The older refusal goes first and carries values of its own, 0.9 and step 9. If it were
    // applied, it would show up as an extra entry before the valid one.
    kivo_strata_fake_fire_whiteboard_scroll_canvas(last - 1, 1, id, 0.9f, 0.9f, 9);
    kivo_strata_fake_fire_whiteboard_scroll_canvas(last, 1, id, 0.2f, 0.7f, 3);
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return !steps.isEmpty(); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_EQ(scrolls.size(), 1);
    // The rollback takes the position and step that come with the refusal, 0.2, 0.7 and 3, and not
    // the values held before the local scroll. It is announced as remote, since the change did not
    // come from a local call.
    EXPECT_FLOAT_EQ(scrolls[0].horizontal, 0.2f);
    EXPECT_FLOAT_EQ(scrolls[0].vertical, 0.7f);
    EXPECT_TRUE(scrolls[0].remote);
    ASSERT_EQ(steps.size(), 1);
    EXPECT_EQ(steps[0], qMakePair(3u, true));
    EXPECT_EQ(whiteboard.step, 3u);
}

TEST_F(WhiteboardScrollTest, NothingIsSentBeforeTheWhiteboardHasItsEngineId) {
    // Has no engine ID, unlike the fixture's whiteboard. Listeners are still told of the scroll,
    // so the local view can move before the engine knows the whiteboard.
    KivoWhiteboard pending;
    int announced = 0;
    QObject::connect(&pending, &KivoWhiteboard::scrolledNotify, [&] { ++announced; });
    pending.scroll(0.0f, 0.3f);
    EXPECT_EQ(announced, 1);
    ASSERT_TRUE(kivo_testing::waitPastDelay(KivoWhiteboard::kScrollIntervalMs));
    // The timer has run out and was not started again, so an unsent position does not keep it
    // going until an ID arrives.
    EXPECT_FALSE(pending.scrollTimer->isActive());
    EXPECT_EQ(kivo_strata_fake_call_count(kScrollCall), 0);
}

TEST_F(WhiteboardScrollTest, TheH5ExtraTravelsThroughTheEngine) {
    QStringList changes;
    QObject::connect(&whiteboard, &KivoWhiteboard::h5ExtraChanged,
                     [&](const QString& text) { changes.append(text); });
    EXPECT_NE(whiteboard.onWebSyncCurrentElement(QStringLiteral("{\"p\":2}")), 0u);
    char args[256] = {};
    kivo_strata_fake_call_args("kivo_whiteboard_append_h5_extra", 0, args, sizeof(args));
    EXPECT_NE(std::string(args).find(std::to_string(id)), std::string::npos) << args;
    // The backslash before the quote shows that the JSON text is logged as an escaped string value
    // inside the arguments.
    EXPECT_NE(std::string(args).find("p\\\":2"), std::string::npos) << args;

    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_h5_extra(WhiteboardRoom::kRoomId, id, "{\"s\":1}"),
              0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !changes.isEmpty(); }));
    // Looks at the last change and not at the number of them, so an earlier notice about the text
    // we sent ourselves would do no harm.
    EXPECT_EQ(changes.last(), QStringLiteral("{\"s\":1}"));
    // The received text is also kept, so a reader that comes later and missed the signal can still
    // fetch it.
    EXPECT_EQ(whiteboard.initH5Extra(), QStringLiteral("{\"s\":1}"));
}

}  // namespace
