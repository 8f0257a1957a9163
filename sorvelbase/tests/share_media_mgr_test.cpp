// The media share manager over the engine stand-in's media player, the room
// doubles and the real dialog and tooltip managers: the share check, the
// sharer's publishing and state sends, the other members' pulling and
// following of side information, room mode and room events, and the
// replace and close dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "interfaces/services/stream/t_media_player.h"
#include "managers/global/ui/dialog/t_dialog_ui_mgr.h"
#include "managers/in_room/ui/room_dialog/t_room_dialog_ui_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_player_handler.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "support/english_wordings.h"
#include "support/file_dialog_answer.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/recording_doubles.h"
#include "support/media_share_world.h"
#include "support/shown_dialog.h"
#include "testing/qt_wait.h"

using sorvel::global::mgr::TDialogUIMgr;
using sorvel::inroom::mgr::TShareMediaMgr;
using sorvel::inroom::mgr::TShareMediaPlayerHandler;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::InRoomFixture;
using sorvel_test::TestFrame;

namespace {

constexpr auto kShareMode = ITRoomStatusService::kRoomModeShare;
constexpr auto kVideoMode = ITRoomStatusService::kRoomModeVideo;

// Fixture around one media share manager and the doubles it talks to. Each test calls enter()
// first, then drives the manager through shares, room mode, room events or engine notices, and
// reads the result from recorded calls, tooltips, dialogs and the two lists at the end of the
// class.
class ShareMediaMgrTest : public sorvel_test::MediaShareWorld {
  protected:
    void SetUp() override {
        MediaShareWorld::SetUp();
        KivoWordings::translate();
        // The dialog manager is registered by interface name in the global context before a media
        // manager exists, so it can be found there from the start.
        TContextEngine::context(TContextEngine::kContextTypeGlobal)
            ->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), &dialogs);
        window.resize(800, 600);
        dialogs.addWindow(&window, ITDialogUIMgr::kWindowPrimaryMain);
        // The mode is written straight into the double, as there is no manager yet to react; tests
        // that want a reaction call setRoomMode() instead.
        room->roomStatus->mode = kShareMode;
    }
    void TearDown() override {
        // The manager goes first, while the doubles it uses still exist. Draining then runs what
        // its end left queued, before the base class takes the world down.
        manager.reset();
        kivo_testing::drainEvents();
        MediaShareWorld::TearDown();
    }

    // Makes the manager and lets it enter the room, which is when it gets its player handler and
    // actions. The two signals are connected before the event, so anything told during entering is
    // recorded too.
    void enter() {
        manager.reset(new TShareMediaMgr);
        QObject::connect(manager.get(), &TShareMediaMgr::updatePlayerStateFromRemote, manager.get(),
                         [this](ITShareMediaMgr::VideoPlayState state) { remoteStates << int(state); });
        QObject::connect(manager.get(), &TShareMediaMgr::updateProgressValue, manager.get(),
                         [this](qint64 seconds) { progress << seconds; });
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
        QAction* play = manager->getPlayerAction(ITShareMediaMgr::kActionPlay);
        ASSERT_NE(play, nullptr);
        // The handler is reached as the parent of the play action. The pointer is good until an
        // event drops or replaces the player, after which a test must not use it.
        handler = qobject_cast<TShareMediaPlayerHandler*>(play->parent());
        ASSERT_NE(handler, nullptr);
    }
    // The shares of the room, `current` shown by the manager.
    void show(const QVector<TShareModelSharedPointer>& list, const TShareModelSharedPointer& current) {
        // The list and the current share are in place before update(), so the manager finds the
        // same room state whichever double it asks.
        shares.shares = list;
        shareMgr.current = current;
        manager->update(current);
    }
    // A file loaded by the sharer's player and its share asked for (a video
    // without waiting for its picture).
    void loadOwn(const QString& name) {
        // Waits for whichever comes first, the share request or the running 2000 ms timer. If it
        // is the timer, it is fired by hand, and the request must then be made within that same
        // call.
        const QString path = mediaFile(name);
        handler->loadResource(path);
        const auto asked = [&] { return shares.calls.contains("shareVideo:" + path); };
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return asked() || runningTimer(2000); }));
        if (!asked())
            runningTimer(2000)->fire();
        ASSERT_TRUE(asked());
    }
    KivoTovrinSourceModel* source() const {
        // Answers null without a source. The pointer belongs to the manager's shared pointer, so
        // it is fetched anew instead of being kept across a change of share.
        return qobject_cast<KivoTovrinSourceModel*>(manager->videoSource().data());
    }
    // The side information goes in as a string, not as an object, so the notice holds JSON text
    // inside JSON and the receiver has to parse twice. That lets a test send text that is not JSON
    // at all.
    static QString seiNotify(const QString& streamId, const QString& sei) {
        const QJsonObject data{{"stream_id", streamId}, {"seiData", sei}};
        return QString::fromUtf8(QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact));
    }
    // The state comes first in the arguments but last in the text: syncMessage(3, 12) gives a
    // ratio of 12 and a state of 3. The keys are in alphabetical order, as QJsonObject writes
    // them, so the text can be compared directly with what was sent.
    static QString syncMessage(int state, qint64 ratio) {
        return QStringLiteral("{\"data\":{\"shareMedia\":{\"video_play_ratio\":%1,\"video_play_state\":%2}}}")
            .arg(ratio)
            .arg(state);
    }
    // The text of the latest side information the engine sent.
    static QString lastSei() {
        // The recorded arguments of the engine call form a JSON array, whose first item is the
        // text.
        const QJsonArray args =
            QJsonDocument::fromJson(QByteArray::fromStdString(engineArgs("kivo_strata_send_sei"))).array();
        return args.at(0).toString();
    }

    QWidget window;
    TDialogUIMgr dialogs;
    // Holds on to the dialog manager and therefore has to be declared after it.
    sorvel_test::ShownDialog dialog{dialogs};
    std::unique_ptr<TShareMediaMgr> manager;
    // Not owned; set by enter().
    TShareMediaPlayerHandler* handler = nullptr;
    // States told by the manager, as numbers: 1 is initial, 2 playing and 3 paused, the same
    // numbers as in the side information.
    QVector<int> remoteStates;
    QVector<qint64> progress;
};

// Each row also breaks a rule that is checked later, so the tip that appears proves the order:
// waiting comes before the right, the right before a current screen share, and that before the
// limit on media shares.
TEST_F(ShareMediaMgrTest, TheShareCheckRefusesInItsOrder) {
    enter();
    chosen = mediaFile("song.mp3");
    const TShareModelSharedPointer screen = mediaShare("s1", "u2");
    screen->setContentType(kShareContentScreen);
    // Two media shares of other members, which is as many as the room allows.
    const QVector<TShareModelSharedPointer> full = {mediaShare("a", "u2"), mediaShare("b", "u3")};
    const struct {
        const char* name;
        bool waiting;
        bool right;
        TShareModelSharedPointer current;
        QVector<TShareModelSharedPointer> list;
        QStringList tips;
    } cases[] = {
        {"waiting, without the right too", true, false, {}, {}, {}},
        {"no right", false, false, screen, full, {KivoWordings::m_zizizuvAzer_no_permission_tips}},
        {"a screen share is current", false, true, screen, full, {KivoWordings::m_sharing_screen}},
        {"the limit is reached", false, true, {}, full, {KivoWordings::m_media_play_beyond_limit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        self->meetingAttributesForWrite().setIsWait(c.waiting);
        self->setShareEnabled(c.right);
        shareMgr.current = c.current;
        shares.shares = c.list;
        // The local and the cloud entrance share one check, so each row gives its tips twice, and
        // an empty list stays empty.
        manager->openLocalMedia();
        EXPECT_FALSE(manager->openCloudMedia(QStringLiteral("cloud-1"), QStringLiteral("talk.mp4")));
        QStringList twice = c.tips;
        twice += c.tips;
        EXPECT_EQ(tooltips->take(), twice);
        // The refusal comes before the file dialog, so the member is not asked to choose a file in
        // vain.
        EXPECT_TRUE(chooserFolders.isEmpty());
    }
    // Work still queued is run first; otherwise a late request could slip past the two checks
    // below.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(shares.calls.isEmpty());
    // Entering made the handler, but the engine's player is not created until a file is really to
    // be loaded.
    EXPECT_EQ(engineCalls("kivo_strata_create_media_player"), 0);

    // One media share under a limit of two leaves room for this one.
    self->meetingAttributesForWrite().setIsWait(false);
    self->setShareEnabled(true);
    shares.shares = {full.front()};
    manager->openLocalMedia();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("shareVideo:" + chosen); }));
    // The wording has a place for the patterns, so the translated text and the list of file
    // endings stay apart.
    EXPECT_EQ(chooserFilters, QStringList{KivoWordings::m_file_dialog_filter_media_p.arg(
                                  "*.mp3 *.wav *.aac *.m4a *.avi *.mov *.mp4 *.m4v *.flv *.3gp")});
    // The next dialog opens where this file was.
    shares.shares.clear();
    chosen.clear();
    manager->openLocalMedia();
    // The empty choice counts as a cancelled dialog, but the folder it was to open in has been
    // recorded by then.
    ASSERT_FALSE(chooserFolders.isEmpty());
    EXPECT_EQ(chooserFolders.last(), folder.path());
    // Cancelled: nothing loads.
    EXPECT_EQ(engineCalls("kivo_strata_media_player_load_resource"), 1);
}

// The real dialog, read from its widgets: its title and filter in the
// interface language, its size, and a start in a folder that exists, its file name box
// empty, on a home without a desktop folder.
TEST_F(ShareMediaMgrTest, TheMediaDialogShowsItsTextsInTheLanguageAndStartsInAFolderThatExists) {
    enter();
    // Without a chooser of the test's own, openLocalMedia() shows the real file dialog.
    sorvel::inroom::mgr::TShareMediaMgr::setFileChooser(nullptr);
    const sorvel_test::ScratchHome home;
    ASSERT_TRUE(home.ready());
    const QString documents = home.documents();
    const QString patterns =
        QStringLiteral("(*.mp3 *.wav *.aac *.m4a *.avi *.mov *.mp4 *.m4v *.flv *.3gp)");
    const struct {
        const char* language;
        const char* title;
        const char* filter;
    } cases[] = {
        {"en", "Open Media File", "Media files "},
        {"zh_CN", "打开媒体文件", "媒体文件 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        sorvel_test::LanguageWordings wordings(c.language);
        ASSERT_TRUE(wordings.loaded());
        sorvel_test::FileDialogSeen seen;
        // Has to be arranged before openLocalMedia(), which returns after the dialog has been
        // answered; that is why the record can be read on the next line. The empty path cancels
        // the dialog.
        sorvel_test::answerNextFileDialog(QString(), &seen);
        manager->openLocalMedia();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, QString::fromUtf8(c.title));
        // The expected filter is the translated label followed by the patterns, which are the same
        // in both languages.
        EXPECT_EQ(seen.nameFilters, QStringList{QString::fromUtf8(c.filter) + patterns});
        EXPECT_EQ(seen.typeShown, QString::fromUtf8(c.filter) + patterns);
        EXPECT_EQ(seen.fileName, QString());
        EXPECT_EQ(seen.directory, documents);
        // Large enough for its places and columns to show whole.
        EXPECT_GE(seen.size.width(), 800);
        EXPECT_GE(seen.size.height(), 520);
    }
    // With no documents folder either: the home folder.
    ASSERT_TRUE(QDir(documents).removeRecursively());
    // No wordings object of the loop is alive here, so just the folder and the file name box are
    // compared, not the texts.
    sorvel_test::FileDialogSeen seen;
    sorvel_test::answerNextFileDialog(QString(), &seen);
    manager->openLocalMedia();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.fileName, QString());
    EXPECT_EQ(seen.directory, home.home());
    // All the dialogs above were cancelled, so no file may have reached the engine.
    EXPECT_EQ(engineCalls("kivo_strata_media_player_load_resource"), 0);
}

TEST_F(ShareMediaMgrTest, TheSharersShareIsPublishedOnlyInShareModeAndNotWaiting) {
    enter();
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    const TShareModelSharedPointer other = mediaShare("m2", "u2");
    // Publishing and pulling do not depend on which share is current: the own share is shown, yet
    // the other member's stream is pulled as well.
    show({own, other}, own);
    // The order counts too: the video settings and the fill mode are given before publishing
    // begins.
    EXPECT_EQ(streams.calls, QStringList({"videoConfig:1:1280x720@15", "fillMode:1:0", "publishAux:0",
                                          "playAux:u2"}));
    ASSERT_NE(source(), nullptr);
    // The sharer watches the local stream and does not pull the own share back from the room.
    EXPECT_EQ(source()->defaultStream(), streams.streamOf("local_aux"));
    // The sharer's own video keeps its picture while paused; others' do not.
    EXPECT_TRUE(source()->isKeepLastFrame());
    EXPECT_FALSE(source()->isAudioOnly());
    // The own player is the origin of the state, so nothing is told as if it came from a remote
    // member.
    EXPECT_TRUE(remoteStates.isEmpty());

    // The room going to video mode stops both streams and pauses the media.
    streams.calls.clear();
    // The manager reacts within the call, so the recorded calls can be read at once.
    room->roomStatus->setRoomMode(kVideoMode);
    EXPECT_EQ(streams.calls, QStringList({"stopPublish:1", "stopAux:u2"}));
    EXPECT_EQ(own->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);

    // Back in share mode, waiting keeps them stopped.
    self->meetingAttributesForWrite().setIsWait(true);
    streams.calls.clear();
    room->roomStatus->setRoomMode(kShareMode);
    // The change of mode is still acted on while waiting, but the answer is to stop both streams
    // again, not to start them.
    EXPECT_EQ(streams.calls, QStringList({"stopPublish:1", "stopAux:u2"}));
    streams.calls.clear();
    // The end of waiting is enough to start both streams again, with no further change of mode.
    self->meetingAttributesForWrite().setIsWait(false);
    EXPECT_EQ(streams.calls, QStringList({"videoConfig:1:1280x720@15", "fillMode:1:0", "publishAux:0",
                                          "playAux:u2"}));
}

TEST_F(ShareMediaMgrTest, TheSharersFramesAndStateGoToTheRoom) {
    enter();
    loadOwn("clip.mp4");
    // Starts out paused, so that setting it to playing below is a real change.
    const TShareModelSharedPointer own = mediaShare("m1", "me", false, TShareModel::kVideoPlayStatePaused);
    show({own}, own);
    const int index = handler->player()->getIndex();
    TestFrame frame(16, 16, 5, 5, 5, 255);
    kivo_strata_fake_fire_media_player_video_frame(const_cast<const unsigned char**>(frame.planes),
                                                  frame.lengths, frame.library(), index);
    // The frame takes its way to the room in its own time, hence the wait. The 1 marks the stream
    // for the room and the 0 further down the local preview.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return streams.count("videoFrame:1") >= 1; }));

    // The share's state playing starts the sharer's player; its state goes out.
    own->setVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    // The model's change starts the player, and the player's own state then goes out by several
    // roads: to the share service here, and as side information and extra stream information
    // below.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("syncMediaPlayState:m1:2"); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return engineCalls("kivo_strata_send_sei") >= 1; }));
    const QString sent = lastSei();
    // The position of a playing file is not known exactly, so the text is compared up to the ratio
    // and after it, leaving the number out.
    EXPECT_TRUE(sent.startsWith("{\"data\":{\"shareMedia\":{\"video_play_ratio\":")) << sent.toStdString();
    EXPECT_TRUE(sent.endsWith(",\"video_play_state\":2}}}")) << sent.toStdString();
    EXPECT_EQ(engineArgs("kivo_strata_send_sei").substr(engineArgs("kivo_strata_send_sei").size() - 3), ",1]");
    ASSERT_GE(engineCalls("kivo_strata_set_stream_extra_info"), 1);
    EXPECT_NE(engineArgs("kivo_strata_set_stream_extra_info").find("video_play_state"), std::string::npos);

    // Positions go out in whole seconds.
    for (const auto& c : {std::make_pair(999ull, 0), std::make_pair(1000ull, 1), std::make_pair(65400ull, 65)}) {
        // The handler gives milliseconds and the message carries seconds, cut off and not rounded:
        // 999 becomes 0, 1000 becomes 1 and 65400 becomes 65.
        emit handler->syncStateAndProgressRequest(TShareModel::kVideoPlayStatePaused, c.first);
        ASSERT_TRUE(kivo_testing::drainQueued());
        EXPECT_EQ(lastSei(), syncMessage(3, c.second));
    }

    // In video mode frames still reach the local preview, not the room.
    room->roomStatus->setRoomMode(kVideoMode);
    // Cleared after the change of mode, so that the counts below concern the next frame alone.
    streams.calls.clear();
    kivo_strata_fake_fire_media_player_video_frame(const_cast<const unsigned char**>(frame.planes),
                                                  frame.lengths, frame.library(), index);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return streams.count("videoFrame:0") >= 1; }));
    // This check means something because the preview has been waited for: the frame was handled,
    // and still none went to the room.
    EXPECT_EQ(streams.count("videoFrame:1"), 0);
}

TEST_F(ShareMediaMgrTest, AnotherMembersShareIsPulledAndFollowsItsSideInformation) {
    enter();
    const TShareModelSharedPointer other = mediaShare("m2", "u2", false, TShareModel::kVideoPlayStatePaused);
    shares.shares = {other};
    EXPECT_TRUE(manager->update(other));
    // A paused share shows paused, though its stream is pulled.
    EXPECT_EQ(remoteStates, QVector<int>{3});
    // Showing a share for the first time asks for the pulling twice; the refresh below asks once.
    // A change in how often the manager asks will show up here.
    EXPECT_EQ(streams.calls, QStringList({"playAux:u2", "playAux:u2"}));
    // The stream's name is the member's ID followed by _media_0, so u2 shares through u2_media_0.
    EXPECT_EQ(source()->defaultStream(), streams.streamOf("u2_media_0"));
    EXPECT_FALSE(source()->isKeepLastFrame());
    EXPECT_FALSE(source()->isMainStream());
    EXPECT_EQ(manager->getShareModel(), other);

    // The same share again refreshes only the pulling.
    streams.calls.clear();
    // Keeping the pointer proves that the source itself stays; a new one would make the picture
    // start over.
    const QSharedPointer<KivoVideoSourceModel> before = manager->videoSource();
    manager->update(other);
    EXPECT_EQ(streams.calls, QStringList{"playAux:u2"});
    EXPECT_EQ(manager->videoSource(), before);
    EXPECT_EQ(remoteStates, QVector<int>{3});

    KivoGatewayManager* gateway = KivoGatewayManager::instance();
    sorvel_test::LogCapture log;
    // Another stream's, and other keys, change nothing.
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u3_media_0", syncMessage(1, 9)));
    // The right stream and a valid message, but under another notice key, so it must be passed
    // over.
    emit gateway->notify(KivoGateway::kNotifyShareStatus, seiNotify("u2_media_0", syncMessage(1, 9)));
    // Unreadable side information is logged.
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u2_media_0", "not json"));
    // Each of the three messages gets one step further than the one before: text that does not
    // parse, JSON without shareMedia, and shareMedia without a ratio. Each has its own warning,
    // counted below.
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u2_media_0", "{\"data\":{}}"));
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei,
                         seiNotify("u2_media_0", "{\"data\":{\"shareMedia\":{\"video_play_state\":1}}}"));
    EXPECT_TRUE(progress.isEmpty());
    // The last message did carry the state 1, but without a ratio none of it is applied, so the
    // share stays paused.
    EXPECT_EQ(other->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "play sei json format error"), 1);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "json lack of shareMedia"), 1);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "json lack of state or ratio"), 1);

    // The sharer's state and position.
    remoteStates.clear();
    // State 3 is what the share already has, so the position 12 is told and no state is.
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u2_media_0", syncMessage(3, 12)));
    EXPECT_EQ(progress, QVector<qint64>{12});
    EXPECT_TRUE(remoteStates.isEmpty()) << "the state did not change";
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u2_media_0", syncMessage(2, 13)));
    EXPECT_EQ(remoteStates, QVector<int>{2});
    EXPECT_EQ(other->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying);

    // The stream's extra information takes the same road, queued from the engine's thread.
    streams.calls.clear();
    // Here the same content arrives as a parsed map instead of text in a notice.
    const QVariantMap extra =
        QJsonDocument::fromJson(syncMessage(1, 20).toUtf8()).object().toVariantMap();
    emit room->entrance->eventHandler->streamExtraInfoUpdate(QStringLiteral("u2_media_0"), extra);
    // The third position after 12 and 13. It arrives through the event queue and must be waited
    // for.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return progress.size() == 3; }));
    EXPECT_EQ(progress.last(), 20);
    EXPECT_EQ(remoteStates, QVector<int>({2, 1}));
    // The state 1 means that the sharer's media has stopped, so its stream is no longer pulled.
    EXPECT_EQ(streams.calls, QStringList{"stopAux:u2"});
    EXPECT_EQ(other->getVideoPlayState(), TShareModel::kVideoPlayStateInitial);

    // No share: the shown one stops and is forgotten.
    streams.calls.clear();
    // Receivers of the state are told 1 before the share is forgotten, so a view does not go on
    // showing it as playing.
    manager->update(nullptr);
    ASSERT_FALSE(remoteStates.isEmpty());
    EXPECT_EQ(remoteStates.last(), 1);
    EXPECT_EQ(streams.calls, QStringList{"stopAux:u2"});
    EXPECT_EQ(manager->getShareModel(), nullptr);
    // Without a current share the same stream's messages go nowhere, and the count of positions
    // stays at 3.
    emit gateway->notify(KivoGateway::kNotifyStrataReceiveSei, seiNotify("u2_media_0", syncMessage(2, 30)));
    EXPECT_EQ(progress.size(), 3);
}

TEST_F(ShareMediaMgrTest, AStreamAddedLaterBindsTheSourceAndExistingStreamsShowAtEntering) {
    // Set before entering, because the first list of shares is matched against the streams that
    // exist by then.
    streams.existing = {QStringLiteral("u3_media_0")};
    enter();
    const TShareModelSharedPointer a = mediaShare("m2", "u2");
    const TShareModelSharedPointer b = mediaShare("m3", "u3");
    shares.setShares({a, b});
    // The share b is chosen though a stands first in the list, because it is b's stream that
    // already exists.
    EXPECT_EQ(manager->getShareModel(), b);
    // Only the first list after entering.
    streams.existing = {QStringLiteral("u2_media_0")};
    // Now the stream of u2 exists instead, but a later list must not take the member away from the
    // share on show.
    shares.setShares({a, b});
    EXPECT_EQ(manager->getShareModel(), b);

    // The source is emptied first, so that the binding done by the added stream can be seen.
    source()->attachDefaultStream({});
    streams.calls.clear();
    emit streams.streamAdded(TStreamInfo{QStringLiteral("u2"), {}, QStringLiteral("u2_media_0"), {}, 1});
    EXPECT_TRUE(streams.calls.isEmpty()) << "not the current share's stream";
    // The stream matches the current share's member, so it is pulled and bound to the source
    // already in place, without another update().
    emit streams.streamAdded(TStreamInfo{QStringLiteral("u3"), {}, QStringLiteral("u3_media_0"), {}, 1});
    EXPECT_EQ(streams.calls, QStringList{"playAux:u3"});
    EXPECT_EQ(source()->defaultStream(), streams.streamOf("u3_media_0"));
}

TEST_F(ShareMediaMgrTest, ReplacingTheOwnShareClosesItFirst) {
    enter();
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    own->setTitle(QStringLiteral("first.mp4"));
    // The own share is in the room's list but not shown by the manager, so the question has to
    // come from the list and not from the current share.
    shares.shares = {own};
    chosen = mediaFile("second.mp3");
    manager->openLocalMedia();
    ASSERT_NE(dialog.get(), nullptr);
    EXPECT_EQ(dialog.message(), QStringLiteral("%1\n%2").arg(
                                    KivoWordings::m_current_sharing_media_file_p.arg("first.mp4"),
                                    KivoWordings::m_end_current_media_play_and_begin_new_on));
    EXPECT_TRUE(chooserFolders.isEmpty()) << "the file is chosen after the answer";

    // Declined: nothing.
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel) || dialog.press(dialog.buttonTexts().value(0)));
    // The dialog closes through the event loop, so each round waits until it is gone before the
    // next one starts.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() == nullptr; }));
    EXPECT_TRUE(shares.calls.isEmpty());

    // Accepted with the file dialog cancelled: the old share stays.
    chosen.clear();
    manager->openLocalMedia();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    // The second button accepts, the first declines.
    ASSERT_TRUE(dialog.press(dialog.buttonTexts().value(1)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() == nullptr; }));
    // One dialog for the files in total: the declined round before this one opened none.
    EXPECT_EQ(chooserFolders.size(), 1);
    // The own share is closed after a file has been chosen, so cancelling costs the member
    // nothing.
    EXPECT_TRUE(shares.calls.isEmpty());

    // Accepted with a file: closed first, opened once the close is reported.
    chosen = mediaFile("second.mp3");
    // From here on the manager really shows the own share, which lets the test see that the new
    // file waits until the old share is gone.
    shareMgr.current = own;
    manager->update(own);
    tooltips->take();
    manager->openLocalMedia();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    ASSERT_TRUE(dialog.press(dialog.buttonTexts().value(1)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("closeShare:m1"); }));
    // One tip comes with the request and the next with the service's answer, so the two are taken
    // apart.
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_ending_sharing_current_module});
    shares.succeedLast();
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_you_have_ended_sharing_module + "first.mp4"});
    // A successful answer is not enough. The new file is loaded when the list reports the removal,
    // so the old and the new share do not use the player at the same time.
    EXPECT_EQ(engineCalls("kivo_strata_media_player_load_resource"), 0) << "the old share is still shown";
    // The list is emptied before the signal, as a manager asking it again would otherwise still
    // find the own share. The false says that the item was removed, not added.
    shares.shares.clear();
    emit shares.listItemUpdated(own, false, 0);
    EXPECT_EQ(manager->getShareModel(), nullptr);
    ASSERT_FALSE(streams.calls.isEmpty());
    EXPECT_EQ(streams.calls.last(), "stopPublish:1");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("shareVideo:" + chosen); }));
}

TEST_F(ShareMediaMgrTest, AFailedCloseOfTheOwnShareSaysSoAndOpensNothing) {
    enter();
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    shares.shares = {own};
    // The cloud entrance asks the same question as the local one when an own share is open.
    manager->openCloudMedia(QStringLiteral("cloud-2"), QStringLiteral("talk.mp4"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    ASSERT_TRUE(dialog.press(dialog.buttonTexts().value(1)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("closeShare:m1"); }));
    tooltips->take();
    shares.failLast(-5);
    // The error code is appended to the wording, so -5 shows as ":-5".
    EXPECT_EQ(tooltips->take(), QStringList{KivoWordings::m_end_sharing_current_module_failure + ":-5"});
    // The share may still end later for another reason. That report must stay silent, as the
    // failed close has already been told to the member.
    emit shares.listItemUpdated(own, false, 0);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(tooltips->take().isEmpty());
}

TEST_F(ShareMediaMgrTest, ClosingAsksWithTheTitleElidedAndClosesOnlyWithTheRight) {
    enter();
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    // 124 characters in all, far too long for the dialog.
    own->setTitle(QString(120, QLatin1Char('w')) + QStringLiteral(".mp4"));
    // True says that the question was put, not that the share was closed.
    EXPECT_TRUE(manager->closeSharingModel(own));
    ASSERT_NE(dialog.get(), nullptr);
    // One question, over the file's name alone.
    EXPECT_EQ(dialog.title(), KivoWordings::m_close_file_tip);
    EXPECT_EQ(dialog.get()->windowTitle(), KivoWordings::m_confirm_to_close_file_title);
    const QString message = dialog.message();
    // The title is shortened in its middle: the beginning stays, U+2026 stands for what was left
    // out, and the file's ending can still be read.
    EXPECT_TRUE(message.startsWith(QString(8, QLatin1Char('w')))) << message.toStdString();
    EXPECT_TRUE(message.contains(QChar(0x2026))) << message.toStdString();
    EXPECT_TRUE(message.endsWith(".mp4"));

    // Declined: nothing.
    ASSERT_TRUE(dialog.press(KivoWordings::m_cancel));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() == nullptr; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(shares.calls.isEmpty());

    // The right lost before the answer: nothing.
    EXPECT_TRUE(manager->closeSharingModel(own));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() != nullptr; }));
    // The right is taken away while the question is open. It has to be checked again at the
    // answer, since the check made before the question no longer holds.
    self->setShareEnabled(false);
    ASSERT_TRUE(dialog.press(dialog.buttonTexts().value(1)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.get() == nullptr; }));
    EXPECT_TRUE(shares.calls.isEmpty());

    self->setShareEnabled(true);
    own->setTitle(QStringLiteral("short.mp4"));
    manager->closeSharingModel(own);
    // A title that fits is shown whole, without the ellipsis.
    EXPECT_EQ(dialog.message(), "short.mp4");
    sorvel_test::keepShot(dialog.get()->grab().toImage(), QStringLiteral("media_close_question.png"));
    ASSERT_TRUE(dialog.press(dialog.buttonTexts().value(1)));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return shares.calls.contains("closeShare:m1"); }));
    shares.succeedLast();
    // Both tips are taken together here, so their order is checked too: first the closing under
    // way, then its end.
    EXPECT_EQ(tooltips->take(), QStringList({KivoWordings::m_ending_sharing_current_module,
                                             KivoWordings::m_you_have_ended_sharing_module + "short.mp4"}));
}

TEST_F(ShareMediaMgrTest, ARemovedShareStopsItsStreamEvenWhenNotCurrent) {
    enter();
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    const TShareModelSharedPointer other = mediaShare("m2", "u2");
    show({own, other}, other);
    // Loads a file so that an engine player exists, which the removal of the own share then has to
    // destroy.
    loadOwn("song.mp3");
    streams.calls.clear();
    emit shares.listItemUpdated(own, false, 0);
    // The streams follow the share that was removed, not the one on show: publishing stops while
    // the share of u2 stays current and is still pulled.
    EXPECT_EQ(streams.calls, QStringList{"stopPublish:1"});
    EXPECT_EQ(manager->getShareModel(), other);
    EXPECT_EQ(engineCalls("kivo_strata_destroy_media_player"), 1);
    // Added shares, other kinds and no share are not this manager's.
    streams.calls.clear();
    // Without a share there is nothing to look up, and the handler must return before it reads a
    // content type or an owner.
    emit shares.listItemUpdated(nullptr, false, 0);
    emit shares.listItemUpdated(other, true, 0);
    const TShareModelSharedPointer board = mediaShare("w1", "u2");
    board->setContentType(kShareContentWhiteboard);
    emit shares.listItemUpdated(board, false, 0);
    EXPECT_TRUE(streams.calls.isEmpty());
    // This time the removed share is the current one, so besides stopping its stream the manager
    // has to forget it.
    emit shares.listItemUpdated(other, false, 0);
    EXPECT_EQ(streams.calls, QStringList{"stopAux:u2"});
    EXPECT_EQ(manager->getShareModel(), nullptr);
}

TEST_F(ShareMediaMgrTest, RoomEventsPauseForgetOrCloseTheShare) {
    enter();
    const TShareModelSharedPointer other = mediaShare("m2", "u2", false, TShareModel::kVideoPlayStatePlaying);
    show({other}, other);
    remoteStates.clear();
    // A temporary loss keeps the share and the player and just pauses, so the member can go on
    // after reconnecting.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                 TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_EQ(remoteStates, QVector<int>{3});
    EXPECT_EQ(other->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    EXPECT_NE(manager->getPlayerAction(ITShareMediaMgr::kActionPlay), nullptr);
    // With the parameter false the room is lost for good: the share is forgotten and the player
    // goes with its actions.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                 TInRoomEvent::kParamTemporaryDisconnect, false);
    EXPECT_EQ(manager->getShareModel(), nullptr);
    EXPECT_EQ(manager->getPlayerAction(ITShareMediaMgr::kActionPlay), nullptr);

    // Leaving closes the own media share that is current.
    const TShareModelSharedPointer own = mediaShare("m1", "me");
    // Set in the share manager alone and not shown through update(), so leaving has to ask there
    // for the current share. It closes it without a question.
    shareMgr.current = own;
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    EXPECT_EQ(shares.calls, QStringList{"closeShare:m1"});
    shares.calls.clear();
    // A share of another member is not this member's to close, so leaving makes no call.
    shareMgr.current = other;
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kLeaveRoom);
    EXPECT_TRUE(shares.calls.isEmpty());
}

TEST_F(ShareMediaMgrTest, WaitingAndKickOutDropThePlayer) {
    enter();
    show({mediaShare("m2", "u2")}, mediaShare("m2", "u2"));
    // The same event with waiting false must change nothing; it is the parameter that decides, not
    // the event's arrival.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kWaitingStateChanged, 0,
                                 TInRoomEvent::kParamWaiting, false);
    EXPECT_NE(manager->getShareModel(), nullptr);
    EXPECT_NE(manager->getPlayerAction(ITShareMediaMgr::kActionVolume), nullptr);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kWaitingStateChanged, 0,
                                 TInRoomEvent::kParamWaiting, true);
    EXPECT_EQ(manager->getShareModel(), nullptr);
    EXPECT_EQ(manager->getPlayerAction(ITShareMediaMgr::kActionVolume), nullptr);
    // There is no player any more, and the call has to return quietly, since a pause can be asked
    // for at any time.
    manager->pauseLocalMedia();

    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    // QPointer turns null when the action is destroyed, which tells a deleted player from one that
    // is just no longer handed out.
    QPointer<QAction> length = manager->getPlayerAction(ITShareMediaMgr::kActionLength);
    ASSERT_NE(length, nullptr);
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kKickedOut);
    EXPECT_EQ(manager->getPlayerAction(ITShareMediaMgr::kActionLength), nullptr);
    EXPECT_TRUE(length.isNull());

    // Entering again without a leave replaces the player rather than adding one.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    length = manager->getPlayerAction(ITShareMediaMgr::kActionLength);
    // A second entering has to delete the old player with its actions before its own is used, or
    // two players would stand side by side.
    InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    EXPECT_TRUE(length.isNull());
    EXPECT_NE(manager->getPlayerAction(ITShareMediaMgr::kActionLength), nullptr);
}

TEST_F(ShareMediaMgrTest, IsSharingMediaFollowsTheShareManager) {
    enter();
    EXPECT_FALSE(manager->isSharingMedia());
    shareMgr.current = mediaShare("m2", "u2");
    EXPECT_TRUE(manager->isSharingMedia());
    // The type is changed on the very same share object, so the answer has to be worked out at
    // each call and not remembered.
    shareMgr.current->setContentType(kShareContentFile);
    EXPECT_FALSE(manager->isSharingMedia());
    // A number without an action behind it answers null, as it does when there is no player.
    EXPECT_EQ(manager->getPlayerAction(static_cast<ITShareMediaMgr::ActionType>(4)), nullptr);
}

// The leave dialog pauses the media the member plays to the room.
TEST_F(ShareMediaMgrTest, TheLeaveDialogPausesTheSharersMediaThroughTheRealManager) {
    enter();
    auto* meeting = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    sorvel_test::FakeRecordMgr record;
    // The room dialogs find their partners by interface name, so the record double and the real
    // media manager are both registered in the meeting's context.
    meeting->addInterface(QStringLiteral("Sorvel.ITRecordMgr"), &record);
    meeting->addInterface(QStringLiteral("Sorvel.ITShareMediaMgr"), manager.get());
    loadOwn("song.mp3");
    handler->startPlay();
    // Playing has to be reached first; pausing a player that has not started would prove nothing.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return handler->player()->getCurrentState() == KIVO::STRATA::KivoMediaPlayerStatePlaying;
    }));
    window.show();
    sorvel::inroom::mgr::TRoomDialogUIMgr roomDialogs;
    roomDialogs.showLeaveRoomDialog(ITDialogUIMgr::kWindowPrimaryMain, {});
    ASSERT_NE(dialog.get(), nullptr);
    ASSERT_TRUE(dialog.press(KivoWordings::m_conference_leave));
    // Read right after the button is pressed, so the pause must happen within the click and not
    // later through the event queue.
    EXPECT_EQ(handler->player()->getCurrentState(), KIVO::STRATA::KivoMediaPlayerStatePausing);
    // The play button has to follow the player, or the next click on it would ask for the wrong
    // thing.
    EXPECT_FALSE(handler->getPlayAction()->isChecked());
    // Taken out while both objects still exist; the record double is a local and ends with this
    // test, so the context must not keep pointing at it.
    meeting->removeInterface(QStringLiteral("Sorvel.ITShareMediaMgr"));
    meeting->removeInterface(QStringLiteral("Sorvel.ITRecordMgr"));
}

}  // namespace
