// The local screen share's state machine as the room runs it: made and
// driven by the real screen share manager, the create and close requests
// through the gateway manager to the real gateway and data-centre libraries
// ("/share" scripted), the real share service keeping the room's list, the
// real capture service over the capture stand-in's generated screen, the
// real tooltip and dialog managers. The picker's and count-down's answers
// come from the desktop view manager's own signals.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "common/wordings/kivo_wordings.h"
#include "gateway/sharing_screen_machine.h"
#include "old_controllers/room_scene/sharing/desktop_video/kivo_desktop_video_window.h"
#include "old_controllers/room_scene/sharing/screen_share/kivo_screenshot_view.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "support/log_capture.h"
#include "support/recording_doubles.h"
#include "testing/captured_qt_messages.h"

using sorvel::inroom::mgr::TShareScreenMgr;
using sorvel::services::TShareService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

using namespace sorvel_test;

// The one refusal in the refused-create rows that has a wording of its own and no number in its
// tooltip; the other code used there, 30007, is written into the general failure text.
constexpr int kSomeoneSharingScreen = 120001120;

// The desktop's screens as the test describes them, while it lives.
class DescribedScreens {
  public:
    // Ownership of the new backend passes to ScreenInfo in the body, while the raw pointer stays
    // here so that a test can change the screens later. One object at a time: a second one would
    // replace the first's backend, and whichever dies first would take out the one in use.
    explicit DescribedScreens(QList<ScreenDescription> screens)
        : backend(new TestScreenBackend(std::move(screens))) {
        ScreenInfo::setBackend(std::unique_ptr<ScreenInfoBackend>(backend));
    }
    // Runs at the end of a test's body, before the fixture's TearDown, so the share manager made
    // by enterRoom() still exists when the described screens go. A test that needs the machine
    // gone first has to reset `owner` itself, as the screen change test does.
    ~DescribedScreens() { ScreenInfo::setBackend(nullptr); }
    // Not owned here: usable for setScreens() only while this object lives, since the destructor
    // hands ScreenInfo a null backend in its place.
    TestScreenBackend* backend;
};

// One screen at the origin whose whole area is also its available area. `points` are logical units
// and the pixels follow from the ratio: 1280x720 at 2.0 stands for a screen of 2560x1440 pixels,
// which is the size the parameter tests reckon with.
ScreenDescription screenOf(QSize points, qreal ratio) {
    return {"one", QRect(QPoint(0, 0), points), QRect(QPoint(0, 0), points), ratio, true};
}

// A step timer on the test's clock: advance() lets time pass, and a running
// timer ticks each time its interval is reached since it was (re)started.
class ClockTimer : public sorvel_test::ManualStepTimer {
  public:
    using ManualStepTimer::ManualStepTimer;
    // Both overloads forget the time already passed, so a restart begins a full interval. That is
    // what lets repeated window moves push the tick back: with an interval of 300, 100 ms passed
    // and a restart, it takes 300 ms more to tick, not 200.
    void start() override {
        ManualStepTimer::start();
        elapsed = 0;
    }
    // The same reset for the overload that also sets the interval; without it a timer restarted
    // this way would tick early by whatever `elapsed` still held.
    void start(int ms) override {
        ManualStepTimer::start(ms);
        elapsed = 0;
    }
    // Ticks as often as the interval fits into the time passed: 900 ms on an interval of 300 gives
    // three ticks if the timer keeps running. Time also adds up on a stopped timer, without a
    // tick, and the next start() drops it.
    void advance(int ms) {
        elapsed += ms;
        // `active` is read again before each tick because the slot that fire() runs may stop the
        // timer, and the remaining time must then cause nothing more. The check for a positive
        // interval keeps a zero interval from looping for ever.
        while (active && interval > 0 && elapsed >= interval) {
            // Taken off before fire(), not after: a slot that restarts the timer sets `elapsed` to
            // 0, and a later subtraction would leave it at minus one interval, making the next
            // tick come too late.
            elapsed -= interval;
            fire();
        }
    }
    // Milliseconds since the last start or the last tick, whichever came later.
    int elapsed = 0;
};

// The share's notice lines that hold one of `fragments`, their texts in
// the order written.
std::vector<std::string> sharingLines(const LogCapture& log, const std::vector<std::string>& fragments) {
    std::vector<std::string> found;
    for (const std::string& line : log.lines(LogChannel::kNotice)) {
        // Only the share's own lines count, so a fragment as common as "eventloop" is not matched
        // in another component's notice.
        if (line.find("[SharingScreen]") == std::string::npos)
            continue;
        for (const std::string& fragment : fragments) {
            if (line.find(fragment) != std::string::npos) {
                // Keeps what follows the last "] ", which cuts off the bracketed prefixes: a line
                // ending in "[SharingScreen] eventloop quit" gives "eventloop quit". A message
                // that holds "] " itself would be cut there too.
                const std::string text = line.substr(line.rfind("] ") + 2);
                // Strips the line end and trailing blanks. If nothing but blanks is left,
                // find_last_not_of gives npos, npos + 1 wraps to 0 and the result is an empty
                // string.
                found.push_back(text.substr(0, text.find_last_not_of(" \r\n") + 1));
                // One line is listed once even when several fragments match it, so the expected
                // lists can name overlapping fragments.
                break;
            }
        }
    }
    return found;
}

// Adds nothing to the shared fixture; it gives these tests their suite name and is the base of the
// window tracking and privacy fixtures further down.
class SharingScreenManagerTest : public SharingScreenMachineTest {};


// The full road, checked at each stop. The stop happens in two steps: the machine stops the
// capture, hides the border and sends the close at once, but stays in PendingStopShare until the
// room's list drops the share. The accepted close request alone does not finish it.
TEST_F(SharingScreenManagerTest, TheCommonRoadSendsOneCreateCapturesTheScreenAndEndsWhenTheRoomClosesIt) {
    DescribedScreens screens({screenOf({1280, 720}, 1.0)});
    enterRoom();
    // Opened after enterRoom(), so the lines compared at the end come from this one share and not
    // from the room's set-up.
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(shareScreen());

    const std::string raw = onlyCall(kCreate);
    const QJsonObject sent = objectOf(raw);
    EXPECT_EQ(sent.value("title").toString(), KivoWordings::m_someone_sharing_screen.arg("Ann"));
    EXPECT_EQ(sent.value("type").toInt(), 4);
    const QString metaData = sent.value("meta_data").toString();
    // The expected text is built by the same class and compared as a string, not as parsed JSON,
    // so an additional key or another key order fails the test. The stream's id starts with the
    // user's id, 7.
    TVideoMetaData expected;
    expected.streamId = "7_media_1";
    expected.width = 1280;
    expected.height = 720;
    EXPECT_EQ(metaData, expected.toJson()) << "in key order, only the stream and the size set";

    // The target is the number that chooseScreen() gives as `screenName`; the `id` 5 in the same
    // answer must not end up here.
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(1));
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_start_capture"), 1);
    EXPECT_EQ(kivo_screencapture_fake_fps(), 15);
    // The room's window was asked to hide once when the share began; the matching `true` comes
    // only at the end, checked below.
    EXPECT_EQ(visibility, QList<bool>({false}));
    EXPECT_EQ(shown<sorvel::inroom::ui::TCountDownWindow>(), 0);
    EXPECT_EQ(shown<KivoScreenshotBorderView>(), 1) << "around the shared screen";

    modules().script(kClose, reply(0));
    machine()->endUpScreenSharing();
    // Checked with no wait in between: the border must go within the call, not when the room
    // answers.
    EXPECT_EQ(shown<KivoScreenshotBorderView>(), 0);
    EXPECT_EQ(lastState(), "PendingStopShare");
    EXPECT_EQ(objectOf(onlyCall(kClose)).value("ids").toArray(), QJsonArray({"s1"}));
    EXPECT_EQ(stops, 1);
    // The capture is stopped with the request, before the room has closed the share, so no picture
    // is taken while the stop is pending.
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_stop_capture"), 1);
    // After this the close has been answered with success. Staying in PendingStopShare shows that
    // the answer is not taken for the end.
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastState(), "PendingStopShare") << "until the room's list says so";

    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(states, QStringList({"SelectTarget", "ReadyShare", "Sharing", "PendingStopShare",
                                   "NotShared"}));
    EXPECT_EQ(visibility, QList<bool>({false, true}));
    EXPECT_EQ(tooltips.take(),
              QStringList({KivoWordings::m_share_screen_ended_tips}));
    // The whole list is compared, so a second size adjustment or a second request to end would
    // show here. The "eventloop quit" line is written although no leave dialog is waiting in this
    // test.
    EXPECT_EQ(sharingLines(log, {"adjust resultion", "notSharedStateRequest", "eventloop"}),
              (std::vector<std::string>{"adjust resultion width: 1280, height: 720",
                                        "emit notSharedStateRequest", "eventloop quit"}));
    // Gives a late duplicate request the time to arrive before the calls are counted; counting at
    // once could miss it.
    ASSERT_TRUE(settle());
    EXPECT_EQ(modules().calls(kCreate).size(), 1u);
    EXPECT_EQ(modules().calls(kClose).size(), 1u);
}

// Null while there is no registry, controller or picker window, and also while the window is
// hidden. One function can therefore be waited on both for the picker to appear and for it to go,
// which matters because the window object may outlive its showing.
KivoShareThumbnailNSWindow* openPicker() {
    KivoRoomControllerManager* registry = KivoRoomControllerManager::current();
    auto* controller = registry ? registry->query<KivoShareThumbnailController>(false) : nullptr;
    KivoShareThumbnailNSWindow* picker = controller ? controller->thumbnailWindow() : nullptr;
    return picker != nullptr && picker->isVisible() ? picker : nullptr;
}

// The user's own clicks in the picker: its close button cancels, the
// screen's tile and the share button start the share.
TEST_F(SharingScreenManagerTest, ThePickersChoiceStartsTheShareAndItsCloseButtonCancels) {
    enterRoom();
    QSignalSpy cancelled(machine(), &KivoSharingScreenManager::thumbnailSelectCancel);
    machine()->onTryStartScreenSharing();
    ASSERT_TRUE(kivo_testing::waitUntil([] { return openPicker() != nullptr; }));
    // A real click on the picker's close button, not the view manager's cancel signal that the
    // table test emits.
    openPicker()->closeButton()->click();
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(cancelled.count(), 1);
    ASSERT_TRUE(kivo_testing::waitUntil([] { return openPicker() == nullptr; }));

    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    // The first round left SelectTarget and NotShared in the list; without clearing, the exact
    // comparison below would include the cancelled try.
    states.clear();
    machine()->onTryStartScreenSharing();
    KivoShareThumbnailNSWindow* picker = nullptr;
    // Waits for a tile as well as the window: the picker may be visible before its list is filled,
    // and first() on an empty list is not allowed.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        picker = openPicker();
        return picker != nullptr && !picker->items().isEmpty();
    }));
    picker->items().first()->itemBtn()->click();
    picker->shareButton()->click();
    // Both states are there as soon as the clicks return. The picker's disappearance is waited for
    // separately at the end.
    EXPECT_EQ(states, QStringList({"SelectTarget", "ReadyShare"}));
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(1)) << "the generated screen";
    EXPECT_EQ(objectOf(onlyCall(kCreate)).value("type").toInt(), 4);
    EXPECT_TRUE(kivo_testing::waitUntil([] { return openPicker() == nullptr; }));
}

// Every refusal of the room ends in NotShared; what the user reads says why.
TEST_F(SharingScreenManagerTest, ARefusedCreateTellsWhyAndEndsWithoutACloseRequest) {
    enterRoom();
    const struct {
        int code;
        QString tooltip;
    } rows[] = {{kSomeoneSharingScreen, KivoWordings::m_sharing_screen},
                {30007, KivoWordings::m_screen_share_failure_error_code_p.arg(30007)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        states.clear();
        // The refusal arrives only once the event loop runs, so chooseScreen() can still check its
        // states first; the end is then reached by waiting.
        modules().script(kCreate, reply(row.code));
        ASSERT_NO_FATAL_FAILURE(chooseScreen());
        ASSERT_TRUE(reaches("NotShared"));
        // Even with no share to close, the road leads through PendingStopShare. That state is
        // therefore no proof that a close was sent, which is why the calls are counted after the
        // loop.
        EXPECT_EQ(states, QStringList({"SelectTarget", "ReadyShare", "PendingStopShare", "NotShared"}));
        EXPECT_EQ(tooltips.take(), QStringList({row.tooltip}));
    }
    // One settle for both rounds: everything sent has been answered by now, so a close still under
    // way from either round would be counted.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty());
}

TEST_F(SharingScreenManagerTest, ACreateThatCannotBeSentEndsAtOnceAndSaysSo) {
    enterRoom();
    {
        // The gateway lacks its row for the create request only inside this block, so the request
        // fails in the call itself and not through an answer from the room.
        sorvel_test::WithoutRow noCreate(KivoGateway::kRequestShareCreate);
        ASSERT_NO_FATAL_FAILURE(chooseScreen());
    }
    // No waiting here: the failure is known while the picker's choice is still being handled, so
    // all four states have passed when chooseScreen() returns.
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(states, QStringList({"SelectTarget", "ReadyShare", "PendingStopShare", "NotShared"}));
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_screen_sharing_failure}));
    // Compare with a share that ran, where `false` and then `true` are noted. A share that never
    // hid the windows must not ask for them back either.
    EXPECT_EQ(visibility, QList<bool>()) << "the room windows never went";
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_start_capture"), 0);
}

// A recording of the whole desktop by the server needs the capture after
// the share: only then it keeps running.
TEST_F(SharingScreenManagerTest, TheStopKeepsTheCaptureOnlyForARunningDesktopRecording) {
    // A local object registered by its address in a context that lives longer, hence the removal
    // at the end of the test.
    sorvel_test::FakeRecordMgr record;
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface("Sorvel.ITRecordMgr", &record);
    // Both conditions must hold for the capture to stay. The second row changes only the mode, the
    // third only the recording's state, and each of them alone is enough to have the capture
    // stopped.
    const struct {
        int recordMode;
        ITRecordMgr::RecordState state;
        int captureStops;
    } rows[] = {{2, ITRecordMgr::kRecordStateRecording, 0},
                {1, ITRecordMgr::kRecordStateRecording, 1},
                {2, ITRecordMgr::kRecordStateStarting, 1}};
    enterRoom();
    modules().script(kClose, reply(0));
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(round);
        // A new id each round, s1 to s3: shareTarget() waits until the service lists the id, and a
        // reused one could be met by what the round before left behind.
        const std::string id = "s" + std::to_string(++round);
        world.entrance->config.recordMode = row.recordMode;
        record.recordState = row.state;
        ASSERT_NO_FATAL_FAILURE(shareScreen(id.c_str()));
        // Starting the share makes capture calls too; the log is emptied so that the count below
        // belongs to the stop alone.
        kivo_screencapture_fake_clear_call_log();
        stops = 0;
        machine()->endUpScreenSharing();
        EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_stop_capture"),
                  row.captureStops);
        // Keeping the capture for the recording changes nothing for the share: its stop signal is
        // sent in each row.
        EXPECT_EQ(stops, 1) << "the share itself stops";
        closeInTheRoom(id.c_str());
        ASSERT_TRUE(reaches("NotShared"));
        kivo_screencapture_fake_clear_call_log();
    }
    // Must happen before `record` goes out of scope, or the context would keep a pointer to a dead
    // object through the fixture's TearDown.
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)->removeInterface("Sorvel.ITRecordMgr");
}

// A failed create must not leave a listener that closes the next share.
TEST_F(SharingScreenManagerTest, AFailedCreateThenANewShareKeepsTheNewOne) {
    enterRoom();
    modules().script(kCreate, reply(30007));
    ASSERT_NO_FATAL_FAILURE(chooseScreen());
    ASSERT_TRUE(reaches("NotShared"));
    // The failed create was sent outside shareTarget(), which waits for call number ++creates.
    // Counting it here makes the next wait look for the second call; otherwise the first, failed
    // one would satisfy it and the room's list would be told too early.
    ++creates;

    states.clear();
    ASSERT_NO_FATAL_FAILURE(shareScreen("s2"));
    // A listener left over from the failed create would act on s2's listing or on the create's
    // answer. Both have been delivered after this, so a wrong close would be visible.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty());
    EXPECT_EQ(lastState(), "Sharing");
    EXPECT_TRUE(shares.queryShareModel("s2"));
}

// The count-down ran out before the room answered: the share is closed as
// soon as the room lists it, and the user reads why in a dialog.
TEST_F(SharingScreenManagerTest, ACountDownEndingBeforeTheCreateClosesTheShareOnceTheRoomListsIt) {
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    modules().script(kClose, reply(0));
    ASSERT_NO_FATAL_FAILURE(chooseScreen());
    // Sent straight after the choice, with no event loop run between, so the create's answer
    // cannot have been handled yet.
    emit views()->countDownFinish();
    EXPECT_EQ(lastState(), "NotShared") << "no share of the user to close yet";
    // Now the create has been answered with s1. Still no close: the answer alone does not trigger
    // it, the room's list does.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty());

    notify(kListNotify, listChange("s1", 1));
    EXPECT_EQ(objectOf(onlyCall(kClose)).value("ids").toArray(), QJsonArray({"s1"}));
    closeInTheRoom("s1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !tipDialogs.isEmpty(); }));
    // The failure wording is filled with 0, since the create was answered with success and there
    // is no refusal code to show.
    EXPECT_EQ(tipDialogs, QStringList({KivoWordings::m_screen_share_failure_error_code_p.arg(0)}));
    ASSERT_TRUE(settle());
    EXPECT_EQ(modules().calls(kClose).size(), 1u);
}

// Four requests in all: the first and three repeats. Each refusal is told with its code, and after
// the fourth the machine goes to NotShared by itself. The test sends no list change, so nothing
// but the used-up tries can end the pending state.
TEST_F(SharingScreenManagerTest, ARefusedCloseIsAskedFourTimesThenTheShareEndsHere) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(30007));
    machine()->endUpScreenSharing();
    ASSERT_TRUE(reaches("NotShared"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(modules().calls(kClose).size(), 4u);
    // The wording and the code joined by a blank, as the user reads them; the same text must come
    // once per refused request.
    const QString failed =
        QStringLiteral("%1 %2").arg(KivoWordings::m_end_sharing_current_module_failure, "30007");
    EXPECT_EQ(tooltips.take(), QStringList({failed, failed, failed, failed}));
    // Cut from PendingStopShare on: the repeats happen inside that one state and do not enter it
    // again.
    EXPECT_EQ(states.mid(states.indexOf("PendingStopShare")),
              QStringList({"PendingStopShare", "NotShared"}));
}

// The share's video strip, made when the share runs.
QWidget* desktopVideoWindow() {
    // Searches the children of each top-level window, so the strip is found only inside another
    // window, since findChild() does not look at the object it is called on. It may be hidden;
    // null means that none has been made.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* strip = window->findChild<KivoDesktopVideoWindow*>())
            return strip;
    return nullptr;
}

// In ReadyShare a temporary disconnect does not end the share but is remembered. The count-down's
// end enters Sharing first and then at once ShareInterrupt, so the share is set up in full before
// it is suspended.
TEST_F(SharingScreenManagerTest, ADisconnectWhileReadyIsReplayedOnceSharingAndTheReconnectResumes) {
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    ASSERT_NO_FATAL_FAILURE(chooseScreen());
    ASSERT_TRUE(waitForCalls(kCreate));
    // The create's answer has to be in before the count-down ends. That answer is what lets the
    // share run: no list change is sent in this test and Sharing is still reached. Without it the
    // count-down would end in NotShared, as an earlier test shows.
    ASSERT_TRUE(settle());
    postToOwner(TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_EQ(lastState(), "ReadyShare");
    emit views()->countDownFinish();
    ASSERT_TRUE(reaches("ShareInterrupt"));
    EXPECT_EQ(states, QStringList({"SelectTarget", "ReadyShare", "Sharing", "ShareInterrupt"}));
    QWidget* strip = desktopVideoWindow();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isEnabled()) << "nothing to click while the network is gone";

    // enterRoom() tells only the share service and the screen share manager about the room. The
    // capture service needs its own notice here, because this test looks at its pictures.
    world.postRoomEvent(capture.get(), TInRoomEvent::kEnterRoomResult);
    int frames = 0;
    // The machine is the connection's context, so the lambda, which refers to a local counter, is
    // cut off when the machine goes.
    QObject::connect(capture.get(), &sorvel::services::TScreenCaptureService::videoFrameReady, machine(),
                     [&frames] { ++frames; });
    postToOwner(TInRoomEvent::kTemporaryReconnected, TInRoomEvent::kParamWaiting, QVariant());
    ASSERT_TRUE(reaches("Sharing"));
    // An interruption is no stop: the stop signal would have told listeners that the share was
    // over.
    EXPECT_EQ(stops, 0);
    EXPECT_TRUE(strip->isEnabled());
    // The capture's pictures are taken again.
    const std::vector<unsigned char> bgra(4 * 2 * 4, 0x80);
    // Four by two pixels of four bytes each, 32 bytes in the buffer above; one row takes 4 * 4 =
    // 16 bytes, the value given as the first plane's stride.
    const KivoScreenCaptureVideoCaptureFormat format{4, 2, {16, 0, 0, 0}, 0, KIVO_CAPTURE_PIXEL_BGRA};
    kivo_screencapture_fake_fire_frame(bgra.data(), static_cast<uint32_t>(bgra.size()), &format);
    EXPECT_TRUE(kivo_testing::waitUntil([&frames] { return frames > 0; }));
}

// Two transitions of the interrupted state hear the drop; one acts.
TEST_F(SharingScreenManagerTest, ARoomDropWhileInterruptedStopsTheOwnShareOnce) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(0));
    // The flag decides: true is a temporary loss that suspends the share, false a final one that
    // ends it. The code 1002 is the same in both calls.
    machine()->onRoomDisconnect(1002, true);
    ASSERT_EQ(lastState(), "ShareInterrupt");
    machine()->onRoomDisconnect(1002, false);
    EXPECT_EQ(lastState(), "NotShared");
    ASSERT_TRUE(settle());
    // If both transitions acted on the drop, there would be two stop signals and two close
    // requests.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(modules().calls(kClose).size(), 1u);
}

// Choosing to end runs a nested event loop inside leave.callback() and returns only when the share
// is over. The room's answer therefore has to come from inside that call; anything written after
// it would run too late.
TEST_F(SharingScreenManagerTest, TheLeaveDialogReturnsOnlyOnceTheShareHasEnded) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(0));

    emit views()->requestStopConference();
    ASSERT_TRUE(leave.callback);
    // Must come back without waiting and without touching the share. The same callback is used
    // again below for the real choice.
    leave.callback(ITRoomDialogUIMgr::kButtonCancel);
    EXPECT_EQ(lastState(), "Sharing") << "cancel returns at once";

    // Set up before the blocking call. The signal comes on entering PendingStopShare, and the zero
    // timer moves the room's answer into the nested loop that starts afterwards.
    QObject::connect(machine(), &KivoSharingScreenManager::pendingStopShareStateEntered, machine(),
                     [this] {
                         QTimer::singleShot(0, [this] {
                             // The room may list the share as closed only after it was asked to,
                             // so the close request is awaited first.
                             waitForCalls(kClose);
                             closeInTheRoom("s1");
                         });
                     });
    LogCapture log;
    leave.callback(ITRoomDialogUIMgr::kButtonEnd);
    // No wait before this check: the state proves that the callback itself returned only after the
    // end.
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(states.mid(states.indexOf("PendingStopShare")),
              QStringList({"PendingStopShare", "NotShared"}));
    // The order is the point: the wait begins, the share's end quits the loop, and only then does
    // the code after the loop go on.
    EXPECT_EQ(sharingLines(log, {"stop conference", "eventloop"}),
              (std::vector<std::string>{"stop screen share beacuse stop conference",
                                        "wait for eventloop", "eventloop quit", "eventloop finished"}))
        << "the room's end of the share ends the wait";
}

TEST_F(SharingScreenManagerTest, AnUnansweredStopEndsTheLeaveDialogsWaitAfterItsLimit) {
    // Set before enterRoom(), because the limit is copied into the machine when it is made; a
    // later change would reach only the next room's machine. The fixture's 60 seconds would hold
    // up the test for that long.
    neighbours.stopWaitLimitMs = 300;
    LogCapture log;
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(0));
    emit views()->requestStopConference();
    leave.callback(ITRoomDialogUIMgr::kButtonLeave);
    // The close request was accepted, but the room never lists the share as closed. The limit is
    // the only thing that can end the wait, and the machine then ends the share here.
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(log.count(LogChannel::kWarn, "no end of the share came"), 1);
    EXPECT_EQ(modules().calls(kClose).size(), 1u);
}

// The stand-in's rectangle ends past its last pixel.
QRect rectOf(const KivoScreenCaptureRect& r) {
    // Built from width and height because QRect's own right() and bottom() name the last pixel
    // inside. The corners 100, 50, 900, 650 give 800x600 at (100, 50); two corner points would
    // give one pixel more each way.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

KivoTipDialog* stopConfirmation() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<KivoTipDialog*>(widget);
        // A closed dialog can remain among the top-level widgets until it is deleted, so
        // visibility decides. The object name tells the stop question from other tip dialogs.
        if (dialog != nullptr && dialog->objectName() == "dialog_room" && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST_F(SharingScreenManagerTest, TheStopButtonAsksAndOnlyConfirmStops) {
    enterRoom();
    // The action's data carries the share's situation for whoever draws the button: 1 for not
    // shared, 0 for sharing and, in the region test, 2 for a region being started.
    QAction* stop = machine()->sharingScreenAction();
    EXPECT_EQ(stop->data().toInt(), 1) << "not shared";
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    EXPECT_EQ(stop->data().toInt(), 0) << "sharing";
    modules().script(kClose, reply(0));

    stop->trigger();
    KivoTipDialog* asked = stopConfirmation();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->text(), KivoWordings::m_make_sure_to_end_screen_sharing);
    // The order matters for the clicks below: button 0 cancels and button 1 confirms.
    ASSERT_EQ(asked->buttonList(), QStringList({KivoWordings::m_cancel, KivoWordings::m_confirm}));
    asked->button(0)->click();
    ASSERT_TRUE(kivo_testing::waitUntil([] { return stopConfirmation() == nullptr; }));
    EXPECT_EQ(lastState(), "Sharing");

    stop->trigger();
    ASSERT_TRUE(stopConfirmation());
    stopConfirmation()->button(1)->click();
    EXPECT_EQ(lastState(), "PendingStopShare");
    EXPECT_EQ(objectOf(onlyCall(kClose)).value("ids").toArray(), QJsonArray({"s1"}));

    // A question still open when the share ends goes with it.
    stop->trigger();
    // The question can be asked again even while the stop is pending. A QPointer, because the
    // dialog may be deleted together with the share and a plain pointer would then dangle.
    QPointer<KivoTipDialog> late = stopConfirmation();
    ASSERT_TRUE(late);
    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(stop->data().toInt(), 1);
    // Either way of going counts, deleted or just hidden.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return late.isNull() || !late->isVisible(); }));
}

// Escape over a running region share asks as the region bar's stop does,
// with the link up or down; the frame and its bar stay while the question
// is open or turned down, and a second Escape does not ask twice.
TEST_F(SharingScreenManagerTest, EscapeOverASharedRegionAsksAndKeepsItsFrame) {
    enterRoom();
    // The region road in the order the machine needs it: the kind is chosen, the overlay reports a
    // rectangle, and only then does the overlay's start action leave SelectTarget.
    ASSERT_NO_FATAL_FAILURE(shareTarget([this] {
        machine()->onTryStartScreenSharing();
        emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
        emit views()->screenSharingRegionGeometryChanged(QRect(100, 50, 800, 600));
        regionStartAction(machine())->trigger();
    }));
    QPointer<KivoScreenshotView> overlay = views()->regionOverlay();
    ASSERT_TRUE(overlay);
    // The overlay is both the frame and the bar, so both must be on the screen. Exposure is asked
    // for too, since the key events below are sent to this window.
    const auto framed = [&] { return exposed(overlay.data()) && overlay->toolBar()->isVisible(); };
    ASSERT_TRUE(kivo_testing::waitUntil(framed));
    // Counts the open questions; stopConfirmation() returns the first it finds and could not show
    // that there are two.
    const auto questions = [] {
        int open = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            open += qobject_cast<KivoTipDialog*>(widget) != nullptr &&
                    widget->objectName() == "dialog_room" && widget->isVisible();
        return open;
    };
    // The rows are steps of one share, not separate cases: the second takes the link down and the
    // third goes on from there. Changing their order changes the state each one starts in.
    const struct {
        const char* name;
        std::function<void()> before;
        bool confirm;
        const char* state;  // once answered
    } rows[] = {
        {"turned down", [] {}, false, "Sharing"},
        {"turned down with the link down", [this] { machine()->onRoomDisconnect(1, true); }, false,
         "ShareInterrupt"},
        {"confirmed with the link down", [] {}, true, "NotShared"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.before();
        // Read after before() has run, so it is Sharing in the first row and ShareInterrupt in the
        // other two.
        const QString running = lastState();
        QTest::keyClick(overlay.data(), Qt::Key_Escape);
        ASSERT_TRUE(stopConfirmation());
        EXPECT_EQ(stopConfirmation()->text(), KivoWordings::m_make_sure_to_end_screen_sharing);
        // The second press while the question is open must neither open another nor count as an
        // answer.
        QTest::keyClick(overlay.data(), Qt::Key_Escape);
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(lastState(), running);
        EXPECT_TRUE(framed()) << "the frame went while the share runs";
        stopConfirmation()->button(row.confirm ? 1 : 0)->click();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return questions() == 0; }));
        // With the link down a confirmed stop goes straight to NotShared: no list change is sent
        // in this test, and none is needed.
        EXPECT_EQ(lastState(), row.state);
        EXPECT_EQ(framed(), !row.confirm);
    }
}

// What each state does with the requests that reach it before a share runs.
TEST_F(SharingScreenManagerTest, EarlyStatesFollowTheirTable) {
    const QString exited = KivoWordings::m_share_screen_ended_tips;
    const QString interrupted = KivoWordings::m_screen_sharing_interpreted;
    // Ten requests, seven while choosing and three with the count-down shown. The same request can
    // end differently: a video-only change leaves the picker open but ends a share that was being
    // started, and a dropped room is told to the user only in the second case.
    const struct {
        const char* name;
        bool ready;  // ReadyShare with the create sent, else SelectTarget
        std::function<void()> act;
        QString state;
        QStringList tooltips;
    } rows[] = {
        {"picker cancelled", false, [this] { emit views()->thumbnailSelectCancel(); },
         "NotShared", {}},
        {"temporary disconnect", false, [this] { machine()->onRoomDisconnect(1, true); },
         "NotShared", {}},
        {"room dropped", false, [this] { machine()->onRoomDisconnect(1, false); },
         "NotShared", {}},
        {"video only", false, [this] { machine()->onSharingStateChanged(false); },
         "SelectTarget", {exited}},
        {"start again", false, [this] { machine()->onTryStartScreenSharing(); },
         "SelectTarget", {}},
        {"waiting room", false, [this] { emit self->isWaitChanged(self, true); },
         "NotShared", {}},
        {"escape", false, [this] { emit views()->screenshotViewEscapeHotKeyRequested(5); },
         "NotShared", {}},
        {"room dropped", true, [this] { machine()->onRoomDisconnect(1, false); },
         "NotShared", {interrupted}},
        {"escape", true, [this] { emit views()->screenshotViewEscapeHotKeyRequested(5); },
         "NotShared", {}},
        {"video only", true, [this] { machine()->onSharingStateChanged(false); },
         "NotShared", {exited}},
    };
    enterRoom();
    // Spans the whole table: the machine's cancel signal belongs to the first row alone, so the
    // escape and disconnect rows must not send it.
    QSignalSpy cancelled(machine(), &KivoSharingScreenManager::thumbnailSelectCancel);
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.ready ? " when ready" : " when choosing"));
        machine()->onTryStartScreenSharing();
        ASSERT_EQ(lastState(), "SelectTarget");
        if (row.ready) {
            // chooseScreen() asks to start once more although the picker is already open. That
            // request is ignored in SelectTarget, which the "start again" row checks by itself.
            ASSERT_NO_FATAL_FAILURE(chooseScreen());
            ASSERT_EQ(lastState(), "ReadyShare");
        }
        // From here the lists hold only what the row's own request causes, not the road that led
        // to it.
        states.clear();
        tooltips.take();
        row.act();
        // An empty list means that the request moved nothing. That is read as SelectTarget, which
        // suits the rows that expect to stay there; a ready row that did not move would fail,
        // since each of those expects NotShared.
        EXPECT_EQ(states.isEmpty() ? QString("SelectTarget") : lastState(), row.state);
        EXPECT_EQ(tooltips.take(), row.tooltips);
        // Brings the rows that stayed in SelectTarget back to the start. Their noted list is
        // empty, so lastState() is empty here and the drop is sent.
        if (lastState() != "NotShared")
            machine()->onRoomDisconnect(1, false);
        ASSERT_EQ(lastState(), "NotShared");
        // Lets a create still under way be answered before the next row starts, so its answer
        // cannot be taken for the next row's.
        ASSERT_TRUE(settle());
    }
    EXPECT_EQ(cancelled.count(), 1);
    // The ready rows did have a create answered with s1, but the room never lists that share here,
    // so there is nothing to close.
    EXPECT_TRUE(modules().calls(kClose).empty());
}

// Stopping from the interrupted state; while stopping, a disconnect waits
// and a drop ends the share here.
TEST_F(SharingScreenManagerTest, AnInterruptedShareStopsAndADropWhileStoppingEndsIt) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(0));
    machine()->onRoomDisconnect(1, true);
    ASSERT_EQ(lastState(), "ShareInterrupt");
    // The user's stop still goes through PendingStopShare and sends its close when it comes as a
    // state change. Confirming the stop button's question with the link down, tested below, ends
    // at once instead.
    machine()->onSharingStateChanged(false);
    EXPECT_EQ(lastState(), "PendingStopShare");
    EXPECT_EQ(objectOf(onlyCall(kClose)).value("ids").toArray(), QJsonArray({"s1"}));
    // A temporary loss is no reason to give up on the answer; the final one two lines on is.
    machine()->onRoomDisconnect(1, true);
    EXPECT_EQ(lastState(), "PendingStopShare");
    machine()->onRoomDisconnect(1, false);
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(states.mid(states.indexOf("Sharing")),
              QStringList({"Sharing", "ShareInterrupt", "PendingStopShare", "NotShared"}));
    // The stop was already signalled on entering PendingStopShare; the drop that ends it must not
    // signal it again.
    EXPECT_EQ(stops, 1);
}

// The user stops while the link is down: the share ends here at once, and
// its close, never answered, is sent again until the room lists the share no
// more; the room's next list changes send nothing then.
TEST_F(SharingScreenManagerTest, AStopWhileTheLinkIsDownEndsTheShareAndSendsItsCloseUntilItIsListedNoMore) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    // An unanswered request is given up after 100 ms, so the repeated close comes within the
    // test's waiting time.
    KivoGatewayManager::instance()->setRequestTimeout(100);
    // The request is taken but gets no answer, as with a dead link. Set before the disconnect so
    // that the first close already meets it.
    modules().hold(kClose);
    machine()->onRoomDisconnect(1, true);
    ASSERT_EQ(lastState(), "ShareInterrupt");
    machine()->sharingScreenAction()->trigger();
    ASSERT_TRUE(stopConfirmation());
    stopConfirmation()->button(1)->click();
    EXPECT_EQ(lastState(), "NotShared") << "no answer can come now: it ends at once";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* spinner = qobject_cast<KivoIndicator*>(top);
        EXPECT_FALSE(spinner != nullptr && spinner->isVisible() &&
                     spinner->text() == KivoWordings::m_pending_stop_screen_share)
            << "nothing stands waiting for that answer";
    }
    EXPECT_EQ(states.mid(states.indexOf("ShareInterrupt")),
              QStringList({"ShareInterrupt", "NotShared"}));
    EXPECT_EQ(stops, 1);
    ASSERT_TRUE(waitForCalls(kClose)) << "its close goes out at once";

    // Read at this moment and not taken to be 1: with the short limit, repeats may already have
    // gone out. The next wait asks for one call more than that.
    const size_t unheard = modules().calls(kClose).size();
    modules().script(kClose, reply(0));
    ASSERT_TRUE(waitForCalls(kClose, unheard + 1)) << "the close is sent again";
    // The repeats must go on naming the share that ended, although the machine itself is in
    // NotShared and has no share any more.
    for (const std::string& call : modules().calls(kClose))
        EXPECT_EQ(objectOf(call).value("ids").toArray(), QJsonArray({"s1"}));
    closeInTheRoom("s1");
    ASSERT_TRUE(settle());
    // Taken after the room has listed s1 as closed and everything sent has been answered. From
    // here on the number must stand still.
    const size_t settled = modules().calls(kClose).size();
    // Another member's share, created by 8: a list change that has nothing to do with the user,
    // used to show that s1's close is no longer pending.
    notify(kListNotify, listChange("s2", 1, 8, 8));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.queryShareModel("s2") != nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(modules().calls(kClose).size(), settled);
    EXPECT_EQ(lastState(), "NotShared");
}

// The services refuse the close of a share the room's drop ended (they
// dropped this member too): the room's next list still holding it sends it
// again.
TEST_F(SharingScreenManagerTest, ARefusedCloseOfAShareTheDropEndedIsSentAgainByTheNextList) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    modules().script(kClose, reply(2));
    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
    ASSERT_TRUE(waitForCalls(kClose));
    ASSERT_TRUE(settle());
    // Unlike the refused close of a share stopped by the user, which is asked four times in a row,
    // this one waits for the next list.
    EXPECT_EQ(modules().calls(kClose).size(), 1u) << "a refusal is not asked again at once";

    modules().script(kClose, reply(0));
    // The change only adds s2, and s1 was never listed as closed, so the room's list still holds
    // it. That is the sign that the close is still needed.
    notify(kListNotify, listChange("s2", 1, 8, 8));
    ASSERT_TRUE(waitForCalls(kClose, 2));
    EXPECT_EQ(objectOf(modules().calls(kClose).back()).value("ids").toArray(), QJsonArray({"s1"}));
}

// A region: chosen in the picker, started by the overlay's share button,
// its rectangle the capture's target and every valid change passed on.
TEST_F(SharingScreenManagerTest, ARegionShareCapturesItsRectangleAndRefusesAnInvalidOne) {
    LogCapture log;
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    machine()->onTryStartScreenSharing();
    // A region's choice carries no data; its rectangle comes from the overlay's own signal.
    emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
    EXPECT_EQ(lastState(), "SelectTarget") << "until the overlay's share button";
    EXPECT_EQ(shown<KivoScreenshotView>(), 1) << "the region overlay";
    emit views()->screenSharingRegionGeometryChanged(QRect(100, 50, 800, 600));
    // The action's parent also holds the stop action, so that one is left out by comparison and
    // the other is the overlay's start.
    QAction* start = nullptr;
    for (QAction* action : views()->parent()->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action != machine()->sharingScreenAction())
            start = action;
    ASSERT_TRUE(start);
    start->trigger();
    ASSERT_EQ(lastState(), "ReadyShare");
    EXPECT_EQ(machine()->sharingScreenAction()->data().toInt(), 2) << "a region being started";
    KivoScreenCaptureRect target{};
    // In ReadyShare, before the share runs, the capture already has the rectangle that the overlay
    // reported.
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&target));
    EXPECT_EQ(rectOf(target),
              QRect(100, 50, 800, 600));

    // Counted before the refused calls, so the comparison does not depend on how often the start
    // itself set the rectangle.
    const int before = kivo_screencapture_fake_call_count("kivo_screencapture_set_target_rect");
    // Zero width, negative height and a default rectangle: each is refused with a warning line,
    // three in all, and the last valid region stays in force.
    for (const QRect& invalid : {QRect(10, 10, 0, 100), QRect(10, 10, 100, -5), QRect()})
        machine()->setScreenSharingRegionGeometry(invalid);
    EXPECT_EQ(log.count(LogChannel::kWarn, "rect of region is invalid"), 3);
    machine()->setScreenSharingRegionGeometry(QRect(100, 50, 800, 600));
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_set_target_rect"), before)
        << "invalid and unchanged rectangles pass nothing on";
    // A valid change goes straight to the capture while the count-down is still running.
    machine()->setScreenSharingRegionGeometry(QRect(0, 0, 640, 480));
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&target));
    EXPECT_EQ(rectOf(target),
              QRect(0, 0, 640, 480));
}

// A window: its handle is the capture's target and its border sits just
// outside its frame; one that cannot be registered is only told of.
TEST_F(SharingScreenManagerTest, AWindowShareCapturesTheWindowWithItsBorder) {
    // The rectangle is left, top, right, bottom, so the window is 740 - 100 = 640 wide and 580 -
    // 100 = 480 high.
    const kivo_screencapture_fake_window shareMe{0x1000, "share-me", {100, 100, 740, 580}, false, false};
    kivo_screencapture_fake_script_desktop(1, &shareMe, 1);
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    machine()->onTryStartScreenSharing();
    chooseWindow(0x1000, "share-me");
    ASSERT_EQ(lastState(), "ReadyShare");
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(0x1000));
    ASSERT_TRUE(waitForCalls(kCreate));
    ASSERT_TRUE(settle());
    emit views()->countDownFinish();
    ASSERT_EQ(lastState(), "Sharing");
    // Four pixels outside the window on each side: 100 - 4 = 96 for both corners, 640 + 8 = 648
    // wide, 480 + 8 = 488 high.
    EXPECT_EQ(border(), QRect(96, 96, 648, 488));
    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_screen_sharing_interpreted}))
        << "the room's loss ended the share";

    machine()->onTryStartScreenSharing();
    // No window 0x2000 is on the scripted desktop, so registering it fails. At the start of a
    // share this gives only the tooltip; when a running share is switched to such a window, the
    // share ends.
    emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeWindow,
                                          QVariantMap{{"handle", 0x2000}, {"window_title", "gone"}});
    EXPECT_EQ(lastState(), "ReadyShare") << "the first start goes on";
    EXPECT_EQ(tooltips.take(), QStringList({"register window failure..."}));
    kivo_screencapture_fake_clear_script();
}

// A share the room's loss ended is told so at once; the services' close of
// it, heard later, tells no second end, and the next share's stop is told as
// always.
TEST_F(SharingScreenManagerTest, AShareTheRoomsLossEndedIsToldOnce) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen("s1"));
    modules().script(kClose, reply(0));
    // The drop is final, so the share ends and is told of in this call, before the room has said
    // anything about s1.
    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_screen_sharing_interpreted}));
    closeInTheRoom("s1");
    // Waits until the service has really dropped s1. Checking the tooltips earlier would prove
    // nothing about the room's late close.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.queryShareModel("s1") == nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(tooltips.take().isEmpty()) << "the close of the share the loss ended";

    // A second share shows that the silence was meant for s1 only: whatever held back its second
    // notice must not swallow the next share's.
    ASSERT_NO_FATAL_FAILURE(shareScreen("s2"));
    modules().script(kClose, reply(0));
    machine()->endUpScreenSharing();
    ASSERT_EQ(lastState(), "PendingStopShare");
    closeInTheRoom("s2");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_share_screen_ended_tips}));
}

// Only the user's own right taken away ends the share, capture included.
TEST_F(SharingScreenManagerTest, ARevokedShareRightEndsTheShareAndItsCapture) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    // Another member's lost right and the user's own right being given must both pass without
    // effect; the first argument is the member's id, the second whether sharing is allowed.
    emit rights.shareEnabledChanged("8", false, false);
    emit rights.shareEnabledChanged("7", true, true);
    EXPECT_EQ(lastState(), "Sharing");
    kivo_screencapture_fake_clear_call_log();
    emit rights.shareEnabledChanged("7", false, true);
    // At once, with no wait for the room: the room closes a share whose right is gone by itself,
    // so this machine neither asks for it nor waits for it.
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(kivo_screencapture_fake_call_count("kivo_screencapture_stop_capture"), 1);
    EXPECT_EQ(visibility, QList<bool>({false, true}));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty()) << "the room closes it";
}

// Revoked while the room is away, the share ends there: the reconnect that
// follows starts nothing again.
TEST_F(SharingScreenManagerTest, ARightRevokedWhileInterruptedEndsTheShareForGood) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    machine()->onRoomDisconnect(1, true);
    ASSERT_EQ(lastState(), "ShareInterrupt");
    emit rights.shareEnabledChanged("7", false, true);
    EXPECT_EQ(lastState(), "NotShared");
    // A reconnect resumes an interrupted share, so it would start the revoked one again if the
    // machine were still in ShareInterrupt.
    postToOwner(TInRoomEvent::kTemporaryReconnected, TInRoomEvent::kParamWaiting, QVariant());
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastState(), "NotShared");
    // Cut from the last Sharing on: had the reconnect resumed the share, the list would begin at
    // that newer entry and not match.
    EXPECT_EQ(states.mid(states.lastIndexOf("Sharing")),
              QStringList({"Sharing", "ShareInterrupt", "NotShared"}));
}

// Kicked out: the share ends here, no close request, and the room windows
// stay as the kick-out leaves them.
TEST_F(SharingScreenManagerTest, AKickOutEndsTheShareWithoutACloseOrARoomWindowRequest) {
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    // The owner deletes the machine after a kick-out, so it is watched through a pointer that
    // turns null. The noted states live in the fixture and can still be read.
    QPointer<KivoSharingScreenManager> gone = machine();
    world.postRoomEvent(owner.get(), TInRoomEvent::kKickedOut);
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(stops, 1);
    // No `true` follows, unlike the other ends: asking for the room's window back would bring it
    // up in a room the user has been put out of.
    EXPECT_EQ(visibility, QList<bool>({false}));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return gone.isNull(); })) << "the owner dropped it";
}

// Taking the machine down while it shares is no stop by the user: it goes to NotShared, sends no
// close and, unlike the kick-out, gives no stop signal.
TEST_F(SharingScreenManagerTest, UninitializeWhileSharingEndsHereWithoutAClose) {
    LogCapture log;
    enterRoom();
    EXPECT_EQ(log.count(LogChannel::kNotice, "KivoSharingScreenManager::initialize()] entry"), 1);
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    machine()->uninitialize();
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(log.count(LogChannel::kNotice, "uninitialize emit d->notSharedStateRequest();"), 1);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(modules().calls(kClose).empty());
    EXPECT_EQ(stops, 0);
}

// The same take-down from ReadyShare. The count-down's window must go with it, or it would stand
// there with no machine to answer its end.
TEST_F(SharingScreenManagerTest, UninitializeDuringTheCountDownEndsHere) {
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    ASSERT_NO_FATAL_FAILURE(chooseScreen());
    ASSERT_EQ(lastState(), "ReadyShare");
    machine()->uninitialize();
    EXPECT_EQ(lastState(), "NotShared");
    EXPECT_EQ(shown<sorvel::inroom::ui::TCountDownWindow>(), 0);
}

TEST_F(SharingScreenManagerTest, AShareEndedByAnotherEndsHereWithoutACloseAndSaysWho) {
    enterRoom();
    const TMemberModelSharedPointer bo = world.members->addMember("8", false, false);
    bo->setName("Bo");
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    LogCapture log;
    // Created by 7 but closed by 8: the operator's id is what tells this end from the user's own.
    notify(kListNotify, listChange("s1", 2, 7, 8));
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(log.count(LogChannel::kNotice,
                        "stop screen share beacuse self screen sharing endup by remote..."), 1);
    // PendingStopShare is passed through here too, but without a request, since the room has
    // already closed the share.
    EXPECT_EQ(states.mid(states.indexOf("Sharing")),
              QStringList({"Sharing", "PendingStopShare", "NotShared"}));
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_screen_sharing_endup_by_others}));
    EXPECT_EQ(stops, 1);

    // Another member's share: only the tooltip with their name.
    states.clear();
    // Created and closed by 8, so the user's machine has no part in it and its states must stay
    // empty.
    notify(kListNotify, listChange("b1", 1, 8, 8));
    notify(kListNotify, listChange("b1", 2, 8, 8));
    QStringList shown;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        // take() empties the recorder, so what each try finds is collected; the list can then be
        // compared in full, and a second tooltip would show.
        shown << tooltips.take();
        return !shown.isEmpty();
    }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown, QStringList({KivoWordings::m_screen_share_has_been_exited_p.arg("Bo")}));
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(modules().calls(kClose).empty());
}

// The user's own stop stays the user's however the room tells its close
// (from a fetched list it comes without an operator), and nothing of one
// share's end reaches the next: its stop closes it too, in the user's words.
TEST_F(SharingScreenManagerTest, AStopToldWithoutItsOperatorIsTheUsersOwnAndTheNextStopClosesToo) {
    enterRoom();
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(shareScreen("s1"));
    modules().script(kClose, reply(0));
    machine()->endUpScreenSharing();
    ASSERT_EQ(lastState(), "PendingStopShare");
    // Operator 0 stands for nobody. Since the user asked for this stop, the missing operator must
    // not make it an end by others.
    notify(kListNotify, listChange("s1", 2, 7, 0));
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_share_screen_ended_tips}));

    // A word of an end by others with no share on changes nothing.
    machine()->onSelfScreenSharingEndupByRemote();
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastState(), "NotShared");

    ASSERT_NO_FATAL_FAILURE(shareScreen("s2"));
    machine()->endUpScreenSharing();
    ASSERT_EQ(lastState(), "PendingStopShare");
    // The second request is s2's. The exact array in the next line also shows that s1 is not asked
    // for again.
    ASSERT_TRUE(waitForCalls(kClose, 2));
    EXPECT_EQ(objectOf(modules().calls(kClose).back()).value("ids").toArray(), QJsonArray({"s2"}));
    closeInTheRoom("s2");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_share_screen_ended_tips}));
    EXPECT_EQ(log.count(LogChannel::kNotice, "endup by remote"), 0);
    EXPECT_EQ(stops, 2);
}

// A screen plugged in, out or resized ends the share, and the user reads
// why once the room has closed it.
TEST_F(SharingScreenManagerTest, AScreenChangeStopsTheShareWithItsReason) {
    // `first` is 1280x1024 with 1000 of it available, `second` stands to its right from x = 1280,
    // and `resized` differs from `first` in its geometry alone.
    const ScreenDescription first{"one", QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1000), 1.0, true};
    const ScreenDescription second{"two", QRect(1280, 0, 800, 600), QRect(1280, 0, 800, 600), 1.0, false};
    ScreenDescription resized = first;
    resized.geometry.setSize(QSize(1024, 768));
    const struct {
        QList<ScreenDescription> screens;
        QString reason;
    } rows[] = {{{first, second}, KivoWordings::m_monitor_is_disconnected},
                {{resized}, KivoWordings::m_screen_resolution_changed}};
    // The raw pointer is kept to change the screens during the test; ScreenInfo owns the backend,
    // so it must not be used after the reset at the end.
    auto* backend = new TestScreenBackend({first});
    ScreenInfo::setBackend(std::unique_ptr<ScreenInfoBackend>(backend));
    enterRoom();
    modules().script(kClose, reply(0));
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason.toStdString());
        const std::string id = "s" + std::to_string(++round);
        ASSERT_NO_FATAL_FAILURE(shareScreen(id.c_str()));
        // The change alone starts the stop: nothing here asks the machine to end the share.
        backend->setScreens(row.screens);
        ASSERT_TRUE(reaches("PendingStopShare"));
        closeInTheRoom(id.c_str());
        ASSERT_TRUE(reaches("NotShared"));
        // Read after the room has closed the share: the machine keeps the reason during
        // PendingStopShare and tells it on the way out.
        EXPECT_EQ(tipDialogs, QStringList({row.reason}));
        tipDialogs.clear();
        // Back to one screen while nothing is shared, and delivered before the next round; coming
        // later, the change would end the next share.
        backend->setScreens({first});
        ASSERT_TRUE(kivo_testing::drainQueued());
    }
    // The share manager, and the machine with it, goes before the backend is taken out, so the
    // machine does not meet that last change of screens.
    owner.reset();
    kivo_testing::drainEvents();
    ScreenInfo::setBackend(nullptr);
}

// ---- Capture parameters and the shared window ----

struct Parameters {
    // Capture and encoder sizes are the same in each case checked, so one size stands for both;
    // sharedWith() verifies it.
    QSize size;
    int kbps;
    int captureFps;
    int encoderFps;
};

// What the engine and the capture were given for the share just started.
Parameters sharedWith(KivoSharingScreenManager* machine) {
    const KIVO::STRATA::KivoVideoConfig config = machine->getPlayParam();
    EXPECT_EQ(QSize(config.captureWidth, config.captureHeight),
              QSize(config.encodeWidth, config.encodeHeight));
    return {QSize(config.encodeWidth, config.encodeHeight), config.bitrate,
            kivo_screencapture_fake_fps(), config.fps};
}

// googletest finds this by argument lookup and prints the values in a failure instead of the bytes
// of the struct; it has to stay in the same namespace as Parameters.
void PrintTo(const Parameters& p, std::ostream* out) {
    *out << p.size.width() << "x" << p.size.height() << " " << p.kbps << " kbps, capture "
         << p.captureFps << " fps, encoder " << p.encoderFps << " fps";
}
// EXPECT_EQ needs it; all four values count, so a right size with a wrong rate still fails.
bool operator==(const Parameters& a, const Parameters& b) {
    return a.size == b.size && a.kbps == b.kbps && a.captureFps == b.captureFps &&
           a.encoderFps == b.encoderFps;
}

// A screen's pixels or a region's size through the table, then the room's
// size limit; the engine's rate also bound by the room's rate limit. The
// create request carries the size.
TEST_F(SharingScreenManagerTest, TheParametersFollowWhatIsSharedAndTheRoomsLimits) {
    // `big` is wide enough not to cut any size in these rows, which leaves the table's own result
    // visible; `small` cuts the larger ones.
    const QSize big(4096, 2160), small(480, 360);
    // Bit rate and frame rate follow the size after the room's limit: the retina screen of
    // 5120x3200 pixels becomes 3840x2160 at 3500 and 11, but 1920x1080 at 2000 and 13 in a 1080p
    // room. The table can also go up, as 1024x768 becomes 1280x720. The rate limit lowers only the
    // encoder's rate.
    const struct {
        const char* what;
        QSize screen;
        qreal ratio;
        QRect region;  // empty: the screen is shared
        QSize limit;
        int fpsLimit;
        Parameters expected;
    } rows[] = {
        {"retina screen", {2560, 1600}, 2.0, {}, big, 0, {{3840, 2160}, 3500, 11, 11}},
        {"region 1280x720", {1280, 720}, 1.0, {10, 10, 1280, 720}, big, 0, {{1280, 720}, 1500, 15, 15}},
        {"region 1024x768", {1280, 1024}, 1.0, {0, 0, 1024, 768}, big, 0, {{1280, 720}, 1500, 15, 15}},
        {"region 320x180", {1280, 720}, 1.0, {0, 0, 320, 180}, big, 0, {{320, 180}, 300, 15, 15}},
        {"retina screen, 1080p room", {2560, 1600}, 2.0, {}, {1920, 1080}, 0, {{1920, 1080}, 2000, 13, 13}},
        {"retina screen, default room", {2560, 1600}, 2.0, {}, small, 0, {{480, 360}, 500, 15, 15}},
        {"region 320x180, default room", {1280, 720}, 1.0, {0, 0, 320, 180}, small, 0, {{320, 180}, 300, 15, 15}},
        {"odd screen, even first", {321, 181}, 1.0, {}, big, 0, {{320, 180}, 300, 15, 15}},
        {"no room limit", {800, 600}, 1.0, {}, QSize(), 0, {{960, 540}, 1000, 17, 17}},
        {"room rate limit 10", {1280, 720}, 1.0, {}, big, 10, {{1280, 720}, 1500, 15, 10}},
    };
    DescribedScreens screens({screenOf({1280, 720}, 1.0)});
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Changed and delivered between two shares. A screen change during a share would end it,
        // as the screen change test shows.
        screens.backend->setScreens({screenOf(row.screen, row.ratio)});
        ASSERT_TRUE(kivo_testing::drainQueued());
        // Set before the start, since the parameters are worked out when the target is chosen.
        world.entrance->config.screenShareResolution = row.limit;
        world.entrance->config.maxScreenShareFps = row.fpsLimit;
        QSignalSpy changed(machine(), &KivoSharingScreenManager::playParamChanaged);
        if (row.region.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(chooseScreen());
        } else {
            machine()->onTryStartScreenSharing();
            emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
            emit views()->screenSharingRegionGeometryChanged(row.region);
            ASSERT_TRUE(regionStartAction(machine()));
            regionStartAction(machine())->trigger();
            EXPECT_TRUE(kivo_screencapture_fake_black_bar()) << "a region is letterboxed";
        }
        ASSERT_EQ(lastState(), "ReadyShare");
        EXPECT_EQ(sharedWith(machine()), row.expected);
        // One start, one notice: listeners must not be made to configure the engine twice.
        EXPECT_EQ(changed.count(), 1);
        // The fixture's counter goes on over the rows, so each round waits for its own create and
        // back() is that round's.
        ASSERT_TRUE(waitForCalls(kCreate, ++creates));
        // The metadata is JSON text inside the request's JSON, so it is parsed a second time.
        const QString metaData = objectOf(modules().calls(kCreate).back()).value("meta_data").toString();
        const QJsonObject sent = QJsonDocument::fromJson(metaData.toUtf8()).object();
        EXPECT_EQ(QSize(sent.value("width").toInt(), sent.value("height").toInt()), row.expected.size);
        // Ends the round at once from ReadyShare, with no list change needed.
        machine()->onRoomDisconnect(1, false);
        ASSERT_EQ(lastState(), "NotShared");
        ASSERT_TRUE(settle());
    }
}

// A screen the picker offered but the desktop no longer lists: the
// primary screen's size is asked for.
TEST_F(SharingScreenManagerTest, AScreenPastTheDesktopsListTakesThePrimaryScreensSize) {
    DescribedScreens screens({screenOf({1280, 720}, 1.0)});
    // Keeps the room's limit out of the way, so that the size can only come from the screen.
    world.entrance->config.screenShareResolution = QSize(4096, 2160);
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    machine()->onTryStartScreenSharing();
    // Index 1 while the desktop lists one screen, index 0. The start must go on with a usable size
    // and not with an empty one.
    emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeScreen,
                                          QVariantMap{{"screenName", 2}, {"screenIndex", 1}, {"id", 6}});
    ASSERT_EQ(lastState(), "ReadyShare");
    EXPECT_EQ(sharedWith(machine()), (Parameters{{1280, 720}, 1500, 15, 15}));
}

// A region resized while shared: the new size through the table, once per
// size, the room's rate limit kept (the server gives it only once).
TEST_F(SharingScreenManagerTest, AResizedRegionAdjustsTheParametersOnceAndKeepsTheRoomsRateLimit) {
    DescribedScreens screens({screenOf({2560, 1440}, 1.0)});
    world.entrance->config.screenShareResolution = QSize(4096, 2160);
    // Set once, before the room is entered, and never again: each adjustment below must still obey
    // it.
    world.entrance->config.maxScreenShareFps = 10;
    enterRoom();
    modules().script(kCreate, reply(0, R"({"id":"s1"})"));
    machine()->onTryStartScreenSharing();
    emit views()->thumbnailSelectFinished(RoomService::kScreenSharingTypeRegion, {});
    // Already in SelectTarget, earlier than for a screen or a window: the user has to see the
    // desktop to draw the region.
    EXPECT_EQ(visibility, QList<bool>({false})) << "the room's window leaves the region free";
    emit views()->screenSharingRegionGeometryChanged(QRect(0, 0, 640, 360));
    regionStartAction(machine())->trigger();
    ASSERT_EQ(lastState(), "ReadyShare");
    // The table's rate of 15 goes to the capture; the encoder gets the smaller of 15 and 10.
    EXPECT_EQ(sharedWith(machine()), (Parameters{{640, 360}, 600, 15, 10}));

    // Made after the start, so it counts the adjustments alone.
    QSignalSpy changed(machine(), &KivoSharingScreenManager::playParamChanaged);
    machine()->setScreenSharingRegionGeometry(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(sharedWith(machine()), (Parameters{{1920, 1080}, 2000, 13, 10}));
    KivoScreenCaptureRect target{};
    ASSERT_TRUE(kivo_screencapture_fake_target_rect(&target));
    EXPECT_EQ(rectOf(target), QRect(0, 0, 1920, 1080));
    // Only moved: same 1920x1080, so the engine is left alone.
    machine()->setScreenSharingRegionGeometry(QRect(100, 100, 1920, 1080));
    EXPECT_EQ(changed.count(), 1) << "the same size adjusts nothing";
    machine()->setScreenSharingRegionGeometry(QRect(0, 0, 800, 600));
    // 800x600 gives 960x540 with a table rate of 17; the encoder stays at 10, which shows that the
    // limit outlived two adjustments.
    EXPECT_EQ(sharedWith(machine()), (Parameters{{960, 540}, 1000, 17, 10}));
    EXPECT_EQ(changed.count(), 2);
}

// Adds a test clock and a scripted desktop of two windows. The capture library's reports are fired
// by hand through report(), and the border's timer moves only by advance(), so the timing tests
// need no real waiting.
class WindowTrackingTest : public SharingScreenManagerTest {
  protected:
    void SetUp() override {
        SharingScreenManagerTest::SetUp();
        // Set before a test enters the room, so that timers made from then on are the test's own.
        // The lambda holds `this`, and the timers belong to the parent they are given.
        sorvel::inroom::mgr::TMediaStepTimer::setFactory([this](QObject* parent) {
            auto* timer = new ClockTimer(parent);
            timers << timer;
            return timer;
        });
        kivo_screencapture_fake_script_desktop(1, windows, 2);
        // enterRoom() does not tell the capture service about the room, so it is told here for the
        // tests that depend on its reports.
        world.postRoomEvent(capture.get(), TInRoomEvent::kEnterRoomResult);
    }
    void TearDown() override {
        // Taken out first: the factory points to this fixture, and a timer made later, in another
        // test, would write into a dead object.
        sorvel::inroom::mgr::TMediaStepTimer::setFactory(nullptr);
        kivo_screencapture_fake_clear_script();
        SharingScreenManagerTest::TearDown();
    }
    // The window "share-me" shared, its border shown.
    void shareWindow() {
        enterRoom();
        ASSERT_TRUE(kivo_testing::waitUntil([] { return kivo_screencapture_fake_registered_count() >= 4; }));
        ASSERT_NO_FATAL_FAILURE(shareTarget([this] {
            machine()->onTryStartScreenSharing();
            chooseWindow(0x1000, "share-me");
        }));
        ASSERT_TRUE(views()->windowBorderViewVisible());
        // Forgets a timer found before, so that the check at the end cannot pass on an old one.
        borderTimer = nullptr;
        // The border's timer is known by its interval of 300 ms. The loop does not stop at a
        // match, so the newest such timer wins; entries whose timer has been deleted are null and
        // passed over.
        for (ClockTimer* timer : timers)
            if (timer != nullptr && timer->interval == 300)
                borderTimer = timer;
        ASSERT_TRUE(borderTimer);
    }
    // A status of `window` from the capture library, delivered here.
    void report(int status, KivoWindowHandle window, QRect rect = QRect(100, 100, 640, 480)) {
        kivo_screencapture_fake_fire_window_status(
            status, window, {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
        // The report reaches the machine through the event queue, so callers can check the effect
        // as soon as this returns.
        ASSERT_TRUE(kivo_testing::drainQueued());
    }
    // The share ended by `cause` and closed in the room: the reasons the
    // user read.
    QStringList reasonsOfEndBy(const std::function<void()>& cause) {
        // Scripted before the cause, which may send the close within its own call. The helper
        // closes "s1", so it serves only a share with that id, and it uses EXPECT because a
        // function that returns a value cannot use ASSERT.
        modules().script(kClose, reply(0));
        cause();
        EXPECT_TRUE(reaches("PendingStopShare"));
        closeInTheRoom("s1");
        EXPECT_TRUE(reaches("NotShared"));
        return tipDialogs;
    }
    // Corners again, not sizes: the first window is 640x480 at (100, 100), the second 1280x720 at
    // the origin. The handle 0x2000 used by the tests is missing here on purpose: it is the
    // unknown window.
    const kivo_screencapture_fake_window windows[2] = {
        {0x1000, "share-me", {100, 100, 740, 580}, false, false},
        {0x3000, "slides", {0, 0, 1280, 720}, false, false}};
    // Guarded pointers, because the timers are deleted by their parents while the list stays until
    // the fixture goes.
    QList<QPointer<ClockTimer>> timers;
    ClockTimer* borderTimer = nullptr;
};

// Moves reported every 100 ms keep the border hidden; it comes back 300 ms
// after the last, around the window's new place, and its timer stops.
TEST_F(WindowTrackingTest, TheBorderHidesWhileTheWindowMovesAndReturnsAfterTheLastMove) {
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    // Each report restarts the 300 ms, so 100 ms later the timer is far from its tick. The last
    // move, the fifth, puts the window at x = 100 + 50 = 150.
    for (int i = 1; i <= 5; ++i) {
        report(8, 0x1000, QRect(100 + 10 * i, 100, 640, 480));
        EXPECT_FALSE(views()->windowBorderViewVisible()) << "move " << i;
        borderTimer->advance(100);
        EXPECT_FALSE(views()->windowBorderViewVisible()) << "100 ms after move " << i;
    }
    // 100 ms have passed since the fifth move, so this makes 299, one short, and the next step
    // makes 300.
    borderTimer->advance(199);
    EXPECT_FALSE(views()->windowBorderViewVisible());
    borderTimer->advance(1);
    EXPECT_TRUE(views()->windowBorderViewVisible()) << "300 ms after the last move";
    // 150 - 4 = 146, from the last reported place and not from the one the share began with.
    EXPECT_EQ(border(), QRect(146, 96, 648, 488)) << "the frame and 4 px around it";
    EXPECT_FALSE(borderTimer->isActive());

    // A move, then a size change: hidden until the window is shown again.
    report(8, 0x1000, QRect(150, 100, 640, 480));
    report(2, 0x1000, QRect(150, 100, 1280, 720));
    // Three intervals pass and the border stays away: after a size change, time alone does not
    // bring it back, only the report two lines on does.
    borderTimer->advance(900);
    EXPECT_FALSE(views()->windowBorderViewVisible());
    EXPECT_EQ(sharedWith(machine()).size, QSize(1280, 720)) << "the new size through the table";
    report(6, 0x1000, QRect(150, 100, 1280, 720));
    EXPECT_TRUE(views()->windowBorderViewVisible());
    EXPECT_FALSE(borderTimer->isActive()) << "stopped once the border shows";

    // The share's end stops a moving window's timer.
    report(8, 0x1000, QRect(160, 100, 1280, 720));
    ASSERT_TRUE(borderTimer->isActive());
    // The timer is running here, so without a stop at the share's end it would tick later and show
    // a border around a window no longer shared.
    machine()->onRoomDisconnect(1, false);
    ASSERT_EQ(lastState(), "NotShared");
    EXPECT_FALSE(borderTimer->isActive());
}

// A move reported while the stop waits for the room, and after the share,
// is no longer followed: no border comes back.
TEST_F(WindowTrackingTest, AWindowMovedWhileTheStopIsPendingLeavesNoBorderAfterTheShare) {
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    report(8, 0x1000, QRect(110, 100, 640, 480));
    ASSERT_TRUE(borderTimer->isActive());
    modules().script(kClose, reply(0));
    // Asked for while the window is moving, the awkward moment: the border is hidden and its timer
    // still has to run out.
    machine()->endUpScreenSharing();
    ASSERT_EQ(lastState(), "PendingStopShare");
    EXPECT_FALSE(borderTimer->isActive()) << "the stop ends the moving window's wait";
    // The move comes while the room's close is awaited. If it restarted the timer, a border would
    // appear during or after the end.
    report(8, 0x1000, QRect(120, 100, 640, 480));
    EXPECT_FALSE(borderTimer->isActive());
    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    report(8, 0x1000, QRect(130, 100, 640, 480));
    EXPECT_FALSE(borderTimer->isActive());
    // A full interval passes on the stopped timer, so a border still to come would be there now.
    borderTimer->advance(300);
    EXPECT_EQ(border(), QRect());
    EXPECT_EQ(shown<KivoScreenshotBorderView>(), 0);
}

// The shared window's watch ends with its share: what the library still
// reports of it once the user stopped (minimized, hidden, gone, another
// window of its program, a capture error) shows nothing, changes the end's
// words in nothing and reaches no later share.
TEST_F(WindowTrackingTest, TheWindowsWatchEndsWithItsShare) {
    // All visible tip dialogs, not only the first, so the empty list means that no notice of any
    // kind is open.
    const auto notices = [] {
        QStringList shown;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<KivoTipDialog*>(widget))
                if (dialog->isVisible())
                    shown << dialog->text();
        return shown;
    };
    // Each kind of report that has an effect while a window is shared, in one go. The ASSERTs
    // inside leave only the lambda, which is why its calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto reportAll = [this] {
        for (int status : {3, 7, 1})
            report(status, 0x1000);
        kivo_screencapture_fake_fire_process_window(0, "/usr/bin/present", "slides", 0x3000);
        kivo_screencapture_fake_fire_error(5);
        ASSERT_TRUE(kivo_testing::drainQueued());
    };
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    modules().script(kClose, reply(0));
    machine()->endUpScreenSharing();
    ASSERT_EQ(lastState(), "PendingStopShare");
    ASSERT_NO_FATAL_FAILURE(reportAll());
    EXPECT_EQ(notices(), QStringList());
    closeInTheRoom("s1");
    ASSERT_TRUE(reaches("NotShared"));
    // Several of these reports would give a reason for the end if they came during the share. The
    // user's own stop came first, so none may be added to it.
    EXPECT_EQ(tipDialogs, QStringList()) << "no reason of a window's end";
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_share_screen_ended_tips}));

    states.clear();
    // The same reports once more, now with no share: neither a state nor a dialog may come of
    // them.
    ASSERT_NO_FATAL_FAILURE(reportAll());
    kivo_testing::drainEvents();
    EXPECT_EQ(notices(), QStringList());
    EXPECT_EQ(states, QStringList());
    EXPECT_EQ(tipDialogs, QStringList());

    // The next share, of the screen, ends as the user stops it.
    ASSERT_NO_FATAL_FAILURE(shareScreen("s2"));
    machine()->endUpScreenSharing();
    closeInTheRoom("s2");
    ASSERT_TRUE(reaches("NotShared"));
    EXPECT_EQ(tipDialogs, QStringList());
    EXPECT_EQ(tooltips.take(), QStringList({KivoWordings::m_share_screen_ended_tips}));
}

// Reports of other windows, unknown statuses and errors outside the
// library's change nothing; error 3 is lived through, error 5 ends the share
// and says why.
TEST_F(WindowTrackingTest, OnlyTheSharedWindowsKnownReportsCountAndError5EndsTheShare) {
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    LogCapture log;
    // The report below gives 0x2000 a size of 1920x1080; if it were taken for the shared window,
    // the encoder's width would change from this one.
    const KIVO::STRATA::KivoVideoConfig before = machine()->getPlayParam();
    report(1, 0x2000);
    report(8, 0x2000, QRect(0, 0, 1920, 1080));
    // Statuses 11 and 12 come for the shared window itself, so here it is the unknown status and
    // not the handle that must make them harmless.
    report(11, 0x1000);
    report(12, 0x1000);
    for (int error : {0, 3, 6, -1})
        kivo_screencapture_fake_fire_error(error);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(lastState(), "Sharing");
    EXPECT_TRUE(views()->windowBorderViewVisible());
    EXPECT_FALSE(borderTimer->isActive());
    EXPECT_EQ(machine()->getPlayParam().encodeWidth, before.encodeWidth);
    // The error codes fired above must not even be logged as a failed window capture.
    EXPECT_EQ(log.count(LogChannel::kError, "screenCaptureWindow error"), 0);

    // Same handle and same share as before, so the end can only come from error 5.
    EXPECT_EQ(reasonsOfEndBy([] { kivo_screencapture_fake_fire_error(5); }),
              QStringList({KivoWordings::m_screen_resolution_changed}));
}

// A presentation's slide window takes the editor's place (told twice, it is
// noted once and the second is an error line); closed, the share goes back to
// the editor; the editor closed too, the share ends and says so.
TEST_F(WindowTrackingTest, ASlideWindowIsFollowedAndClosedReturnsToTheEditorWhoseCloseEnds) {
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    LogCapture log;
    for (int i = 0; i < 2; ++i)
        kivo_screencapture_fake_fire_process_window(0, "/usr/bin/present", "slides", 0x3000);
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The followed window told again is no new window: an error line, nothing more.
    EXPECT_EQ(log.count(LogChannel::kError, "register window error!!!"), 1);
    // The test of which window is followed: a move hides the border of the followed window only,
    // so the editor's move must leave it and the slide window's must take it away.
    report(8, 0x1000, QRect(0, 0, 800, 600));
    EXPECT_TRUE(views()->windowBorderViewVisible()) << "the editor is no longer followed";
    report(8, 0x3000, QRect(10, 10, 1280, 720));
    EXPECT_FALSE(views()->windowBorderViewVisible()) << "the slide window is";

    // The close of a followed slide window falls back to the window the share began with; the same
    // loss without one to return to ends the share, as the last step shows.
    report(1, 0x3000);
    EXPECT_EQ(lastState(), "Sharing") << "back to the editor";
    // The border was hidden by the slide window's move, and the editor's own report brings it back
    // around the editor.
    report(6, 0x1000, QRect(100, 100, 640, 480));
    EXPECT_TRUE(views()->windowBorderViewVisible());
    EXPECT_EQ(border(), QRect(96, 96, 648, 488));

    EXPECT_EQ(reasonsOfEndBy([this] { report(7, 0x1000); }),
              QStringList({KivoWordings::m_your_share_window_is_close}));
}

// Minimized: the border hides and a notice tells it on the window's screen;
// restored: the notice goes and the border returns around the new frame.
TEST_F(WindowTrackingTest, AMinimizedWindowIsToldOfUntilRestored) {
    ASSERT_NO_FATAL_FAILURE(shareWindow());
    // The text of the first visible tip dialog, or an empty string when none is open, so the same
    // check serves for the notice being there and being gone.
    const auto notice = [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<KivoTipDialog*>(widget))
                if (dialog->isVisible())
                    return dialog->text();
        return QString();
    };
    report(3, 0x1000);
    EXPECT_FALSE(views()->windowBorderViewVisible());
    EXPECT_EQ(notice(), KivoWordings::m_share_window_is_minimized);
    // Restored at another place and size in one report: the border must use this frame (200 - 4 =
    // 196, 150 - 4 = 146, each side 8 longer) and the parameters must be worked out again.
    report(4, 0x1000, QRect(200, 150, 1280, 720));
    kivo_testing::drainEvents();
    EXPECT_EQ(notice(), QString());
    EXPECT_TRUE(views()->windowBorderViewVisible());
    EXPECT_EQ(border(), QRect(196, 146, 1288, 728));
    EXPECT_EQ(sharedWith(machine()).size, QSize(1280, 720)) << "restored at another size";
    // Minimized a second time, to show that the notice can come again and that a different report
    // than the restoring one also closes it.
    report(3, 0x1000);
    report(10, 0x1000);
    kivo_testing::drainEvents();
    EXPECT_EQ(notice(), QString()) << "no longer covered closes it too";
    EXPECT_EQ(lastState(), "Sharing");

    // Another capture error ends the share without a reason of its own.
    EXPECT_EQ(reasonsOfEndBy([] { kivo_screencapture_fake_fire_error(1); }), QStringList());
}

// A running screen share switched to a window: the window is captured with
// the parameters of its size in pixels and its border; a window that cannot
// be registered ends the share.
TEST_F(WindowTrackingTest, ASwitchToAWindowCapturesItAndAnUnregisteredOneEndsTheShare) {
    DescribedScreens screens({screenOf({1280, 720}, 2.0)});
    world.entrance->config.screenShareResolution = QSize(4096, 2160);
    enterRoom();
    ASSERT_NO_FATAL_FAILURE(shareScreen());
    EXPECT_EQ(sharedWith(machine()).size, QSize(2880, 1800)) << "2560x1440 pixels by the table";
    // The picker's answer comes while a share runs and no start was asked for. It changes the
    // target within the same share: the state stays Sharing.
    chooseWindow(0x1000, "share-me");
    EXPECT_EQ(lastState(), "Sharing");
    EXPECT_EQ(kivo_screencapture_fake_target(), KivoWindowHandle(0x1000));
    EXPECT_EQ(sharedWith(machine()), (Parameters{{1920, 1080}, 2000, 13, 13}))
        << "640x480 points, 1280x960 pixels, by the table";
    EXPECT_TRUE(kivo_screencapture_fake_black_bar());
    EXPECT_EQ(border(), QRect(96, 96, 648, 488));
    // Exactly one border: the window's has replaced the screen's.
    EXPECT_EQ(shown<KivoScreenshotBorderView>(), 1) << "the screen's border is gone";
    EXPECT_EQ(machine()->sharingScreenAction()->data().toInt(), 0);

    modules().script(kClose, reply(0));
    // Not on the scripted desktop. The old target has already been given up for it, so the share
    // is stopped and not carried on.
    chooseWindow(0x2000, "gone");
    ASSERT_TRUE(reaches("PendingStopShare"));
    // Only the first tooltip is compared, since the end of the share may add others; value(0)
    // gives an empty string if there is none, so the check fails cleanly.
    EXPECT_EQ(tooltips.take().value(0), "register window failure...");
}

// ---- The privacy prompt ----

class SharingPrivacyTest : public SharingScreenManagerTest {
  protected:
    // The flag is the kind of permission missing: true for the screen's prompt, false for the
    // window's.
    void request(bool screen) { emit views()->sharingPrivacyRequest(screen); }
    // The test's platform has no settings page to open, and the try leaves a Qt message naming the
    // kind. Counting these messages shows which page the button asked for, and how often.
    int opened(const char* kind) const {
        return qt.count(QStringLiteral("no privacy settings page for %1").arg(kind));
    }
    // Catches Qt's messages from the fixture's making on, so opened() counts over the whole test
    // and not since the last press.
    kivo_testing::CapturedQtMessages qt;
    LogCapture log;
};

TEST_F(SharingPrivacyTest, OnePromptPerKindUntilItGoesAndTheSettingsButtonOpensItsPane) {
    enterRoom();
    request(true);
    request(true);
    ASSERT_TRUE(dialog.get());
    EXPECT_EQ(log.count(LogChannel::kNotice, "dialog_screensharing_privacy has show"), 1)
        << "the second is only logged";
    EXPECT_EQ(dialog.message(), KivoWordings::m_screen_sharing_privacy_title);
    EXPECT_EQ(dialog.buttonTexts(),
              QStringList({KivoWordings::m_cancel, KivoWordings::m_device_privacy_setting_button}));
    EXPECT_EQ(dialog.buttonWeights(), QList<int>({0, 1})) << "the settings button stands out";
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    // Lets the answered prompt finish, so that the next request is not taken for a second one
    // while the first is open.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(opened("screen capture"), 0);

    request(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    ASSERT_TRUE(dialog.press(KivoWordings::m_device_privacy_setting_button));
    EXPECT_EQ(opened("screen capture"), 1);

    // The other kind has its own prompt: its title and its settings page differ, and the screen
    // prompt's answers have no say in it.
    request(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    EXPECT_EQ(dialog.message(), KivoWordings::m_window_sharing_privacy_title);
    ASSERT_TRUE(dialog.press(KivoWordings::m_device_privacy_setting_button));
    EXPECT_EQ(opened("accessibility"), 1);

    // Answered, the prompt comes again at once, before its window is gone.
    request(false);
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The line would mean that the request was dropped because the old prompt still counted as
    // shown. None may be written, although the old window may not be gone yet.
    EXPECT_EQ(log.count(LogChannel::kNotice, "dialog_windowsharing_privacy has show"), 0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    EXPECT_EQ(dialog.message(), KivoWordings::m_window_sharing_privacy_title);
}

TEST_F(SharingPrivacyTest, APromptClosedWithoutAChoiceShowsAgain) {
    enterRoom();
    request(true);
    ASSERT_TRUE(dialog.get());
    // Closed as by the window's own close, so no button's answer arrives. The note that a prompt
    // is shown has to be cleared by the closing itself, or the kind would never be asked about
    // again.
    dialog.get()->close();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() == nullptr; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    request(true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    EXPECT_EQ(dialog.message(), KivoWordings::m_screen_sharing_privacy_title);
}

TEST_F(SharingPrivacyTest, NothingShowsWhileTheSettingsWindowIsOpen) {
    enterRoom();
    // Read through the neighbours' isSettingsViewVisible(), so a change takes effect on the next
    // request.
    neighbours.settingsVisible = true;
    request(true);
    // A prompt could come later through the queue; only after draining it does its absence mean
    // anything.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(dialog.get());
    neighbours.settingsVisible = false;
    // The request turned away must not have marked the prompt as shown, or this one would be
    // dropped.
    request(true);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
}

}  // namespace
