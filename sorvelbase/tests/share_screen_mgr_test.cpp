// The screen share manager among recording neighbours: the state machine and
// the picker of the entry's neighbours, the real capture service over the
// capture stand-in's frames, a recording stream service, and the real
// tooltip and dialog managers answered as the user would.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <QGuiApplication>
#include <QSignalSpy>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "interfaces/services/stream/t_stream_info.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/desktop/screen_info.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "services/screen_capture/t_screen_capture_service.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/screen_share_doubles.h"
#include "support/service_doubles.h"
#include "support/shown_dialog.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TShareScreenMgr;
using sorvel_test::InRoomFixture;

namespace {

// The IDs are kept as text because members, shares and stream names are built from them. The same
// people appear as the numbers 7 and 8 where a test passes an operator ID, and as "7" or "8"
// inside journal entries such as "playAux:8".
constexpr const char* kSelf = "7";
constexpr const char* kOther = "8";

// The share service double with the list signal the manager follows.
class ScreenShares : public sorvel_test::FakeShareService {
    Q_OBJECT
  public:
    // The share leaves the list before the signal goes out, so a slot that reads `shares` no
    // longer finds it. Pass a pointer held outside the list, since removeAll destroys the list's
    // own copies while `share` is still needed for the emit. `operatorID` is who closed the share,
    // not who created it.
    void close(const TShareModelSharedPointer& share, quint64 operatorID) {
        shares.removeAll(share);
        emit listItemUpdated(share, false, operatorID);
    }

  signals:
    void listItemUpdated(TShareModelSharedPointer shareModel, bool isAdded, quint64 operatorID);
};

// Records the auxiliary-stream calls into the shared journal; each member's
// auxiliary stream status is made on first ask.
class AuxStreams : public sorvel_test::StreamServiceStub {
    Q_OBJECT
  public:
    // Only a reference to the journal is kept, so the list must outlive this object. The fixture
    // declares `journal` first for that reason.
    explicit AuxStreams(QStringList& journal) : m_journal(journal) {}

    void playAuxStreamByUserID(const QString& userID) override { m_journal << "playAux:" + userID; }
    void stopAuxStreamByUserID(const QString& userID) override { m_journal << "stopAux:" + userID; }
    void startPublishAux(AuxStreamType type) override {
        // Enum values are journalled as plain integers, so expectations spell them as numbers, for
        // example "publishAux:1".
        m_journal << QStringLiteral("publishAux:%1").arg(int(type));
    }
    void stopPublish(KIVO::STRATA::KivoPublishChannel channel) override {
        m_journal << QStringLiteral("stopPublish:%1").arg(int(channel));
    }
    void setVideoConfig(KIVO::STRATA::KivoPublishChannel channel,
                        KIVO::STRATA::KivoVideoConfig config) override {
        // The entry reads channel, then width by height: channel 1 at 1280 by 720 becomes
        // "config:1:1280x720".
        m_journal << QStringLiteral("config:%1:%2x%3")
                         .arg(int(channel))
                         .arg(config.encodeWidth)
                         .arg(config.encodeHeight);
    }
    void setCustomVideoCaptureFillMode(KIVO::STRATA::KivoPublishChannel channel,
                                       KIVO::STRATA::KivoViewMode mode) override {
        m_journal << QStringLiteral("fill:%1:%2").arg(int(channel)).arg(int(mode));
    }
    void sendAuxCustomVideoFrame(TCustomVideoFrameSharedPtr frame, bool send) override {
        // Frames go into their own list instead of the journal, so they never disturb the exact
        // comparisons made with take(). The flag is kept beside each frame because it is what
        // tells a local preview from a frame to be sent.
        frames.push_back({frame, send});
    }
    TStreamStatusSharedPointer queryStreamModelWithUserID(const QString& userID,
                                                          bool main) override {
        // Only auxiliary streams are modelled; asking for a main stream gives a null pointer.
        if (main)
            return {};
        // The index operator inserts a null pointer for an unknown user, and the reference lets
        // the reset below fill that entry in place. Later asks for "8" return the same "mac_aux_8"
        // object until a test removes the entry; the next ask then makes a new object, which is
        // how a returning stream is imitated.
        TStreamStatusSharedPointer& status = aux[userID];
        if (!status)
            status.reset(new TStreamStatus("mac_aux_" + userID));
        return status;
    }
    TStreamStatusSharedPointer localAuxStreamStatus() override { return local; }

    struct SentFrame {
        TCustomVideoFrameSharedPtr frame;
        bool send;
    };
    std::vector<SentFrame> frames;
    QHash<QString, TStreamStatusSharedPointer> aux;
    // This is a different object from anything in `aux`, so a test can tell by pointer whether a
    // source is bound to the local preview or to a played stream.
    TStreamStatusSharedPointer local{new TStreamStatus("mac_aux_7")};

  signals:
    void streamAdded(const TStreamInfo& info);
    void publishStateUpdated(QString streamID,
                             KIVO::STRATA::KivoPublishChannel channel,
                             KIVO::STRATA::KivoPublisherState state);

  private:
    QStringList& m_journal;
};

// Follows the manager the way the main-window manager and recording do.
class LandedCaller : public QObject {
    Q_OBJECT
  public slots:
    // The bool is formatted as a number, so true is heard as "visible:1".
    void onVisible(bool visible) { heard << QStringLiteral("visible:%1").arg(visible); }
    void onParams() { heard << "params"; }
    void onStop() { heard << "stop"; }

  public:
    QStringList heard;
};

// Builds a screen share whose name and stream ID both follow from the creator: creator "8" gives
// "name of 8" and "mac_aux_8". The stream ID matches the name AuxStreams gives that member's
// status, and the tests of returning streams depend on the two agreeing.
TShareModelSharedPointer screenShare(const QString& id, const QString& creator) {
    TShareModelSharedPointer share(new TShareModel);
    share->setID(id);
    share->setContentType(kShareContentScreen);
    share->setCreatorID(creator);
    share->setCreatorName("name of " + creator);
    TVideoMetaData meta;
    meta.streamId = "mac_aux_" + creator;
    share->setVideoMetaData(meta);
    return share;
}

class ShareScreenMgrTest : public ::testing::Test {
  protected:
    // Services are registered before finishServices(), and the manager is made last, once the
    // services, the dialog window and both members are in place. Both members exist in every test,
    // but no share does until the test lists one or makes it current.
    void SetUp() override {
        KivoWordings::translate();
        kivo_screencapture_fake_use_pattern(true);
        kivo_screencapture_fake_reset();
        world = std::make_unique<InRoomFixture>();
        capture = std::make_unique<sorvel::services::TScreenCaptureService>();
        world->addService("Sorvel.ITShareService", &shares);
        world->addService("Sorvel.ITStreamService", &streams);
        world->addService("Sorvel.ITScreenCaptureService", capture.get());
        world->finishServices();
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface("Sorvel.ITDialogUIMgr", &dialogs);
        window.resize(800, 600);
        window.show();
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
        tooltips = std::make_unique<sorvel_test::TooltipRecorder>();
        self = world->members->addMember(kSelf, false, false, true);
        self->setShareEnabled(true);
        other = world->members->addMember(kOther, false, false);
        manager = std::make_unique<TShareScreenMgr>();
    }
    void TearDown() override {
        // The manager goes first, and pending events are then run while the capture service, the
        // world and the doubles still exist. Tearing the world down earlier would let late events
        // meet objects that are already gone.
        manager.reset();
        kivo_testing::drainEvents();
        tooltips.reset();
        capture.reset();
        world.reset();
        kivo_screencapture_fake_reset();
    }

    // Sends one room event to the manager alone. Other receivers, such as the capture service,
    // have to be given theirs separately.
    void post(int type,
              int code = 0,
              TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
              const QVariant& value = QVariant()) {
        InRoomFixture::postRoomEvent(manager.get(), type, code, key, value);
    }
    // The journal is emptied after the entry, so the machine's initialize and sharingState entries
    // and the closing of the picker do not show up in the first take() of a test.
    void enter() {
        post(TInRoomEvent::kEnterRoomResult);
        journal.clear();
    }
    void setMode(ITRoomStatusService::RoomMode mode) { world->roomStatus->setRoomMode(mode); }
    // Hands over the entries and leaves the journal empty, so each expectation covers exactly the
    // calls made since the last take(). A step whose calls are of no interest needs a bare take()
    // before the next check.
    QStringList take() {
        QStringList calls;
        calls.swap(journal);
        return calls;
    }
    // Looked up on each call instead of being stored, because a machine can be deleted and a later
    // entry makes another.
    sorvel_test::RecordingSharingScreenManager* machine() const { return neighbours.machine(); }

    // Members are built in this order and destroyed in reverse, so the journal has to stay above
    // the doubles that are given it, and `dialogs` above `dialog`.
    QStringList journal;
    sorvel_test::ScreenShareNeighbours neighbours{journal};
    ScreenShares shares;
    AuxStreams streams{journal};
    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<sorvel::services::TScreenCaptureService> capture;
    sorvel::global::mgr::TDialogUIMgr dialogs;
    sorvel_test::ShownDialog dialog{dialogs};
    QWidget window;
    std::unique_ptr<sorvel_test::TooltipRecorder> tooltips;
    TMemberModelSharedPointer self;
    TMemberModelSharedPointer other;
    std::unique_ptr<TShareScreenMgr> manager;
};

TEST_F(ShareScreenMgrTest, EnteringMakesOneStateMachineAndClosesThePicker) {
    post(TInRoomEvent::kEnterRoomResult, 1);
    EXPECT_EQ(neighbours.machines.size(), 0) << "a failed entry does nothing";
    post(TInRoomEvent::kEnterRoomResult);
    ASSERT_NE(machine(), nullptr);
    EXPECT_EQ(take(), (QStringList{"machine:initialize", "machine:sharingState:0", "picker:close:1"}));
    // The field is written directly. Going through setMode() would notify the manager at once, and
    // the sharingState:1 below could no longer be credited to the repeated entry.
    world->roomStatus->mode = ITRoomStatusService::kRoomModeShare;
    post(TInRoomEvent::kEnterRoomResult);
    EXPECT_EQ(neighbours.machines.size(), 1) << "a repeated entry keeps the machine";
    EXPECT_EQ(take(), (QStringList{"machine:sharingState:1", "picker:close:1"}))
        << "the room's mode is read at once";

    // The getters read the sharing area's geometry; connections stay single.
    manager->updateViewGeometry(QRectF(10.4, 20.6, 300, 200));
    // The geometry is rounded to the nearest whole pixel: 10.4 becomes 10 and 20.6 becomes 21,
    // where cutting off the fraction would give 20.
    EXPECT_EQ(machine()->geometry(), QRect(10, 21, 300, 200));
    EXPECT_EQ(machine()->screen(), QGuiApplication::primaryScreen());
    QSignalSpy visible(manager.get(), &TShareScreenMgr::mainWindowVisibleRequest);
    QSignalSpy stopped(manager.get(), &TShareScreenMgr::stopScreenShare);
    // Two entries have succeeded by now. Had the second connected the machine again, each signal
    // below would arrive twice and the counts of one would fail.
    emit machine()->roomWindowVisibleRequested(false);
    emit machine()->stopScreenShare();
    ASSERT_EQ(visible.size(), 1);
    EXPECT_FALSE(visible.first().first().toBool());
    EXPECT_EQ(stopped.size(), 1);

    // Either change of the share right closes the picker.
    self->setShareEnabled(false);
    self->setShareEnabled(true);
    EXPECT_EQ(take(), (QStringList{"picker:close:1", "picker:close:1"}));
}

TEST_F(ShareScreenMgrTest, TheOwnSharePublishesOnlyInShareModeAndWhileNotWaiting) {
    const TShareModelSharedPointer own = screenShare("s1", kSelf);
    const TShareModelSharedPointer theirs = screenShare("s2", kOther);
    shares.shares = {own, theirs};
    enter();
    // The order counts, as whole lists are compared: the channel gets its size and fill mode
    // before publishing starts, and other members' shares are played last. The own share is never
    // played, so there is no "playAux:7".
    const QStringList publish = {"config:1:1280x720", "fill:1:0", "publishAux:1", "playAux:8"};
    // The same conditions that stop the own publishing also stop playing the other member's
    // stream.
    const QStringList stop = {"stopPublish:1", "stopAux:8"};

    setMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(take(), publish + QStringList{"machine:sharingState:1"});
    self->meetingAttributesForWrite().setIsWait(true);
    EXPECT_EQ(take(), stop) << "waiting";
    // Every change runs the whole pass again without remembering the last result, so the stop pair
    // appears a second time although waiting had already stopped both streams.
    setMode(ITRoomStatusService::kRoomModeVideo);
    EXPECT_EQ(take(), stop + QStringList{"machine:sharingState:0"});
    // Both conditions must hold. The end of waiting alone yields another stop, and only the return
    // to share mode below publishes again.
    self->meetingAttributesForWrite().setIsWait(false);
    EXPECT_EQ(take(), stop) << "still video mode";
    setMode(ITRoomStatusService::kRoomModeShare);
    EXPECT_EQ(take(), publish + QStringList{"machine:sharingState:1"});

    // New capture parameters reach the channel only while it may publish.
    QSignalSpy changed(manager.get(), &TShareScreenMgr::playParamChanged);
    emit machine()->playParamChanaged();
    EXPECT_EQ(take(), QStringList{"config:1:1280x720"});
    int width = 0, height = 0;
    kivo_screencapture_fake_output_size(&width, &height);
    EXPECT_EQ(QSize(width, height), QSize(1280, 720)) << "black bars fit the encoder's size";
    setMode(ITRoomStatusService::kRoomModeVideo);
    // Drops the stop entries caused by the mode change, so the emptiness checked below speaks only
    // of the new parameters.
    take();
    emit machine()->playParamChanaged();
    EXPECT_TRUE(take().isEmpty());
    // The manager passes the signal on in both modes; only the channel's configuration is held
    // back in video mode.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(ShareScreenMgrTest, CapturedFramesReachTheAuxStreamWithTheFlagOnlyDuringAScreenShare) {
    // post() reaches only the manager, so the real capture service is given its own entry event
    // here.
    InRoomFixture::postRoomEvent(capture.get(), TInRoomEvent::kEnterRoomResult);
    capture->setCaptureReady(true);
    enter();
    // Fires one 2 by 2 BGRA frame: 4 bytes a pixel makes 8 a row and 16 in all. It comes from a
    // second thread, so the frame has to cross to the test's thread, and the join keeps `bytes`
    // and `format` alive until the call has returned.
    const auto fire = [] {
        std::vector<unsigned char> bytes(16, 0x7f);
        const KivoScreenCaptureVideoCaptureFormat format{2, 2, {8, 0, 0, 0}, 0, KIVO_CAPTURE_PIXEL_BGRA};
        std::thread worker([&] {
            kivo_screencapture_fake_fire_frame(bytes.data(), uint32_t(bytes.size()), &format);
        });
        worker.join();
    };
    // Waits for at least `n` frames, since they arrive through the event loop. Too many would pass
    // here, which is why the exact size is asserted again before the frames are indexed.
    const auto frameCount = [this](size_t n) {
        return kivo_testing::waitUntil([&] { return streams.frames.size() >= n; });
    };

    // Queued after the manager's own connection: each frame seen here has
    // been through the manager.
    int delivered = 0;
    // The marker is the receiver of the queued call, so the lambda runs on this thread. It is
    // declared after `delivered` and so is destroyed first, which ends the connection before the
    // counter it refers to is gone.
    QObject marker;
    QObject::connect(capture.get(), &sorvel::services::TScreenCaptureService::videoFrameReady,
                     &marker, [&] { ++delivered; }, Qt::QueuedConnection);
    fire();
    // A dropped frame leaves nothing to wait for. The counter proves that the frame went through,
    // so an empty list means it was dropped and not merely late.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return delivered == 1; }));
    EXPECT_TRUE(streams.frames.empty()) << "no screen share: dropped";
    shares.shares = {screenShare("s1", kSelf)};
    // Making the share current is enough for frames to pass. The room is still in video mode, so
    // this first frame is handed on with the flag off.
    manager->update(shares.shares.first());
    fire();
    ASSERT_TRUE(frameCount(1));
    setMode(ITRoomStatusService::kRoomModeShare);
    fire();
    ASSERT_TRUE(frameCount(2));
    ASSERT_EQ(streams.frames.size(), 2u);
    EXPECT_FALSE(streams.frames[0].send) << "video mode: the local preview only";
    EXPECT_TRUE(streams.frames[1].send);
    EXPECT_EQ(streams.frames[1].frame->param.width, 2u);
}

TEST_F(ShareScreenMgrTest, AnotherMembersShareIsPlayedIntoASourceOfTheirAuxStream) {
    setMode(ITRoomStatusService::kRoomModeShare);
    const TShareModelSharedPointer theirs = screenShare("s2", kOther);
    shares.shares = {theirs};
    enter();
    // Here update() returns false, while clearing the share with an empty pointer at the end of
    // the test returns true.
    EXPECT_FALSE(manager->update(theirs));
    EXPECT_EQ(take(), (QStringList{"playAux:8", "playAux:8"})) << "play, then the publish pass";
    EXPECT_TRUE(manager->isSharingScreen());
    EXPECT_FALSE(manager->isCurrentMemberSharingScreen());
    auto* source = qobject_cast<KivoTovrinSourceModel*>(manager->videoSource().data());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->id(), QString(kOther));
    EXPECT_FALSE(source->isMainStream());
    EXPECT_TRUE(source->isPresented());
    EXPECT_EQ(source->defaultStream(), streams.aux.value(kOther));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The frame is put on the stream status and read back through the source, which shows that the
    // two are really bound and do not just carry the same ID.
    streams.aux.value(kOther)->presentFrame(picture);
    QImage shown;
    qint64 stamp = 0;
    ASSERT_TRUE(source->currentFrame(shown, stamp, false));
    EXPECT_EQ(shown.pixel(1, 1), picture.pixel(1, 1));

    EXPECT_FALSE(manager->update(theirs));
    EXPECT_TRUE(take().isEmpty()) << "the same share again";

    // The sharer's stream comes back: the source follows the new status.
    streams.aux.remove(kOther);
    // The user is right but the stream ID is not the "mac_aux_8" named in the share's metadata, so
    // nothing is played.
    emit streams.streamAdded(TStreamInfo{kOther, "", "mac_aux_other_room", "", 1});
    EXPECT_TRUE(take().isEmpty()) << "another stream";
    emit streams.streamAdded(TStreamInfo{kOther, "", "mac_aux_8", "", 1});
    EXPECT_EQ(take(), QStringList{"playAux:8"});
    EXPECT_EQ(source->defaultStream(), streams.aux.value(kOther));

    // Another sharer: the first one's stream stops, a new source shows the
    // second; the user's own share keeps that source and rebinds it to the
    // local preview when its stream comes.
    const TShareModelSharedPointer third = screenShare("s3", "9");
    shares.shares = {third};
    manager->update(third);
    EXPECT_EQ(take(), (QStringList{"stopAux:8", "playAux:9", "playAux:9"}));
    EXPECT_EQ(manager->videoSource()->id(), QString("9"));
    const TShareModelSharedPointer own = screenShare("s1", kSelf);
    shares.shares = {own};
    manager->update(own);
    // The previous sharer's stream stops before the own publishing begins. Nothing is played
    // afterwards because the list now holds only the own share.
    EXPECT_EQ(take(), (QStringList{"stopAux:9", "config:1:1280x720", "fill:1:0", "publishAux:1"}));
    EXPECT_TRUE(manager->isCurrentMemberSharingScreen());
    ASSERT_EQ(manager->videoSource()->id(), QString("9"));
    // Fetched again because the raw pointer from above belonged to the source made for member 8,
    // which was replaced when member 9 took over.
    source = qobject_cast<KivoTovrinSourceModel*>(manager->videoSource().data());
    emit streams.streamAdded(TStreamInfo{kSelf, "", "mac_aux_7", "", 1});
    EXPECT_EQ(source->defaultStream(), streams.local);
    EXPECT_TRUE(take().isEmpty());

    EXPECT_TRUE(manager->update({}));
    EXPECT_FALSE(manager->isSharingScreen());
    EXPECT_TRUE(take().isEmpty()) << "clearing stops no stream";
}

TEST_F(ShareScreenMgrTest, ARemoteCloseOfTheOwnShareIsToldBeforeThePublishStops) {
    const TShareModelSharedPointer own = screenShare("s1", kSelf);
    const TShareModelSharedPointer theirs = screenShare("s2", kOther);
    shares.shares = {own, theirs};
    enter();
    manager->update(own);
    take();

    // Member 8 closes the user's share. The operator is not the user, so the machine hears
    // endupByRemote first, before the publishing stops and endup follows.
    shares.close(own, 8);
    EXPECT_EQ(take(), (QStringList{"machine:endupByRemote", "stopPublish:1", "machine:endup:7:7"}));
    EXPECT_EQ(manager->getShareModel(), nullptr);
    // close() took the share off the list, so it is put back before it can be closed again, this
    // time by the user.
    shares.shares << own;
    shares.close(own, 7);
    EXPECT_EQ(take(), (QStringList{"stopPublish:1", "machine:endup:7:7"})) << "closed by the user";
    // The endup entry follows the share's creator and not the operator: the user, 7, closes here
    // and the entry still reads 8:8, just as the own share closed by 8 gave 7:7.
    shares.close(theirs, 7);
    EXPECT_EQ(take(), (QStringList{"stopAux:8", "machine:endup:8:8"}));

    TShareModelSharedPointer media = screenShare("m1", kSelf);
    media->setContentType(kShareContentMediaFile);
    emit shares.listItemUpdated(media, false, 8);
    emit shares.listItemUpdated(own, true, 8);
    EXPECT_TRUE(take().isEmpty()) << "another kind, or an added share";
}

TEST_F(ShareScreenMgrTest, StartingChecksTheRightTheCurrentScreenShareAndTheOwnMedia) {
    enter();
    self->setShareEnabled(false);
    take();
    manager->startScreenShare();
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_zizizuvAzer_no_permission_tips});
    self->setShareEnabled(true);

    // The share is made current without being listed in `shares.shares`, so the refusal below
    // rests on the current share alone.
    manager->update(screenShare("s2", kOther));
    take();
    manager->startScreenShare();
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_sharing_screen});
    EXPECT_TRUE(take().isEmpty());
    manager->update({});

    TShareModelSharedPointer media = screenShare("m1", kSelf);
    media->setContentType(kShareContentMediaFile);
    TShareModelSharedPointer othersMedia = screenShare("m2", kOther);
    othersMedia->setContentType(kShareContentMediaFile);
    // The other member's media comes first in the list on purpose: the later "closeShare:m1" shows
    // that the own one is looked for, not just the first media share found.
    shares.shares = {othersMedia, media};
    manager->startScreenShare();
    EXPECT_EQ(dialog.message(), KivoWordings::m_sharing_media_to_share_screen);
    EXPECT_TRUE(take().isEmpty()) << "nothing starts before the answer";
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    EXPECT_TRUE(shares.calls.isEmpty());
    manager->startScreenShare();
    // The right is taken away while the question is open, so confirming must check it again
    // instead of relying on the check made before asking.
    self->setShareEnabled(false);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(shares.calls.isEmpty()) << "the right went before the answer";
    self->setShareEnabled(true);
    take();

    manager->startScreenShare();
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_EQ(shares.calls, QStringList{"closeShare:m1"});
    EXPECT_TRUE(take().isEmpty()) << "the media share closes first";
    sorvel_test::LogCapture log;
    // One recorded request is answered twice, first with a failure and then with success. The
    // journal is not read in between, so a start after the failure too would show as a second
    // tryStart below.
    shares.failLast(-3);
    EXPECT_EQ(log.countAnywhere("fail to close previous share media, error code: -3"), 1);
    shares.succeedLast();
    EXPECT_EQ(take(), QStringList{"machine:tryStart"});

    // With no own media share left there is nothing to ask, and the machine is started directly.
    shares.shares.clear();
    manager->startScreenShare();
    EXPECT_EQ(take(), QStringList{"machine:tryStart"});
    EXPECT_TRUE(tooltips->take().isEmpty());
}

TEST_F(ShareScreenMgrTest, WithoutAScreenNothingStarts) {
    enter();
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>());
    sorvel_test::LogCapture log;
    manager->startScreenShare();
    // The replacement backend is removed before the checks, so it is in force only for the one
    // call under test.
    ScreenInfo::setBackend(nullptr);
    EXPECT_EQ(log.countAnywhere("lost all screens, ABORT"), 1);
    EXPECT_TRUE(take().isEmpty());
    EXPECT_TRUE(tooltips->take().isEmpty());
}

TEST_F(ShareScreenMgrTest, EndingAnotherMembersShareAsksFirstAndRechecksTheRight) {
    sorvel_test::EnglishWordings english;  // a real text, with its placeholder
    enter();
    const TShareModelSharedPointer theirs = screenShare("s2", kOther);
    EXPECT_FALSE(manager->closeSharingModel(theirs)) << "no screen share is current";
    manager->update(theirs);
    self->setShareEnabled(false);
    EXPECT_FALSE(manager->closeSharingModel(theirs));
    EXPECT_EQ(dialog.get(), nullptr);
    self->setShareEnabled(true);

    // True means that the question was put, not that the share has ended. The close request is
    // made only once the answer is confirmed.
    ASSERT_TRUE(manager->closeSharingModel(theirs));
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    EXPECT_TRUE(shares.calls.isEmpty()) << "declined";

    ASSERT_TRUE(manager->closeSharingModel(theirs));
    EXPECT_EQ(dialog.message(),
              KivoWordings::m_make_sure_to_end_other_screen_sharing_p.arg("name of 8"));
    EXPECT_TRUE(dialog.message().contains("name of 8")) << "the sharer is named";
    EXPECT_FALSE(dialog.message().contains("%1"));
    self->setShareEnabled(false);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_TRUE(shares.calls.isEmpty()) << "the right was lost before the answer";

    self->setShareEnabled(true);
    ASSERT_TRUE(manager->closeSharingModel(theirs));
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_EQ(shares.calls, QStringList{"closeShare:s2"});
}

// The services still list the user's own share (its close was lost): the
// question asks to end the user's own share, never "theirs".
TEST_F(ShareScreenMgrTest, EndingTheOwnShareShownAsCurrentAsksAboutTheOwnShare) {
    sorvel_test::EnglishWordings english;
    enter();
    const TShareModelSharedPointer own = screenShare("s1", kSelf);
    manager->update(own);
    ASSERT_TRUE(manager->closeSharingModel(own));
    // The wording depends on who created the share. The close request after confirming takes the
    // same form as for another member's share.
    EXPECT_EQ(dialog.message(), KivoWordings::m_make_sure_to_end_screen_sharing);
    ASSERT_TRUE(dialog.press(KivoWordings::m_confirm));
    EXPECT_EQ(shares.calls, QStringList{"closeShare:s1"});
}

TEST_F(ShareScreenMgrTest, RoomEventsReachTheMachineAndAKickOutOrLeaveDeletesIt) {
    struct Case {
        int event;
        QStringList told;
    };
    // Each list is everything the machine hears from the event. A kick-out is reported with its
    // code and reason before uninitialize, while leaving brings uninitialize alone.
    const QVector<Case> cases = {
        {TInRoomEvent::kKickedOut, {"machine:kickout:0:102", "machine:uninitialize"}},
        {TInRoomEvent::kLeaveRoom, {"machine:uninitialize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        enter();
        // A QPointer turns null when its object is deleted, so the test can watch the machine go
        // without owning it. The wait further down allows for a deletion that does not happen at
        // once.
        QPointer<sorvel_test::RecordingSharingScreenManager> made = machine();
        ASSERT_FALSE(made.isNull());
        // Code 5 and the temporary flag are passed on as "disconnect:5:1". A temporary break
        // leaves the machine in place, so the reconnect after it is heard as well.
        post(TInRoomEvent::kDisconnected, 5, TInRoomEvent::kParamTemporaryDisconnect, true);
        post(TInRoomEvent::kTemporaryReconnected, 0);
        EXPECT_EQ(take(), (QStringList{"machine:disconnect:5:1", "machine:reconnect:0"}));

        // Both cases carry the kick-out reason, but only the kick-out event uses it: the list for
        // leaving holds no such entry.
        post(c.event, 0, TInRoomEvent::kParamKickOutReason,
             QVariant::fromValue(KivoGateway::RoomKickOutNotify::kKickOutReasonRemovedByService));
        EXPECT_EQ(take(), c.told);
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return made.isNull(); }));
        EXPECT_EQ(manager->getPlayParam().encodeWidth, 640) << "preset 2 without a machine";
        // No machine is left to be told, so the event must pass without a journal entry. The next
        // round of the loop then enters again and gets a new machine.
        post(TInRoomEvent::kDisconnected, 0, TInRoomEvent::kParamTemporaryDisconnect, false);
        EXPECT_TRUE(take().isEmpty());
    }
}

TEST_F(ShareScreenMgrTest, TheCurrentShareGoesWhenTheRoomDropsOrTheUserWaits) {
    enter();
    const TShareModelSharedPointer theirs = screenShare("s2", kOther);
    manager->update(theirs);
    post(TInRoomEvent::kDisconnected, 0, TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_EQ(manager->getShareModel(), theirs) << "a temporary break keeps it";
    post(TInRoomEvent::kDisconnected, 0, TInRoomEvent::kParamTemporaryDisconnect, false);
    EXPECT_EQ(manager->getShareModel(), nullptr);

    manager->update(theirs);
    // The same event type announces the start and the end of waiting, and only the value true
    // drops the share.
    post(TInRoomEvent::kWaitingStateChanged, 0, TInRoomEvent::kParamWaiting, false);
    EXPECT_EQ(manager->getShareModel(), theirs);
    post(TInRoomEvent::kWaitingStateChanged, 0, TInRoomEvent::kParamWaiting, true);
    EXPECT_EQ(manager->getShareModel(), nullptr);
}

TEST_F(ShareScreenMgrTest, AStateMachineTipIsAnOkDialogAndOnlyAuxPublishStatesAreLogged) {
    enter();
    emit machine()->showTipDialog("tip text");
    EXPECT_EQ(dialog.message(), "tip text");
    EXPECT_EQ(dialog.title(), QString());

    sorvel_test::LogCapture log;
    // Both the stream ID and the channel have to be auxiliary. The second signal has a main
    // stream's ID and the third comes on the main channel, so just the first of the three is
    // logged.
    emit streams.publishStateUpdated("mac_aux_7_r", KIVO::STRATA::KivoPublishChannelAux,
                                     KIVO::STRATA::KivoPublisherStatePublishing);
    emit streams.publishStateUpdated("mac_main_7_r", KIVO::STRATA::KivoPublishChannelAux,
                                     KIVO::STRATA::KivoPublisherStatePublishing);
    emit streams.publishStateUpdated("mac_aux_7_r", KIVO::STRATA::KivoPublishChannelMain,
                                     KIVO::STRATA::KivoPublisherStatePublishing);
    EXPECT_EQ(log.countAnywhere("stream id:"), 1);
    EXPECT_EQ(log.countAnywhere("channel: aux state: publishing"), 1);
}

// The main-window manager and recording find the manager by ID and follow
// its signals by these signatures.
TEST_F(ShareScreenMgrTest, TheLandedCallersFindItByIdAndFollowItsSignalsBySignature) {
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    // One object is registered under two IDs, because callers look up each interface by its own.
    meeting->addInterface("Sorvel.ITShareScreenMgr", manager.get());
    meeting->addInterface("Sorvel.ITShareScreenUIMgr", manager.get());
    ASSERT_NE(context_helper::inMeetingInstance<ITShareScreenMgr>(), nullptr);
    ASSERT_NE(context_helper::inMeetingInstance<ITShareScreenUIMgr>(), nullptr);
    enter();
    LandedCaller caller;
    const QString id = QStringLiteral("Sorvel.ITShareScreenMgr");
    const auto kMeeting = TContextEngine::kContextTypeInMeeting;
    ASSERT_TRUE(context_helper::tconnect(kMeeting, id, SIGNAL(mainWindowVisibleRequest(bool)),
                                         &caller, SLOT(onVisible(bool)), Qt::UniqueConnection));
    // The leading 2 is what Qt's SIGNAL macro puts before a signature, so this text has the same
    // form as the SIGNAL(...) argument above. Such connections are matched by text at run time, so
    // a renamed signal or changed parameter would still compile and fail only in these assertions.
    ASSERT_TRUE(context_helper::tconnect(kMeeting, id, "2playParamChanged()", &caller,
                                         SLOT(onParams()), Qt::UniqueConnection));
    ASSERT_TRUE(context_helper::tconnect(kMeeting, id, "2stopScreenShare()", &caller,
                                         SLOT(onStop()), Qt::UniqueConnection));
    emit machine()->roomWindowVisibleRequested(true);
    emit machine()->playParamChanaged();
    emit machine()->stopScreenShare();
    EXPECT_EQ(caller.heard, (QStringList{"visible:1", "params", "stop"}));
    EXPECT_EQ(context_helper::inMeetingInstance<ITShareScreenMgr>()->getPlayParam().encodeWidth,
              1280)
        << "the machine's parameters";
}

}  // namespace

#include "share_screen_mgr_test.moc"
