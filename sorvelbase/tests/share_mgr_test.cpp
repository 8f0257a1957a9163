// The share manager over recording content managers, the share-service and
// room doubles, the real dialog manager (answered as the user would) and the
// real tooltip manager: who gets the current share, the large room's mixed
// stream, the switch between video and share mode, the end of a share and
// the tooltips of other members' shares.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_share_screen_ui_mgr.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "support/auxiliary_camera_double.h"
#include "support/courseware_doubles.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/mix_stream_double.h"
#include "support/recording_doubles.h"
#include "support/service_doubles.h"
#include "support/share_media_double.h"
#include "support/shown_dialog.h"
#include "support/stream_service_stub.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

namespace {

using sorvel::inroom::mgr::TShareMgr;
using sorvel_test::InRoomFixture;

// Every content manager's calls, in the order they came.
QStringList& contentCalls() {
    // One list serves all the doubles, so the order of calls across different managers can be
    // checked. It outlives a single test, which is why SetUp clears it.
    static QStringList calls;
    return calls;
}

// A null share gets a readable mark, so a call that wrongly carries one shows up in the comparison
// as "media.update:<null>", say, instead of crashing the double.
QString shareId(const TShareModelSharedPointer& share) {
    return share ? share->getID() : QStringLiteral("<null>");
}

// A content manager's share calls, recorded as "<name>.<call>:<share ID>";
// the base double answers everything else.
template <typename Base>
class ContentDouble : public Base {
  public:
    // The name becomes the prefix of the recorded calls and is what tells the doubles apart in the
    // shared list.
    explicit ContentDouble(const QString& name) : m_name(name) {}
    bool update(TShareModelSharedPointer share) override { return record("update", share); }
    bool closeSharingModel(TShareModelSharedPointer share) override {
        return record("close", share);
    }

  protected:
    // With the name "media", the call "update" and a share "s1", the entry reads
    // "media.update:s1". The result is the true that note() gives, so the manager under test sees
    // its call succeed.
    bool record(const QString& call, const TShareModelSharedPointer& share) {
        return note(call + ":" + shareId(share));
    }
    // Returning true lets an override that has to answer with success pass this result straight
    // on, as shareUniqueWhiteboard() does.
    bool note(const QString& call) {
        contentCalls() << m_name + "." + call;
        return true;
    }

  private:
    QString m_name;
};

// Besides update and close it records the watermark text and the request for a large class's one
// whiteboard.
class CoursewareDouble : public ContentDouble<sorvel_test::FakeShareCoursewareMgr> {
  public:
    CoursewareDouble() : ContentDouble("courseware") {}
    void setWatermark(const QString& text) override { note("watermark:" + text); }
    bool shareUniqueWhiteboard() override { return note("unique"); }
};

class MediaDouble : public ContentDouble<sorvel_test::FakeShareMediaMgr> {
  public:
    MediaDouble() : ContentDouble("media") {}
    // Recorded so that the tests can see local media being paused before a screen or camera share
    // is handed over.
    void pauseLocalMedia() override { note("pause"); }
    void setWatermark(const QString& text) override { note("watermark:" + text); }
};

// One object under both screen interfaces, as the catalogue makes it.
class ScreenUIDouble : public sorvel_test::FakeShareScreenMgr, public ITShareScreenUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareScreenUIMgr)
  public:
    // The view calls are inert and unrecorded. They exist because the UI interface demands them.
    void show(int) override {}
    void updateScene(QGraphicsScene*) override {}
    void updateViewGeometry(QRectF) override {}
    void hide() override {}
    void setScaleFactor(qreal) override {}
    qreal scaleFactor() const override { return 1.0; }
};

// The recording template sits on top of ScreenUIDouble and not below it, because moc can't handle
// a class template: Q_OBJECT and Q_INTERFACES have to stand in a plain class.
class ScreenDouble : public ContentDouble<ScreenUIDouble> {
  public:
    ScreenDouble() : ContentDouble("screen") {}
    void setWatermark(const QString& text) override { note("watermark:" + text); }
};

// Records update and close alone, under the short name "aux" that the expected lists use.
class CameraDouble : public ContentDouble<sorvel_test::FakeAuxiliaryCameraMgr> {
  public:
    CameraDouble() : ContentDouble("aux") {}
};

// The share service's signals this manager listens to, beside the double's.
class ShareServiceDouble : public sorvel_test::FakeShareService {
    Q_OBJECT
  signals:
    // The operator is the user who started or ended the share, and need not be its creator. The
    // start-up read passes 0 here.
    void listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
    void initFinished(bool success);
};

// Stream IDs named after their kind and user.
class StreamDouble : public sorvel_test::StreamServiceStub {
    Q_OBJECT
  public:
    // Together with the method below this gives IDs such as "main-7", "media-7" and "aux-7", which
    // the expected mix lists spell out.
    QString getMainStreamID(const QString& userId) override { return "main-" + userId; }
    QString getAuxStreamID(const QString& userId, AuxStreamType type) override {
        return (type == kAuxStreamMedia ? "media-" : "aux-") + userId;
    }
};

using StatusUpdates = QVector<QPair<int, int>>;  // status type, value

// User IDs are decimal digits because the notices carry the operator as a number, obtained with
// toULongLong().
const QString kSelf = QStringLiteral("7");
const QString kOther = QStringLiteral("8");

// The creator's name is derived from the ID, so a share of "8" is told as "name of 8". The title
// is "Lesson" for every kind, which shows where a tooltip uses a fixed word instead of the title.
TShareModelSharedPointer makeShare(int kind, const QString& creator, const QString& id = "s1") {
    TShareModelSharedPointer share(new TShareModel);
    share->setID(id);
    share->setTitle("Lesson");
    share->setContentType(static_cast<ShareContentType>(kind));
    share->setCreatorID(creator);
    share->setCreatorName("name of " + creator);
    return share;
}

class ShareMgrTest : public ::testing::Test {
  protected:
    // The manager is built last, when the share and stream services, the content managers and the
    // dialog window are in place. The mixed-stream service is left out, so a test without
    // enterLargeRoom() runs without it.
    void SetUp() override {
        // The tests compare tooltips with English text, so nothing below makes sense without the
        // wordings.
        ASSERT_TRUE(english.loaded());
        contentCalls().clear();
        world.setRoom(1, "r1");
        self = world.members->addMember(kSelf, false, false, true);
        // The local member starts with the right to share. The questions about video mode depend
        // on it, and some tests take it away while a question is open.
        self->setShareEnabled(true);
        world.members->addMember(kOther, false, false);
        world.addService("Sorvel.ITShareService", &shares);
        world.addService("Sorvel.ITStreamService", &streams);
        world.finishServices();
        auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        meeting->addInterface("Sorvel.ITShareCoursewareMgr", &courseware);
        meeting->addInterface("Sorvel.ITShareMediaMgr", &media);
        // The same object is registered under two names. A test can remove the UI name alone and
        // still see shares reach the screen manager through the other one.
        meeting->addInterface("Sorvel.ITShareScreenMgr", &screen);
        meeting->addInterface("Sorvel.ITShareScreenUIMgr", &screen);
        meeting->addInterface("Sorvel.ITAuxiliaryCameraMgr", &camera);
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        window.resize(800, 600);
        window.show();
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
        manager = std::make_unique<TShareMgr>();
    }

    // Adds the service after the manager was built, so the manager has to look it up later than in
    // its constructor. Tests call this before enterRoom().
    void enterLargeRoom() {
        world.setRoom(5, "large");
        world.addService("Sorvel.ITMixStreamService", &mix);
    }
    // A code other than 0 stands for a failed entry. The manager has handled the event by the time
    // this returns, so the calls can be read straight away.
    void enterRoom(int code = 0) { InRoomFixture::postRoomEvent(manager.get(), 4002, code); }
    // Empties the shared list while reading it, so an expectation covers just the calls since the
    // previous take. A test that skips a take sees the watermark calls of the entry too.
    QStringList takeContentCalls() {
        QStringList calls;
        calls.swap(contentCalls());
        return calls;
    }
    // The tooltips shown once every notice queued so far is handled and the
    // manager's own queued step after it has run.
    QStringList told() {
        EXPECT_TRUE(kivo_testing::drainQueued());
        EXPECT_TRUE(kivo_testing::drainQueued());
        return tooltips.take();
    }
    // Queues the notice as the services' thread hands it on.
    void queueListNotice(const TShareModelSharedPointer& share, bool isAdded) {
        // The lambda holds its own reference to the share, which keeps it alive until the event
        // loop runs. Two notices queued in a row are both waiting before the first is handled, and
        // that is the situation the stall test needs.
        QMetaObject::invokeMethod(
            &shares,
            [this, share, isAdded] {
                emit shares.listItemUpdated(share, isAdded, kOther.toULongLong());
            },
            Qt::QueuedConnection);
    }
    // Empties the list like takeContentCalls(), so a second read without a new mode change gives
    // an empty result.
    StatusUpdates takeStatusUpdates() {
        StatusUpdates updates;
        updates.swap(world.roomStatus->statusUpdates);
        return updates;
    }
    // Top-level confirmation dialogs on screen.
    static int visibleDialogs() {
        // Hidden dialogs are left out, so one that was closed but not yet destroyed doesn't count.
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<TMessageDialog*>(widget) != nullptr && widget->isVisible();
        return count;
    }
    // Waits until a dialog is on screen (the dialog manager shows the next one
    // after the last one's destruction).
    TMessageDialog* waitForDialog() {
        // The result of the wait is ignored: if no dialog comes in time, the caller gets null and
        // has to check for it.
        kivo_testing::waitUntil([this] { return dialog.get() != nullptr; });
        return dialog.get();
    }

    sorvel_test::EnglishWordings english;
    InRoomFixture world;
    TMemberModelSharedPointer self;
    ShareServiceDouble shares;
    StreamDouble streams;
    sorvel_test::FakeMixStreamService mix;
    CoursewareDouble courseware;
    MediaDouble media;
    ScreenDouble screen;
    CameraDouble camera;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    // Bound to the dialog manager above, so it has to be declared after it.
    sorvel_test::ShownDialog dialog{dialogs};
    sorvel_test::TooltipRecorder tooltips;
    QWidget window;
    // Declared last and therefore destroyed first, while the services, content managers and dialog
    // manager it works with still exist.
    std::unique_ptr<TShareMgr> manager;
};

// Both modes go out under the same status type, 3: the value 1 asks for video mode and 2 for share
// mode. One pair in the list also means that the request was sent exactly once.
const StatusUpdates kVideoMode = {{3, 1}};
const StatusUpdates kShareMode = {{3, 2}};

struct KindCase {
    int kind;
    QStringList calls;    // for share "s1"
    // Empty for a kind that no content manager takes; the test then expects no call at all.
    QString closeCall;    // closeSharingModel with it current
    QStringList ownMix;   // the local user's share in a large room
};

// An entry is the stream ID followed by the two numbers the mix double recorded. In this list and
// in the two written out below, the stream that ends in 1 comes last and those before it end in 3.
// This one serves the kinds whose own share leaves the main stream in that place.
const QStringList kMainIntoTheMix = {"media-7 4 3", "aux-7 5 3", "main-7 1 1"};

class ShareMgrKindTest : public ShareMgrTest, public ::testing::WithParamInterface<KindCase> {};

// One share ID is used throughout, so c.calls fits another member's share, the own share and the
// return to share mode alike. For kind 4 that is "media.pause" and then "screen.update:s1", three
// times over.
TEST_P(ShareMgrKindTest, TheCurrentShareReachesTheManagerOfItsKindAndOwnSharesTheMix) {
    const KindCase& c = GetParam();
    enterLargeRoom();
    enterRoom();
    // Drops the watermark calls made on entering, which would otherwise stand before the share's
    // calls.
    takeContentCalls();
    shares.setCurrent(makeShare(c.kind, kOther));
    EXPECT_EQ(takeContentCalls(), c.calls);
    EXPECT_TRUE(mix.calls.isEmpty()) << "another member's share changes nothing in the mix";

    // The share is still current in the service after this call, so the manager passes the close
    // on to the content manager of its kind.
    manager->closeSharingModel();
    EXPECT_EQ(takeContentCalls(), c.closeCall.isEmpty() ? QStringList() : QStringList{c.closeCall});

    // The creator is the one thing that differs from the first share, so the mix calls that now
    // appear come from the share being the user's own.
    shares.setCurrent(makeShare(c.kind, kSelf));
    EXPECT_EQ(takeContentCalls(), c.calls);
    EXPECT_EQ(mix.calls, c.ownMix);

    // Share mode after a stretch of video mode: handed over and mixed again.
    mix.calls.clear();
    // The current share hasn't changed, so the mode alone brings about the second round of calls.
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(takeContentCalls(), c.calls);
    EXPECT_EQ(mix.calls, c.ownMix);
}

// Kinds 0 and 6 have no content manager, yet an own share of theirs still sets the mix. Kinds 1
// and 2 both go to the courseware manager. Kinds 4 and 5 pause local media before the share is
// handed over, while kind 3, itself played by the media manager, doesn't.
INSTANTIATE_TEST_SUITE_P(
    Kinds,
    ShareMgrKindTest,
    ::testing::Values(
        KindCase{0, {}, {}, kMainIntoTheMix},
        KindCase{1, {"courseware.update:s1"}, "courseware.close:s1", kMainIntoTheMix},
        KindCase{2, {"courseware.update:s1"}, "courseware.close:s1", kMainIntoTheMix},
        KindCase{3, {"media.update:s1"}, "media.close:s1", {"aux-7 5 3", "media-7 4 1"}},
        KindCase{4, {"media.pause", "screen.update:s1"}, "screen.close:s1",
                 {"media-7 4 3", "aux-7 5 1"}},
        KindCase{5, {"media.pause", "aux.update:s1"}, "aux.close:s1", kMainIntoTheMix},
        KindCase{6, {}, {}, kMainIntoTheMix}));

// The share's creator ID is empty, the same as the ID one might read for an absent member.
// Comparing the two without looking for the member first would take the share for the user's own
// and change the mix.
TEST_F(ShareMgrTest, WithoutALocalMemberNoShareIsTheUsersOwn) {
    enterLargeRoom();
    enterRoom();
    world.members->member.reset();
    shares.setCurrent(makeShare(kShareContentScreen, QString()));
    const QStringList calls = takeContentCalls();
    // Stops the test here if nothing was recorded, since last() must not be called on an empty
    // list. The watermarks of the entry are still in the list, hence the look at its last entry.
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), "screen.update:s1");
    EXPECT_TRUE(mix.calls.isEmpty());
}

// The kind case for an own screen share in a large room expects the same two content calls, but
// with mix calls beside them. The missing service must not hold up the handing over.
TEST_F(ShareMgrTest, WithoutTheMixedStreamServiceOwnSharesOnlyReachTheirManager) {
    enterRoom();  // a meeting room: no mixed-stream service
    takeContentCalls();
    shares.setCurrent(makeShare(kShareContentScreen, kSelf));
    EXPECT_EQ(takeContentCalls(), QStringList({"media.pause", "screen.update:s1"}));
    EXPECT_TRUE(mix.calls.isEmpty());
}

TEST_F(ShareMgrTest, EnteringSetsTheWatermarksAppliesTheCurrentShareAndConnectsOnce) {
    // Set directly and not through setCurrent(), so the courseware update expected below can come
    // only from entering the room.
    shares.current = makeShare(kShareContentWhiteboard, kOther, "wb");
    enterRoom(1);
    EXPECT_TRUE(takeContentCalls().isEmpty()) << "a failed enter-room does nothing";
    enterRoom();
    EXPECT_EQ(takeContentCalls(),
              QStringList({"media.watermark:name of 7", "screen.watermark:name of 7",
                           "courseware.watermark:name of 7", "courseware.update:wb"}));
    // A second connection to the service would show in the next step as "media.update:m" recorded
    // twice. The entry's own calls are dropped first.
    enterRoom();  // again: no second connection
    takeContentCalls();

    shares.setCurrent(makeShare(kShareContentMediaFile, kOther, "m"));
    EXPECT_EQ(takeContentCalls(), QStringList({"media.update:m"}));
    shares.setCurrent({});
    EXPECT_TRUE(takeContentCalls().isEmpty()) << "no current share reaches nobody";

    // Again set without a notice: the successful initFinished below is what makes the manager read
    // the current share.
    shares.current = makeShare(kShareContentFile, kOther, "doc");
    emit shares.initFinished(false);
    EXPECT_TRUE(takeContentCalls().isEmpty());
    emit shares.initFinished(true);
    EXPECT_EQ(takeContentCalls(), QStringList({"courseware.update:doc"}));

    // Back in share mode the share is handed over again; video mode leaves it.
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_TRUE(takeContentCalls().isEmpty());
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(takeContentCalls(), QStringList({"courseware.update:doc"}));
    shares.current.reset();
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_TRUE(takeContentCalls().isEmpty());
}

// Without the media manager both its watermark and the pause before a screen share drop out.
// Without the UI interface the screen watermark drops out, but update and close still arrive. The
// list isn't emptied after entering, so it shows the whole sequence.
TEST_F(ShareMgrTest, AMissingContentManagerIsSkipped) {
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    meeting->removeInterface("Sorvel.ITShareMediaMgr");
    meeting->removeInterface("Sorvel.ITShareScreenUIMgr");
    enterRoom();
    shares.setCurrent(makeShare(kShareContentScreen, kOther));
    manager->closeSharingModel();
    EXPECT_EQ(takeContentCalls(), QStringList({"courseware.watermark:name of 7",
                                               "screen.update:s1", "screen.close:s1"}));
}

TEST_F(ShareMgrTest, ALargeClassOpensItsWhiteboardOnceTheMemberListIsReady) {
    enterRoom();
    takeContentCalls();
    emit world.members->initFinished(true, false);
    EXPECT_TRUE(takeContentCalls().isEmpty()) << "a meeting room has no one whiteboard";
    // The room changes after the manager has entered it, so the kind of room must be read when the
    // member list reports and not be remembered from the entry.
    world.setRoom(5, "large");
    emit world.members->initFinished(false, false);
    EXPECT_TRUE(takeContentCalls().isEmpty());
    emit world.members->initFinished(true, true);
    EXPECT_EQ(takeContentCalls(), QStringList({"courseware.unique"}));
}

// The room is never entered here: the lists and the switch to share mode work without it. Share
// mode is also asked for at once, with no question to the user.
TEST_F(ShareMgrTest, ListsAndModesComeFromTheServices) {
    shares.shares = {makeShare(1, kOther, "a"), makeShare(3, kSelf, "b")};
    shares.current = shares.shares.last();
    EXPECT_EQ(manager->shareModelList(), shares.shares);
    EXPECT_EQ(manager->currentShareModel(), shares.current);
    manager->switchToShareMode();
    EXPECT_EQ(takeStatusUpdates(), kShareMode);
    EXPECT_EQ(visibleDialogs(), 0);
}

// With nothing to close, the call ends in one log line and no content manager hears of it.
TEST_F(ShareMgrTest, ClosingWithoutACurrentShareIsLogged) {
    sorvel_test::LogCapture log;
    manager->closeSharingModel();
    EXPECT_EQ(log.countAnywhere("sharing model is null"), 1);
    EXPECT_TRUE(takeContentCalls().isEmpty());
}

TEST_F(ShareMgrTest, VideoModeWithoutAShareComesAtOnce) {
    sorvel_test::LogCapture log;
    enterRoom();
    manager->switchToVideoMode();
    EXPECT_EQ(takeStatusUpdates(), kVideoMode);

    // A screen share the share service no longer has: nothing to ask about.
    screen.sharing = true;
    manager->switchToVideoMode();
    EXPECT_EQ(takeStatusUpdates(), kVideoMode);
    // The capture covers the first switch as well, so a count of 1 shows that the plain case logs
    // nothing.
    EXPECT_EQ(log.countAnywhere("a screen share without a current share"), 1);
    // A dialog might be shown from a queued step, so the queue is emptied before the dialogs are
    // counted.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(visibleDialogs(), 0);
}

// With another member's whiteboard current, a confirmed question changes the mode and leaves the
// share alone. Closing the share belongs to the screen case, tested further down.
TEST_F(ShareMgrTest, VideoModeOverAnotherMembersShareAsksOnceAndKeepsTheShare) {
    enterRoom();
    shares.setCurrent(makeShare(kShareContentWhiteboard, kOther));
    manager->switchToVideoMode();
    // QPointer turns null when the dialog is destroyed, which lets the test wait for the first
    // question to go without touching a dead object.
    QPointer<TMessageDialog> first = waitForDialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(dialog.message(), KivoWordings::m_back_to_video_mode_altert_text);
    manager->switchToVideoMode();  // the first question gives way to the second
    ASSERT_TRUE(kivo_testing::waitUntil([&first] { return first.isNull(); }));
    ASSERT_NE(waitForDialog(), nullptr);
    EXPECT_EQ(visibleDialogs(), 1);
    // Replacing the first question must not count as an answer to it.
    EXPECT_TRUE(takeStatusUpdates().isEmpty());

    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(takeStatusUpdates().isEmpty()) << "declined";

    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_EQ(takeStatusUpdates(), kVideoMode);
    // Nothing has emptied this list since the test began, so neither the declined nor the
    // confirmed question asked the service to close the share.
    EXPECT_TRUE(shares.calls.isEmpty()) << "the share stays open";
}

// Three things withdraw an open question: entering the room again, a change of the share right and
// a successful event that puts the member in the waiting room. After each the test asks anew, so
// one question is open at a time.
TEST_F(ShareMgrTest, TheQuestionGoesWhenTheRightChangesOrTheMemberWaits) {
    enterRoom();
    shares.setCurrent(makeShare(kShareContentFile, kOther));
    manager->switchToVideoMode();
    QPointer<TMessageDialog> shown = waitForDialog();
    // The right has the same value as before, and the question still goes.
    enterRoom();  // the room entered again: the right is read afresh
    ASSERT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));

    manager->switchToVideoMode();
    shown = waitForDialog();
    self->setShareEnabled(false);
    ASSERT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));

    self->setShareEnabled(true);
    manager->switchToVideoMode();
    shown = waitForDialog();
    // The event closes the question when its code is 0 and its waiting flag is true. The first
    // event here lacks the flag, the second has the code 1, so both have to leave the dialog
    // standing.
    InRoomFixture::postRoomEvent(manager.get(), 4001, 0, TInRoomEvent::kParamWaiting, false);
    InRoomFixture::postRoomEvent(manager.get(), 4001, 1, TInRoomEvent::kParamWaiting, true);
    // Lets a pending destruction run, because a dialog that was closed by mistake might not be
    // gone yet.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(shown.isNull()) << "not waiting, or a failed event: the question stays";
    InRoomFixture::postRoomEvent(manager.get(), 4001, 0, TInRoomEvent::kParamWaiting, true);
    ASSERT_TRUE(kivo_testing::waitUntil([&shown] { return shown.isNull(); }));
    // A question that is withdrawn counts as declined: no mode was requested in any of the three
    // cases.
    EXPECT_TRUE(takeStatusUpdates().isEmpty());
}

// The manager has to look at the member's state again when the answer arrives, since it may have
// changed while the question was open.
TEST_F(ShareMgrTest, AnAnswerAfterTheRightWasLostOrTheManagerWentDoesNothing) {
    enterRoom();
    shares.setCurrent(makeShare(kShareContentWhiteboard, kOther));

    // Moved to the waiting room without the event that closes the question.
    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    // Changes the attribute without posting the room event, so the dialog stays open and can still
    // be confirmed.
    self->meetingAttributesForWrite().setIsWait(true);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(takeStatusUpdates().isEmpty());
    self->meetingAttributesForWrite().setIsWait(false);
    // The old dialog has to be gone first; otherwise waitForDialog() would hand back that one
    // instead of the next question.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return dialog.get() == nullptr; }));

    // The screen question has no ID and outlives a change of the right.
    shares.setCurrent(makeShare(kShareContentScreen, kOther, "scr"));
    screen.sharing = true;
    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    // The question about another share would be withdrawn here. This one stays, so the check made
    // on the answer is what keeps the share from being closed.
    self->setShareEnabled(false);
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(shares.calls.isEmpty());
    self->setShareEnabled(true);
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return dialog.get() == nullptr; }));

    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    // The dialog manager still holds the question and its answer callback, so confirming must not
    // reach into the destroyed manager.
    manager.reset();
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(shares.calls.isEmpty());
    EXPECT_TRUE(takeStatusUpdates().isEmpty());
}

// The order matters here: the confirmation asks the service to close the share, and video mode
// follows once the service reports success. On a failure the mode stays as it is.
TEST_F(ShareMgrTest, LeavingAScreenShareClosesItAndReportsTheSharer) {
    enterRoom();
    shares.setCurrent(makeShare(kShareContentScreen, kOther, "scr"));
    screen.sharing = true;
    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    EXPECT_EQ(dialog.message(), KivoWordings::m_make_sure_to_return_to_video_communication);
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    EXPECT_TRUE(shares.calls.isEmpty());

    ASSERT_TRUE(kivo_testing::waitUntil([this] { return dialog.get() == nullptr; }));
    manager->switchToVideoMode();
    ASSERT_NE(waitForDialog(), nullptr);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    // The request names the share by its ID, and the declined question before it left no entry.
    EXPECT_EQ(shares.calls, QStringList({"closeShare:scr"}));
    EXPECT_TRUE(takeStatusUpdates().isEmpty()) << "only once the share is closed";
    // Started just before the failure is reported, so the count covers that report alone.
    sorvel_test::LogCapture log;
    shares.failLast(-3);
    EXPECT_EQ(log.countAnywhere("fail to close share screen, error code: -3"), 1);
    EXPECT_TRUE(takeStatusUpdates().isEmpty());
    EXPECT_TRUE(tooltips.take().isEmpty());
    // Answers the same request again, now as a success. One request is thus enough to try both of
    // its callbacks.
    shares.succeedLast();
    // The tooltip names the creator of the share, "8", and not the local user who closed it.
    EXPECT_EQ(tooltips.take(), QStringList({"name of 8 stopped sharing the screen"}));
    EXPECT_EQ(takeStatusUpdates(), kVideoMode);
}

TEST_F(ShareMgrTest, OthersSharesAreToldAndOwnOnesAreNot) {
    enterRoom();
    const quint64 other = kOther.toULongLong();
    // The whiteboard is told by its title. The screen and camera shares carry the title "Lesson"
    // too but are told by fixed words.
    emit shares.listItemUpdated(makeShare(kShareContentWhiteboard, kOther, "board"), true, other);
    emit shares.listItemUpdated(makeShare(kShareContentScreen, kOther, "screen"), true, other);
    emit shares.listItemUpdated(makeShare(kShareContentAuxiliaryCamera, kOther, "camera"), true,
                                other);
    EXPECT_EQ(told(), QStringList({
                          "name of 8 is sharing Lesson",
                          "name of 8 is sharing Screen",
                          "name of 8 is sharing Virtual Camera",
                      }));
    // Of the seven notices from here on three give a tooltip. Silent are the end of a screen
    // share, the two with the local user as operator, and the null share.
    emit shares.listItemUpdated(makeShare(kShareContentScreen, kOther), false, other);
    emit shares.listItemUpdated(makeShare(kShareContentFile, kOther), false, other);
    emit shares.listItemUpdated(makeShare(kShareContentAuxiliaryCamera, kOther), false, other);
    // No member has the ID 99, so the name comes out empty and the tooltip begins with a space.
    emit shares.listItemUpdated(makeShare(kShareContentAuxiliaryCamera, kOther), false, 99);
    emit shares.listItemUpdated(makeShare(kShareContentWhiteboard, kSelf), true, kSelf.toULongLong());
    // The share belongs to another member but the local user ended it, so the operator decides
    // here and not the creator.
    emit shares.listItemUpdated(makeShare(kShareContentWhiteboard, kOther), false, kSelf.toULongLong());
    emit shares.listItemUpdated({}, true, other);
    EXPECT_EQ(told(), QStringList({
                          // A screen share's end is told by the screen
                          // share, with the sharer's name.
                          "Sharing of Lesson ended",
                          "name of 8 stopped the virtual camera share",
                          " stopped the virtual camera share",
                      }));

    // A blank whiteboard has no name of its own: it is told as a whiteboard.
    const auto blank = makeShare(kShareContentWhiteboard, kOther);
    // Without a title the text falls back to the word for the kind, where "Lesson" stood above.
    blank->setTitle(QString());
    emit shares.listItemUpdated(blank, true, other);
    EXPECT_EQ(told(), QStringList({"name of 8 is sharing Whiteboard"}));
}

// Back from a stall of its own, a client hears a share's start and its end,
// the end already waiting while the start is handled: the user is told it
// ended, never that it goes on. A share that really starts is told.
TEST_F(ShareMgrTest, AShareThatEndedBeforeItsStartWasToldIsNotToldAsGoingOn) {
    // The manager tells of a start from a step it queues itself. That step runs behind an end
    // notice already in the queue, and so can still see that the share is over.
    enterRoom();
    for (const int kind : {kShareContentWhiteboard, kShareContentAuxiliaryCamera}) {
        SCOPED_TRACE(kind);
        const auto ended = makeShare(kind, kOther, "ended");
        queueListNotice(ended, true);
        queueListNotice(ended, false);
        // Looks just for the wording of a start, because a tooltip about the end is allowed here.
        for (const QString& tip : told())
            EXPECT_FALSE(tip.contains(" is sharing ")) << tip.toStdString();
    }
    // The counterpart: a start with no end behind it must still be told, so the delay can't simply
    // swallow starts.
    queueListNotice(makeShare(kShareContentWhiteboard, kOther, "next"), true);
    EXPECT_EQ(told(), QStringList({"name of 8 is sharing Lesson"}));
}

// The room's start-up read (a first entry, or the return after a loss)
// lists every open share with no operator: it tells only the share then
// current, only to a member that is not its sharer, and not again where
// the return finds it still current.
TEST_F(ShareMgrTest, TheStartUpReadTellsOfTheCurrentShareOfAnotherMemberOnly) {
    enterRoom();
    tooltips.take();
    const auto others = makeShare(kShareContentFile, kOther, "doc");
    const auto own = makeShare(kShareContentScreen, kSelf, "screen");
    // Stands for a read still under way. Notices that come in this state list what was open
    // already and give no tooltip.
    shares.sharesRead = false;
    emit shares.listItemUpdated(others, true, 0);
    emit shares.listItemUpdated(own, true, 0);
    EXPECT_TRUE(told().isEmpty()) << "what the read lists is not just started";

    // The rows below build on one another and have to stay in this order. The second is silent
    // because the first told the same share; the last speaks again because an own share and no
    // share came in between.
    shares.sharesRead = true;
    const struct {
        const char* label;
        TShareModelSharedPointer current;
        QStringList told;
    } rows[] = {
        {"another member's share current", others, {"name of 8 is sharing Lesson"}},
        {"the same share still current on the way back", others, {}},
        {"the own share current", own, {}},
        {"nothing current", {}, {}},
        {"another member's share current again", others, {"name of 8 is sharing Lesson"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        shares.current = row.current;
        emit shares.initFinished(true);
        // Read without draining the queue: the tooltip is there as soon as initFinished has been
        // handled, unlike the one for a listed start.
        EXPECT_EQ(tooltips.take(), row.told);
    }
    shares.current = others;
    emit shares.initFinished(false);
    EXPECT_TRUE(tooltips.take().isEmpty()) << "a failed read tells nothing";
    // Once read, an own share is not told in the third person whoever
    // the operator the notice names.
    emit shares.listItemUpdated(own, true, 0);
    EXPECT_TRUE(told().isEmpty());
}

// The same share is announced before and after the class begins. A total of one tooltip shows that
// the early notice was dropped and not kept for later.
TEST_F(ShareMgrTest, ALargeClassTellsOfSharesOnlyOnceItBegan) {
    world.setRoom(5, "large");
    enterRoom();
    const auto share = makeShare(kShareContentWhiteboard, kOther);
    emit shares.listItemUpdated(share, true, kOther.toULongLong());
    EXPECT_TRUE(told().isEmpty());
    world.largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    emit shares.listItemUpdated(share, true, kOther.toULongLong());
    EXPECT_EQ(told().size(), 1);
}

}  // namespace

#include "share_mgr_test.moc"
