// The auxiliary-camera share manager over the real stream service on the
// engine stand-in, the real dialog and tooltip managers and a share-service
// double: which creator streams play when, the source it presents, and
// ending a share after the user's confirmation.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "common/wordings/kivo_wordings.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/auxiliaryCamera/t_auxiliary_camera_mgr.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "support/qt_print.h"
#include "support/service_doubles.h"
#include "support/shown_dialog.h"
#include "support/stream_service_fixture.h"
#include "support/tooltip_recorder.h"

namespace {

using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TAuxiliaryCameraMgr;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::TestFrame;

// The share list's per-share signal, which the plain double does not emit.
class CameraShareService : public sorvel_test::FakeShareService {
    Q_OBJECT
  signals:
    // The tests emit this by hand. With isAdded false it reports a share that has left the list.
    // The expectations follow the emit without waiting for events, so the manager has to react
    // inside the call.
    void listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
};

// For o1 this gives mac_aux_o1_r1. The share's metadata, the reported streams and the expected
// engine calls all take the ID from here, so the three match; a second spelling elsewhere would
// have the manager look for a stream that was not reported.
QString auxId(const QString& user) {
    return "mac_aux_" + user + "_r1";
}

// Each call builds a new object, so share("s1", "o1") twice gives two pointers with the same ID.
// Tests that compare shownShare() keep the pointer they passed in; passing a fresh copy instead
// shows that the manager recognises a share by its content, not its address.
TShareModelSharedPointer share(const QString& id,
                               const QString& creator,
                               ShareContentType kind = kShareContentAuxiliaryCamera,
                               const QString& title = QStringLiteral("Camera")) {
    TShareModelSharedPointer made(new TShareModel);
    made->setID(id);
    made->setContentType(kind);
    made->setCreatorID(creator);
    made->setCreatorName(creator + " name");
    made->setTitle(title);
    // The camera metadata is set for every kind, whiteboard and screen included, so in the tests
    // that pass another kind it is the content type that makes the difference, not a lack of
    // stream data.
    TAuxiliaryCameraMetaData meta;
    meta.streamId = auxId(creator);
    meta.width = 640;
    meta.height = 360;
    made->setAuxiliaryCameraMetaData(meta);
    return made;
}

// Builds the manager on top of the stream service of the base fixture. The manager borrows what
// the tests register in the contexts, so the fixture owns all of it and takes the manager down
// first.
class AuxiliaryCameraMgrTest : public sorvel_test::StreamServiceTest {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        StreamServiceTest::SetUp();
        // The contexts are given plain pointers; ownership stays with the fixture. The service has
        // to be registered before the manager enters the room, further down.
        world->addService(QStringLiteral("Sorvel.ITShareService"), &shares);
        // If this fails, SetUp() returns at once and the test body is skipped, but TearDown()
        // still runs. It then resets empty pointers, which has no effect.
        ASSERT_NE(enableEngine(), nullptr);
        enterRoom();
        // u1 is the local member, o1 and o2 are the remote creators. The share right is on from
        // the start because closeSharingModel() refuses without it; the tests of a refusal take it
        // away.
        self = world->members->addMember("u1", false, false, true);
        self->setShareEnabled(true);
        world->members->addMember("o1", false, false);
        world->members->addMember("o2", false, false);
        // Written as a plain field, since no manager exists yet to hear of a change. Tests that
        // need the manager to react call setRoomMode() instead.
        world->roomStatus->mode = ITRoomStatusService::kRoomModeShare;
        dialogs = std::make_unique<TDialogUIMgr>();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), dialogs.get());
        // Watches the dialog manager made just above, so it has to be created after it and
        // released before it.
        dialog = std::make_unique<sorvel_test::ShownDialog>(*dialogs);
        tooltips = std::make_unique<sorvel_test::TooltipRecorder>();
        window.resize(800, 600);
        window.show();
        dialogs->addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
        // Built last, when services, members, room mode and dialogs are in place, and then told of
        // a successful enter-room result. Until that event the manager does not follow the waiting
        // state, so leaving out the post would make the tests of mode and waiting fail.
        manager = std::make_unique<TAuxiliaryCameraMgr>();
        postToManager(TInRoomEvent::kEnterRoomResult);
    }
    // Undoes SetUp() in reverse: the manager goes while the services it uses still exist,
    // ShownDialog goes before the TDialogUIMgr it refers to, and the world of the base fixture
    // goes last.
    void TearDown() override {
        manager.reset();
        tooltips.reset();
        dialog.reset();
        dialogs.reset();
        StreamServiceTest::TearDown();
    }

    // The fixed 0 is the result code of a success; the test of a failed entry passes 1 in its
    // place and so calls postRoomEvent() directly. The default arguments suit events whose
    // parameter does not matter.
    void postToManager(int type,
                       TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
                       const QVariant& value = QVariant()) {
        InRoomFixture::postRoomEvent(manager.get(), type, 0, key, value);
    }
    // Whether the user's auxiliary stream plays its picture now.
    bool playing(const QString& user) {
        // The model is null until the user's stream has been reported, so a missing stream counts
        // as not playing. A false result alone cannot tell the two apart, which is why the tests
        // of stopping report the stream first.
        const TStreamStatusSharedPointer status = service->queryStreamModelWithUserID(user, false);
        return status && status->playingVideo();
    }
    // Gives null when there is no source or when it is of another type. The raw pointer is
    // borrowed from the manager's shared pointer, so fetch it again after an update() that may
    // replace the source.
    KivoTovrinSourceModel* source() const {
        return qobject_cast<KivoTovrinSourceModel*>(manager->videoSource().data());
    }
    // The engine's video switches of auxiliary streams since the log was
    // cleared, as "<stream>:<muted>".
    static QStringList videoSwitches() {
        QStringList switches;
        for (const std::string& args : sorvel_test::allEngineArgs("kivo_strata_mute_play_stream_video")) {
            const QString text = QString::fromStdString(args);
            // Takes the text between the first two quotes as the stream and the second
            // comma-separated field, less its closing character, as the flag. Arguments of the
            // form ("mac_aux_o1_r1",true) become mac_aux_o1_r1:true. This holds as long as the
            // stream ID has no comma or quote in it.
            switches << text.section('"', 1, 1) + ":" + text.section(',', 1, 1).chopped(1);
        }
        return switches;
    }
    bool dialogShown() {
        // closeSharingModel() returns before the question is answered, so the dialog is polled
        // for. Call this before using dialog->get(), which is null while nothing is shown.
        return kivo_testing::waitUntil([this] { return dialog->get() != nullptr; });
    }

    // Members are destroyed in reverse order of declaration, so even without the resets in
    // TearDown() the manager would go first and the share service last. Keep that order when
    // adding a member the manager uses.
    CameraShareService shares;
    std::unique_ptr<TDialogUIMgr> dialogs;
    std::unique_ptr<sorvel_test::ShownDialog> dialog;
    std::unique_ptr<sorvel_test::TooltipRecorder> tooltips;
    QWidget window;
    TMemberModelSharedPointer self;
    std::unique_ptr<TAuxiliaryCameraMgr> manager;
};

TEST_F(AuxiliaryCameraMgrTest, AnotherMembersShareIsPlayedIntoAPresentedSourceOnce) {
    // The stream is known before the share here; the opposite order has a test of its own below.
    reportStreams({auxId("o1")});
    const TShareModelSharedPointer first = share("s1", "o1");
    shares.shares = {first};
    // The result is no success flag: it is false although the share is taken over and played, and
    // true for the null share at the end of this test.
    EXPECT_FALSE(manager->update(first));

    EXPECT_TRUE(playing("o1"));
    KivoTovrinSourceModel* shown = source();
    ASSERT_NE(shown, nullptr);
    // Compares pointers: the source has to hold the very model the service hands out, not a copy
    // of it.
    EXPECT_EQ(shown->defaultStream(), service->queryStreamModelWithUserID("o1", false));
    EXPECT_TRUE(shown->isPresented());
    EXPECT_FALSE(shown->isMainStream());
    ASSERT_NE(shown->closeAction(), nullptr);  // the tile offers to close it
    EXPECT_EQ(shown->closeAction()->data().toString(), "o1");
    EXPECT_EQ(shown->id(), "o1");
    EXPECT_EQ(shown->name(), "o1 name");
    EXPECT_EQ(manager->shownShare(), first);

    // The creator's picture reaches the source.
    TestFrame frame(32, 16, 10, 20, 30, 255);
    // The frame is 32 x 16 while the share's metadata says 640 x 360, so the size check below can
    // pass only on the picture delivered here.
    kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                               frame.library(), qPrintable(auxId("o1")));
    QImage picture;
    qint64 stamp = 0;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return shown->currentFrame(picture, stamp, false) && picture.size() == QSize(32, 16);
    }));

    // The same share again: nothing played, the same source.
    kivo_strata_fake_clear_call_log();
    // A shared pointer rather than a raw one keeps the source alive, so a newly made source could
    // not get the same address and pass the comparison by chance.
    const QSharedPointer<KivoVideoSourceModel> kept = manager->videoSource();
    EXPECT_FALSE(manager->update(share("s1", "o1")));
    EXPECT_EQ(manager->videoSource(), kept);
    // Still the object of the first update(), not the copy with the same ID passed a moment ago.
    EXPECT_EQ(manager->shownShare(), first);
    EXPECT_TRUE(videoSwitches().isEmpty());

    // The local member's own camera share is followed without a stream or a
    // new source; the other creator's stream stops.
    const TShareModelSharedPointer own = share("s9", "u1");
    EXPECT_FALSE(manager->update(own));
    EXPECT_EQ(manager->shownShare(), own);
    EXPECT_EQ(manager->videoSource(), kept);
    // The whole list is compared. The log was cleared before the repeated share, which switched
    // nothing, so the one entry is the mute of o1, and any switch of u1's stream would show up as
    // a second one.
    EXPECT_EQ(videoSwitches(), QStringList({auxId("o1") + ":true"}));

    // Leaving the own share stops no stream of the local member: the
    // stream service knows no such remote stream and would say so.
    LogCapture log;
    manager->update(share("s1", "o1"));
    EXPECT_EQ(log.count(LogChannel::kWarn, "stream info hash not contain stream id"), 0);
    EXPECT_TRUE(playing("o1"));

    // A null share stops following and leaves source and stream alone; the
    // source's stream arriving again changes nothing then.
    const QSharedPointer<KivoVideoSourceModel> last = manager->videoSource();
    // The null share ends only the following. Stopping the stream is left to a closed share, a
    // mode change, waiting or the next creator's share.
    EXPECT_TRUE(manager->update(nullptr));
    EXPECT_EQ(manager->shownShare(), nullptr);
    EXPECT_EQ(manager->videoSource(), last);
    EXPECT_TRUE(playing("o1"));
    kivo_strata_fake_clear_call_log();
    reportStreams({auxId("o1")});
    EXPECT_TRUE(videoSwitches().isEmpty());
}

TEST_F(AuxiliaryCameraMgrTest, AStreamArrivingAfterTheShareIsBoundWhenAdded) {
    // With no stream reported yet, the source is still made at once, so there is something to show
    // while the picture is missing; its stream stays null until the right one arrives.
    manager->update(share("s1", "o1"));
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(source()->defaultStream(), nullptr);

    // Another stream of the creator is not the share's.
    reportStreams({mainId("o1")});
    EXPECT_EQ(source()->defaultStream(), nullptr);
    EXPECT_FALSE(playing("o1"));

    // No second update() follows: the arrival of the stream alone has to start it and bind it to
    // the source.
    reportStreams({auxId("o1")});
    EXPECT_TRUE(playing("o1"));
    ASSERT_NE(source()->defaultStream(), nullptr);
    EXPECT_EQ(source()->defaultStream(), service->queryStreamModelWithUserID("o1", false));
    EXPECT_TRUE(source()->isPresented());
}

TEST_F(AuxiliaryCameraMgrTest, ASecondShareStopsTheFirstCreatorBeforePlayingItsOwn) {
    reportStreams({auxId("o1"), auxId("o2")});
    manager->update(share("s1", "o1"));
    const QSharedPointer<KivoVideoSourceModel> firstSource = manager->videoSource();
    // Cleared after the first share has started, so the list below holds just the switches caused
    // by the change to s2.
    kivo_strata_fake_clear_call_log();

    manager->update(share("s2", "o2"));
    const QStringList switches = videoSwitches();
    // indexOf() gives -1 for a missing entry, which would pass a plain "less than" check, so the
    // stop is asserted first. If the start of o2 were missing, its -1 would fail the comparison
    // after it. The expected order gives 0 < 1.
    const int stopped = switches.indexOf(auxId("o1") + ":true");
    ASSERT_GE(stopped, 0) << switches.join(" ").toStdString();
    EXPECT_LT(stopped, switches.indexOf(auxId("o2") + ":false")) << switches.join(" ").toStdString();
    EXPECT_FALSE(playing("o1"));
    EXPECT_TRUE(playing("o2"));
    ASSERT_NE(source(), nullptr);
    EXPECT_NE(manager->videoSource(), firstSource);
    EXPECT_EQ(source()->id(), "o2");
    EXPECT_EQ(source()->defaultStream(), service->queryStreamModelWithUserID("o2", false));
}

TEST_F(AuxiliaryCameraMgrTest, OtherMembersCameraStreamsPlayOnlyInShareModeWhileNotWaiting) {
    LogCapture log;
    reportStreams({auxId("o1"), auxId("o2")});
    // Two of the four shares must be passed over: the whiteboard because of its kind and s3
    // because its creator is the local member.
    shares.shares = {share("s1", "o1"), share("w", "o1", kShareContentWhiteboard),
                     share("s2", "o2"), share("s3", "u1")};
    // The mode is share already from SetUp(). Setting it again makes the manager go through the
    // list, which was filled after it had entered the room and after the streams had arrived.
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    // Playing needs share mode and a member who is not waiting. The steps below break one
    // condition at a time: video mode while let in, then share mode while waiting, and each time
    // the streams come back once both hold again.
    EXPECT_TRUE(manager->isPlayAllowed());
    EXPECT_TRUE(playing("o1"));
    EXPECT_TRUE(playing("o2"));

    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_FALSE(manager->isPlayAllowed());
    EXPECT_FALSE(playing("o1"));
    EXPECT_FALSE(playing("o2"));

    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_TRUE(playing("o1"));
    EXPECT_TRUE(playing("o2"));

    // Waiting stops them even in share mode; back from waiting they play.
    self->meetingAttributesForWrite().setIsWait(true);
    EXPECT_FALSE(manager->isPlayAllowed());
    EXPECT_FALSE(playing("o1"));
    EXPECT_FALSE(playing("o2"));
    self->meetingAttributesForWrite().setIsWait(false);
    EXPECT_TRUE(playing("o1"));
    EXPECT_TRUE(playing("o2"));

    // The local member's own camera share is never played or stopped here:
    // the stream service knows no such remote stream and would say so.
    EXPECT_EQ(log.count(LogChannel::kWarn, "stream info hash not contain stream id"), 0);
}

TEST_F(AuxiliaryCameraMgrTest, EnteringTheRoomAppliesTheModeAndTheWaitingStateOfThatMoment) {
    reportStreams({auxId("o1")});
    shares.shares = {share("s1", "o1")};
    self->meetingAttributesForWrite().setIsWait(true);
    // The replacement is constructed before the old manager is destroyed. The new one has heard no
    // enter-room event, so it starts unconnected.
    manager = std::make_unique<TAuxiliaryCameraMgr>();
    EXPECT_FALSE(playing("o1"));
    // A failed enter-room result connects and applies nothing.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, 1);
    self->meetingAttributesForWrite().setIsWait(false);
    EXPECT_FALSE(playing("o1"));

    // The member was let in before this event and nothing changes after it, so the stream can
    // start only because the manager reads mode and waiting state on entering.
    postToManager(TInRoomEvent::kEnterRoomResult);
    EXPECT_TRUE(manager->isPlayAllowed());
    EXPECT_TRUE(playing("o1"));
    // A repeated enter-room event connects nothing twice.
    postToManager(TInRoomEvent::kEnterRoomResult);
    LogCapture log;
    self->meetingAttributesForWrite().setIsWait(true);
    // One camera share is listed, so one stop is logged per reaction. A second connection from the
    // repeated event would make it two.
    EXPECT_EQ(log.count(LogChannel::kNotice, "try stop "), 1);
}

TEST_F(AuxiliaryCameraMgrTest, WaitingAndAFinalDisconnectDropTheShareATemporaryOneKeepsIt) {
    reportStreams({auxId("o1")});
    const TShareModelSharedPointer camera = share("s1", "o1");
    struct Case {
        const char* name;
        int type;
        TInRoomEvent::ParamKey key;
        QVariant value;
        bool kept;
    };
    // A disconnect that carries no flag is treated as final. The reconnect row carries a true
    // waiting value under another event type, so that value by itself must not drop the share.
    const Case cases[] = {
        {"temporary disconnect", TInRoomEvent::kDisconnected,
         TInRoomEvent::kParamTemporaryDisconnect, true, true},
        {"final disconnect", TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect,
         false, false},
        {"disconnect without a flag", TInRoomEvent::kDisconnected,
         TInRoomEvent::kParamTemporaryDisconnect, QVariant(), false},
        {"put into waiting", TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, true,
         false},
        {"let in", TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, false, true},
        {"a reconnect", TInRoomEvent::kTemporaryReconnected, TInRoomEvent::kParamWaiting, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row may have kept. Otherwise update(camera) would be a repeat
        // of the same share rather than a fresh start.
        manager->update(nullptr);
        manager->update(camera);
        const QSharedPointer<KivoVideoSourceModel> kept = manager->videoSource();
        postToManager(c.type, c.key, c.value);
        EXPECT_EQ(manager->shownShare(), c.kept ? camera : nullptr);
        // The source stays in every row, also where the share is dropped.
        EXPECT_EQ(manager->videoSource(), kept);
    }
}

TEST_F(AuxiliaryCameraMgrTest, AClosedCameraShareStopsItsCreatorAndIsNoLongerShown) {
    reportStreams({auxId("o1"), auxId("o2")});
    const TShareModelSharedPointer shown = share("s1", "o1");
    manager->update(shown);
    // update() started only o1, the creator of the shown share. o2 is started directly so that
    // closing its share has something to stop.
    service->playAuxStreamByUserID("o2");

    // Added shares, other kinds and null ones change nothing.
    emit shares.listItemUpdated(share("s1", "o1"), true, 0);
    // These carry the ID of the shown share, so it is the added flag and the kind, not the ID,
    // that must keep them from ending it.
    emit shares.listItemUpdated(share("s1", "o1", kShareContentScreen), false, 0);
    emit shares.listItemUpdated(nullptr, false, 0);
    EXPECT_EQ(manager->shownShare(), shown);
    EXPECT_TRUE(playing("o1"));

    // Another camera share closing stops its creator only.
    emit shares.listItemUpdated(share("s2", "o2"), false, 0);
    EXPECT_FALSE(playing("o2"));
    EXPECT_TRUE(playing("o1"));
    EXPECT_EQ(manager->shownShare(), shown);

    const QSharedPointer<KivoVideoSourceModel> kept = manager->videoSource();
    // A new object with the ID of the shown share: the manager has to match by ID here. The source
    // remains even though its share is gone.
    emit shares.listItemUpdated(share("s1", "o1"), false, 7);
    EXPECT_FALSE(playing("o1"));
    EXPECT_EQ(manager->shownShare(), nullptr);
    EXPECT_EQ(manager->videoSource(), kept);
}

TEST_F(AuxiliaryCameraMgrTest, EndingAShareIsRefusedWithoutACameraShareOrTheRight) {
    LogCapture log;
    // The share passed in is a proper camera share; the refusal comes from the manager not
    // following one yet.
    EXPECT_FALSE(manager->closeSharingModel(share("s1", "o1")));
    EXPECT_EQ(log.count(LogChannel::kNotice, "share model is null"), 1);

    // update() follows a share of any kind; the check for a camera comes when closing is asked
    // for.
    manager->update(share("w1", "o1", kShareContentWhiteboard));
    EXPECT_FALSE(manager->closeSharingModel(share("w1", "o1", kShareContentWhiteboard)));
    EXPECT_EQ(log.count(LogChannel::kNotice, "model is not aux camera"), 1);

    manager->update(share("s1", "o1"));
    // Logs the same notice as the first refusal, and the capture spans the whole test, hence the
    // count of two.
    EXPECT_FALSE(manager->closeSharingModel(nullptr));
    EXPECT_EQ(log.count(LogChannel::kNotice, "share model is null"), 2);
    self->setShareEnabled(false);
    EXPECT_FALSE(manager->closeSharingModel(share("s1", "o1")));
    EXPECT_EQ(log.count(LogChannel::kNotice, "share disabled"), 1);

    // A dialog that opened from a queued event would be missed by an immediate check, so pending
    // events run first.
    kivo_testing::drainEvents();
    EXPECT_EQ(dialog->get(), nullptr);
    EXPECT_TRUE(shares.calls.isEmpty());
}

TEST_F(AuxiliaryCameraMgrTest, TheConfirmedQuestionEndsTheShareForTheRoom) {
    const QString longTitle = QString(120, QLatin1Char('W'));
    const QFontMetrics metrics{QFont()};
    // Pixel widths depend on the font at hand, so the test first makes sure that the title exceeds
    // the 300 pixels and, below, that eliding really changed it. Without both, the third case
    // would prove nothing.
    ASSERT_GT(metrics.horizontalAdvance(longTitle), 300);
    const QString elided = metrics.elidedText(longTitle, Qt::ElideMiddle, 300);
    ASSERT_NE(elided, longTitle);
    struct Case {
        QString title;
        QString shown;
    };
    // The second title contains place markers. It has to come through unchanged, which fails if
    // the title is put through a further QString::arg() call.
    const Case cases[] = {{"Desk camera", "Desk camera"},
                          {"Cam %1 of %2", "Cam %1 of %2"},
                          {longTitle, elided}};
    LogCapture log;
    manager->update(share("s1", "o1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        shares.calls.clear();
        // The ID is that of the followed share but the title differs from its "Camera", so the
        // message must come from the share passed in.
        ASSERT_TRUE(manager->closeSharingModel(share("s1", "o1", kShareContentAuxiliaryCamera, c.title)));
        ASSERT_TRUE(dialogShown());
        // One question, over the camera's name alone.
        EXPECT_EQ(dialog->title(), KivoWordings::m_make_sure_to_end_sharing_current_module);
        EXPECT_EQ(dialog->message(), c.shown);
        EXPECT_EQ(dialog->get()->windowTitle(), KivoWordings::m_finish_share);
        // Becomes null if the dialog is deleted, so the wait below copes with a closed dialog that
        // is hidden as well as with one that is gone. Without that wait, the next round could find
        // the old question.
        QPointer<TMessageDialog> asked = dialog->get();
        ASSERT_TRUE(dialog->press(KivoWordings::m_confirm));
        EXPECT_EQ(shares.calls, QStringList("closeShare:s1"));
        ASSERT_TRUE(kivo_testing::waitUntil([&asked] { return asked.isNull() || !asked->isVisible(); }));
    }

    shares.succeedLast();
    EXPECT_EQ(tooltips->take(), QStringList(KivoWordings::m_share_virtual_finished_by_you));
    // The same request is now answered with a failure: it is logged, and no tooltip appears.
    // take() emptied the recorder above, so the success text is not counted again.
    shares.failLast(-7);
    EXPECT_EQ(log.count(LogChannel::kNotice, "fail to close share screen, error code:"), 1);
    EXPECT_TRUE(tooltips->take().isEmpty());
    EXPECT_EQ(manager->shownShare()->getID(), "s1");  // until the list reports the removal
}

TEST_F(AuxiliaryCameraMgrTest, ADeclinedOrLateAnswerEndsNothing) {
    manager->update(share("s1", "o1"));
    // Uses EXPECT rather than ASSERT because a fatal assertion returns without a value, which a
    // lambda that returns the dialog does not allow.
    const auto ask = [this] {
        EXPECT_TRUE(manager->closeSharingModel(share("s1", "o1")));
        EXPECT_TRUE(dialogShown());
        return QPointer<TMessageDialog>(dialog->get());
    };
    const auto closed = [](const QPointer<TMessageDialog>& asked) {
        return kivo_testing::waitUntil([&asked] { return asked.isNull() || !asked->isVisible(); });
    };

    QPointer<TMessageDialog> asked = ask();
    ASSERT_TRUE(dialog->press(KivoWordings::m_cancel));
    ASSERT_TRUE(closed(asked));

    // The right lost before the answer.
    asked = ask();
    // The question is already open when the right is lost, so the check made before asking is not
    // enough; the right has to be checked again on the answer.
    self->setShareEnabled(false);
    ASSERT_TRUE(dialog->press(KivoWordings::m_confirm));
    ASSERT_TRUE(closed(asked));
    self->setShareEnabled(true);

    // The manager gone before the answer.
    asked = ask();
    // The dialog belongs to the dialog manager and outlives the manager that asked. Its answer
    // must not reach the destroyed object.
    manager.reset();
    ASSERT_TRUE(dialog->press(KivoWordings::m_confirm));
    ASSERT_TRUE(closed(asked));

    // A refused request shows nothing.
    manager = std::make_unique<TAuxiliaryCameraMgr>();
    manager->update(share("s1", "o1"));
    shares.accepts = false;
    asked = ask();
    ASSERT_TRUE(dialog->press(KivoWordings::m_confirm));
    // The calls are not cleared in this test, so this one entry also proves that the cancelled
    // question, the lost right and the destroyed manager sent no request.
    EXPECT_EQ(shares.calls, QStringList("closeShare:s1"));
    EXPECT_TRUE(tooltips->take().isEmpty());
}

TEST_F(AuxiliaryCameraMgrTest, WithoutTheServicesNothingIsPlayedOrAsked) {
    reportStreams({auxId("o1")});
    manager->update(share("s1", "o1"));
    kivo_strata_fake_clear_call_log();
    // Without the share list the mode change finds no share to stop.
    auto* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    services->removeInterface(QStringLiteral("Sorvel.ITShareService"));
    // Video mode would normally stop o1. The streams to stop are found through the share list, so
    // without it o1 plays on.
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_TRUE(playing("o1"));

    // The fixture still holds the service object, so playing() keeps working; only the lookup
    // through the context now fails.
    services->removeInterface(QStringLiteral("Sorvel.ITStreamService"));
    TContextEngine::context(TContextEngine::kContextTypeGlobal)
        ->removeInterface(QStringLiteral("Sorvel.ITDialogUIMgr"));
    world->roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_FALSE(manager->update(share("s2", "o2")));
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(source()->id(), "o2");
    EXPECT_EQ(source()->defaultStream(), nullptr);
    // Announces the very stream the followed share waits for. With no service to fetch the model
    // from, the source stays without a stream.
    emit service->streamAdded(TStreamInfo{"o2", "o2 name", auxId("o2"), QString(), 1});
    EXPECT_EQ(source()->defaultStream(), nullptr);
    // The share service is gone from the context, but its object still emits to the manager, which
    // has to drop the share without a stream service to stop anything.
    emit shares.listItemUpdated(share("s2", "o2"), false, 0);
    EXPECT_EQ(manager->shownShare(), nullptr);
    EXPECT_TRUE(videoSwitches().isEmpty());
    EXPECT_TRUE(playing("o1"));

    manager->update(share("s3", "o1"));
    // The followed share is a camera and the right is on, so the refusal is down to the missing
    // services.
    EXPECT_FALSE(manager->closeSharingModel(share("s3", "o1")));
}

}  // namespace

#include "auxiliary_camera_mgr_test.moc"
