// The stream service's play side: the room's stream list, playing within the
// limit, resource modes and layers, volumes, and the room changes that stop
// plays; against the engine stand-in.
#include <gtest/gtest.h>

#include <algorithm>

#include <QSignalSpy>

#include "support/stream_service_fixture.h"

using namespace KIVO::STRATA;
using sorvel::services::TStreamService;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::TestFrame;

namespace {

// Runs the stream service against a faked engine and reads the result from three places: the log
// of engine calls, the service's signals, and the status objects it hands out. Setup enters the
// room and then adds the local member; a test adds other members, reports their streams, and asks
// for cells to be played. That order matters, because a play request for a stream not yet reported
// is refused. Tests clear the call log just before the step they measure, so earlier plays don't
// count. The large-room fixture does its own entering, since room type and play mode must be set
// first.
class StreamPlayTest : public sorvel_test::StreamServiceTest {
  protected:
    // A failed assertion here is fatal, so gtest skips the test body instead of running it without
    // an engine. The local member joins with camera and microphone off, so it publishes nothing
    // that would add to the engine's log.
    void SetUp() override {
        StreamServiceTest::SetUp();
        ASSERT_NE(enableEngine(), nullptr);
        enterRoom();
        self = world->members->addMember("u1", false, false, true);
    }
    // Members "o1".."o<n>" with camera on (microphone off), their main
    // streams reported by the engine.
    QStringList addOthers(int count, int first = 1) {
        // The numbering starts at first: a count of 2 gives o1 and o2, and with first at 3 it
        // would give o3 and o4.
        QStringList users;
        QStringList ids;
        for (int i = first; i < first + count; ++i) {
            const QString user = QString("o%1").arg(i);
            world->members->addMember(user, true, false);
            users << user;
            ids << mainId(user);
        }
        // The streams go out in one report after the loop, so none of them arrives for a user the
        // room does not have yet.
        reportStreams(ids);
        return users;
    }
    int played() const { return service->queryStreamModelWithStreamID(mainId("o1")) ? 1 : 0; }

    TMemberModelSharedPointer self;
};

TEST_F(StreamPlayTest, ListedStreamsAreNotPlayedUntilWanted) {
    QSignalSpy added(service.get(), &TStreamService::streamAdded);
    world->members->addMember("o1", true, false);
    // Three IDs are reported but two are announced: the empty one is dropped.
    reportStreams({mainId("o1"), "mac_aux_o1_r1", ""});
    EXPECT_EQ(added.count(), 2);
    EXPECT_TRUE(service->isStreamExisted(mainId("o1")));
    EXPECT_TRUE(service->isStreamExisted("mac_aux_o1_r1"));
    // Being listed costs no engine play while the member's microphone is off, even with the camera
    // on. With the microphone on, the report alone would start the sound.
    EXPECT_EQ(engineCalls("kivo_strata_start_playing_stream"), 0);

    service->playVideoStreams(cells({"o1"}, true));
    const TStreamStatusSharedPointer status = service->queryStreamModelWithUserID("o1", true);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->playingVideo());
    EXPECT_FALSE(status->usingBaseLayer());
    // Started muted, then the layer set and the video unmuted.
    EXPECT_EQ(engineArgs("kivo_strata_start_playing_stream"), "[\"" + mainId("o1").toStdString() + "\",null]");
    EXPECT_NE(engineArgs("kivo_strata_start_playing_stream_with_config").find("\"video_layer\":0"),
              std::string::npos);
    const std::string id = "\"" + mainId("o1").toStdString() + "\"";
    // The whole list is compared, so the order counts too: the video is muted at the start and
    // unmuted once the layer is set. The audio gets a single mute and no unmute, because o1's
    // microphone is off.
    EXPECT_EQ(sorvel_test::allEngineArgs("kivo_strata_mute_play_stream_video"),
              (std::vector<std::string>{"[" + id + ",true]", "[" + id + ",false]"}));
    EXPECT_EQ(sorvel_test::allEngineArgs("kivo_strata_mute_play_stream_audio"),
              (std::vector<std::string>{"[" + id + ",true]"}));

    // Shown small: the configuration again with the base layer.
    LogCapture log;
    service->playVideoStreams(cells({"o1"}, false));
    EXPECT_NE(engineArgs("kivo_strata_start_playing_stream_with_config").find("\"video_layer\":1"),
              std::string::npos);
    EXPECT_TRUE(status->usingBaseLayer());
    EXPECT_EQ(log.countAnywhere("Change video base layer to:  true"), 1);
}

TEST_F(StreamPlayTest, OwnCellAndCamerasOffStartNothing) {
    world->members->addMember("u", true, false);  // a user whose ID is part of ours
    world->members->addMember("o2", false, false);
    reportStreams({mainId("u"), mainId("o2")});
    // Neither cell may start a play: u1 is the local member and o2 has its camera off.
    service->playVideoStreams(cells({"u1", "o2"}));
    EXPECT_EQ(engineCalls("kivo_strata_start_playing_stream"), 0);
    // User IDs have to be compared whole. A test for "u" being contained in "u1" would take this
    // user for the local one, and the count would stay 0.
    service->playVideoStreams(cells({"u"}));
    EXPECT_EQ(engineCalls("kivo_strata_start_playing_stream"), 1);
}

TEST_F(StreamPlayTest, PullAudioOnlyKeepsVideoOff) {
    addOthers(1);
    service->playVideoStreams(cells({"o1"}));
    QSignalSpy changed(service.get(), &TStreamService::pullAudioOnlyChanged);
    // The switch acts on streams already playing, so o1's video goes off without another play
    // request.
    service->pullAudioOnly(true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(service->queryStreamModelWithStreamID(mainId("o1"))->playingVideo());
    // With the log emptied, a count of 0 shows that the next request makes no video mute call in
    // either direction while the mode is on.
    kivo_strata_fake_clear_call_log();
    service->playVideoStreams(cells({"o1"}));
    EXPECT_EQ(engineCalls("kivo_strata_mute_play_stream_video"), 0);
    service->pullAudioOnly(false);
    // The mode is off before this request is made, so the same cell now gets its video back.
    service->playVideoStreams(cells({"o1"}));
    EXPECT_TRUE(service->queryStreamModelWithStreamID(mainId("o1"))->playingVideo());
}

TEST_F(StreamPlayTest, VideoOffMakesAStreamEvictableOnlyWithoutAudio) {
    const QStringList users = addOthers(2);
    // The one difference between the two users: o2 has sound that must outlive its video, while o1
    // has nothing left to play once the video is off.
    world->members->setMicrophone(world->members->getMemberWithUserID("o2"), true);
    service->playVideoStreams(cells(users));
    kivo_play_stream_quality quality{};
    quality.level = 2;
    kivo_strata_fake_fire_player_quality_update(qPrintable(mainId("o1")), quality);
    kivo_strata_fake_fire_player_quality_update(qPrintable(mainId("o2")), quality);
    // Engine callbacks reach the service through queued events, so the hash fills only after the
    // event loop has run.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->playStreamQualityHash().size() == 2; }));
    service->stopVideoStreams(cells(users));
    // o1 has no audio: evictable, its quality gone; o2 keeps playing sound.
    EXPECT_FALSE(service->playStreamQualityHash().contains(mainId("o1")));
    EXPECT_TRUE(service->playStreamQualityHash().contains(mainId("o2")));
    EXPECT_TRUE(service->queryStreamModelWithStreamID(mainId("o2"))->playingAudio());
}

// The play limit: statuses of the local stream and 49 others at most.
TEST_F(StreamPlayTest, ThePlayLimitEvictsTheOldestUnwantedStreamFirst) {
    // Each case fills the room with plays, switches some off, and then asks for one stream more.
    struct Case {
        int others;     // played before the new one, video on
        int evictable;  // of those, switched off again (oldest first)
        bool started;
        QString stopped;  // the stream stopped to make room
    };
    // The local stream counts towards the 50. With 48 others there are 49 statuses, so the new one
    // fits as the 50th. With 49 others the limit is reached: if o1 and o2 are switched off, o1
    // goes because it is the older; if none is switched off, the new stream is refused with one
    // warning.
    for (const Case& c : {Case{48, 0, true, ""}, Case{49, 2, true, mainId("o1")},
                          Case{49, 0, false, ""}}) {
        SCOPED_TRACE(testing::Message() << c.others << " others, " << c.evictable << " evictable");
        // One user more than the case plays at first; the last in the list is the newcomer.
        const QStringList users = addOthers(c.others + 1);
        service->playVideoStreams(cells(users.mid(0, c.others)));
        service->stopVideoStreams(cells(users.mid(0, c.evictable)));
        kivo_strata_fake_clear_call_log();
        LogCapture log;
        service->playVideoStreams(cells({users.last()}));
        EXPECT_EQ(bool(service->queryStreamModelWithStreamID(mainId(users.last()))), c.started);
        EXPECT_EQ(calledStreams("kivo_strata_stop_playing_stream"),
                  c.stopped.isEmpty() ? QStringList() : QStringList({c.stopped}));
        EXPECT_EQ(log.count(LogChannel::kWarn,
                            "Can't start play stream because reach the limit of pull stream!"),
                  c.started ? 0 : 1);
        // The next case uses the names o1, o2 and so on again. Leaving empties the service's
        // streams, so every case starts its count from the local stream alone.
        postEvent(TInRoomEvent::kLeaveRoom);
        enterRoom();
    }
}

// Refused with nothing to evict: the ID waits; the next stop starts it with
// its audio on, before the stream that caused the stop.
TEST_F(StreamPlayTest, AQueuedStreamStartsWhenAnotherStops) {
    // The first 49 fill the limit together with the local stream, users[49] is the one that has to
    // wait, and users[50] is the one that forces a stop.
    const QStringList users = addOthers(51);
    service->playVideoStreams(cells(users.mid(0, 49)));
    service->playVideoStreams(cells({users[49]}));  // refused, queued
    // A repeated request must not add a second queue entry, or the next stop would start this
    // stream twice and the list of started streams below would have three entries.
    service->playVideoStreams(cells({users[49]}));  // queued twice
    ASSERT_FALSE(service->queryStreamModelWithStreamID(mainId(users[49])));
    // Switching the video off only marks the stream as evictable. It keeps its place until another
    // play needs it, so the queued stream doesn't start yet.
    service->stopVideoStreams(cells({users[0]}));  // now evictable
    kivo_strata_fake_clear_call_log();
    service->playVideoStreams(cells({users[50]}));
    EXPECT_EQ(calledStreams("kivo_strata_stop_playing_stream"), QStringList({mainId(users[0])}));
    EXPECT_EQ(calledStreams("kivo_strata_start_playing_stream"),
              QStringList({mainId(users[49]), mainId(users[50])}));
    // Every audio mute call is searched, not just the latest, because users[50] starts afterwards
    // and adds its own.
    const std::vector<std::string> mutes = sorvel_test::allEngineArgs("kivo_strata_mute_play_stream_audio");
    EXPECT_NE(std::find(mutes.begin(), mutes.end(),
                        "[\"" + mainId(users[49]).toStdString() + "\",false]"),
              mutes.end());
    // One more than before the eviction; the queue is empty.
    EXPECT_TRUE(service->queryStreamModelWithStreamID(mainId(users[49])));
    EXPECT_TRUE(service->queryStreamModelWithStreamID(mainId(users[50])));
}

// A stream that leaves the room while queued never starts later, and the
// frames of stopped or removed streams are not kept.
TEST_F(StreamPlayTest, RemovalPurgesTheQueueAndStopsKeepNoFrames) {
    const QStringList users = addOthers(51);
    service->playVideoStreams(cells(users.mid(0, 49)));
    service->playVideoStreams(cells({users[49]}));  // queued
    // The false argument turns the report into a removal, here of a stream that is waiting and has
    // no status.
    reportStreams({mainId(users[49])}, false);
    TestFrame frame(16, 8, 1, 2, 3, 255);
    for (const QString& user : {users[0], users[1]})
        kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                                   frame.library(), qPrintable(mainId(user)));
    // Frames are delivered through events, so these have to be handled before the pictures can be
    // checked.
    kivo_testing::drainEvents();
    ASSERT_FALSE(world->entrance->renderHandler->getCurrentFrame(mainId(users[0])).isNull());
    EXPECT_EQ(service->queryStreamModelWithStreamID(mainId(users[1]))->currentFrameWidth(), 16);

    service->stopVideoStreams(cells({users[0]}));
    kivo_strata_fake_clear_call_log();
    service->playVideoStreams(cells({users[50]}));
    // Had the removed ID stayed in the queue, the eviction of users[0] would have started it here,
    // ahead of users[50].
    EXPECT_EQ(calledStreams("kivo_strata_start_playing_stream"), QStringList({mainId(users[50])}));
    // Eviction also drops the picture the render handler holds for the stream, so a later play
    // can't begin with an old frame.
    EXPECT_TRUE(world->entrance->renderHandler->getCurrentFrame(mainId(users[0])).isNull());

    // The test keeps its own pointer, so the status can still be read after the service has let go
    // of the stream.
    const TStreamStatusSharedPointer leaving = service->queryStreamModelWithStreamID(mainId(users[1]));
    kivo_play_stream_quality quality{};
    kivo_strata_fake_fire_player_quality_update(qPrintable(mainId(users[1])), quality);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->playStreamQualityHash().contains(mainId(users[1])); }));
    // Its microphone on, so the removal has sound to stop as well.
    world->members->setMicrophone(world->members->getMemberWithUserID(users[1]), true);
    ASSERT_TRUE(leaving->playingAudio());
    QSignalSpy removed(service.get(), &TStreamService::streamRemoved);
    // The removal names one stream the service knows and one it never had. Both are announced, the
    // unknown one with an empty stream info that converts to false.
    reportStreams({mainId(users[1]), mainId("nobody")}, false);
    EXPECT_FALSE(leaving->playing());
    EXPECT_TRUE(leaving->currentFrame().isNull());
    EXPECT_FALSE(service->playStreamQualityHash().contains(mainId(users[1])));
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(0).value<TStreamInfo>().userID, users[1]);
    EXPECT_FALSE(removed.at(1).at(0).value<TStreamInfo>());
    EXPECT_TRUE(world->entrance->renderHandler->getCurrentFrame(mainId(users[1])).isNull());
    EXPECT_FALSE(service->isStreamExisted(mainId(users[1])));
    // Removal does not stop the engine's play.
    EXPECT_EQ(engineCalls("kivo_strata_stop_playing_stream"), 1);
}

// A user's new main stream replaces the old one; the old one's removal
// leaves the new one reachable.
TEST_F(StreamPlayTest, RemovingAnOldStreamKeepsTheUsersNewOne) {
    world->members->addMember("o1", true, false);
    reportStreams({"mac_main_o1_old"});
    reportStreams({"mac_main_o1_new"});
    // The user's main stream already points to the new ID at this moment. Removing the old ID must
    // leave that link alone, or the play request by user ID below would find nothing.
    reportStreams({"mac_main_o1_old"}, false);
    service->playVideoStreams(cells({"o1"}));
    EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_main_o1_new"));
    // Lookup by user and lookup by stream must lead to the same status object, not to two equal
    // ones.
    EXPECT_EQ(service->queryStreamModelWithUserID("o1", true),
              service->queryStreamModelWithStreamID("mac_main_o1_new"));
}

TEST_F(StreamPlayTest, APlayedAuxiliaryStreamIsNotEvicted) {
    world->members->addMember("a1", false, false);
    reportStreams({"mac_aux_a1_r1"});
    // Playing it before the others makes it the oldest status after the local one. If auxiliary
    // streams could be evicted, it would be the first to go, although its user has camera and
    // microphone off.
    service->playAuxStreamByUserID("a1");
    const QStringList users = addOthers(49);
    service->playVideoStreams(cells(users.mid(0, 48)));  // local, aux and 48 others: 50
    kivo_strata_fake_clear_call_log();
    service->playVideoStreams(cells({users[48]}));
    EXPECT_EQ(engineCalls("kivo_strata_stop_playing_stream"), 0);
    EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_aux_a1_r1"));
}

TEST_F(StreamPlayTest, RemoteMicrophonePlaysAudioAtTheRoomsVolume) {
    // Camera off and microphone on: the stream plays its sound as soon as it is reported, with no
    // play request.
    const TMemberModelSharedPointer other = world->members->addMember("o1", false, true);
    reportStreams({mainId("o1")});
    const TStreamStatusSharedPointer status = service->queryStreamModelWithStreamID(mainId("o1"));
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->playingAudio());
    EXPECT_EQ(engineArgs("kivo_strata_set_play_volume"), "[\"" + mainId("o1").toStdString() + "\",100]");

    // Muting a member's speaker sets the volume to 0.
    world->members->setSpeakerMute(other, true);
    EXPECT_EQ(engineArgs("kivo_strata_set_play_volume"), "[\"" + mainId("o1").toStdString() + "\",0]");
    kivo_strata_fake_clear_call_log();
    world->roomStatus->setSpeakerStatus(ITRoomStatusService::kRoomSpeakerOff);
    QStringList silenced;
    for (const std::string& args : sorvel_test::allEngineArgs("kivo_strata_set_play_volume"))
        silenced << QString::fromStdString(args);
    // The room's change touches several streams, and the order in which it does so is not part of
    // the check.
    silenced.sort();
    EXPECT_EQ(silenced, QStringList({"[\"" + mainId("o1") + "\",0]", "[\"mac_main_u1_r1\",0]"}));
    kivo_strata_fake_clear_call_log();
    world->roomStatus->setSpeakerStatus(ITRoomStatusService::kRoomSpeakerOn);
    const QStringList heard = calledStreams("kivo_strata_set_play_volume");
    EXPECT_EQ(heard.size(), 3);  // local, o1 at 100, then o1 at 0 (its speaker muted)
    // Order matters here: the room's volume is applied first and the member's own mute after it.
    // The reverse would leave o1 audible at 100 despite its muted speaker.
    EXPECT_EQ(engineArgs("kivo_strata_set_play_volume"), "[\"" + mainId("o1").toStdString() + "\",0]");

    world->members->setMicrophone(other, false);
    EXPECT_FALSE(status->playingAudio());
    EXPECT_EQ(engineArgs("kivo_strata_mute_play_stream_audio"), "[\"" + mainId("o1").toStdString() + "\",true]");
}

// With the room's speaker off a member's own changes (its camera, its own
// speaker flag) leave it silent; the room's speaker on makes it heard.
TEST_F(StreamPlayTest, AMembersChangeKeepsTheRoomsSpeakerOff) {
    const TMemberModelSharedPointer other = world->members->addMember("o1", false, true);
    reportStreams({mainId("o1")});
    const std::string silent = "[\"" + mainId("o1").toStdString() + "\",0]";
    world->roomStatus->setSpeakerStatus(ITRoomStatusService::kRoomSpeakerOff);
    // A camera change also sets the member's volume again. Taken from the member's flags alone, it
    // would come out as 100 and break the room's silence.
    world->members->setCamera(other, true);
    EXPECT_EQ(engineArgs("kivo_strata_set_play_volume"), silent);
    world->members->setSpeakerMute(other, true);
    // The member's own mute is lifted while the room's speaker is still off, and the room wins:
    // the volume stays 0.
    world->members->setSpeakerMute(other, false);
    EXPECT_EQ(engineArgs("kivo_strata_set_play_volume"), silent);
    kivo_strata_fake_clear_call_log();
    world->roomStatus->setSpeakerStatus(ITRoomStatusService::kRoomSpeakerOn);
    const std::vector<std::string> volumes =
        sorvel_test::allEngineArgs("kivo_strata_set_play_volume");
    // The member's own flag is clear by now, so o1 gets 100 once and no 0 after it, unlike a
    // member whose speaker is still muted.
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(),
                         "[\"" + mainId("o1").toStdString() + "\",100]"),
              1);
    EXPECT_EQ(std::count(volumes.begin(), volumes.end(), silent), 0);
}

TEST_F(StreamPlayTest, AuxiliaryStreamsPlayAndSilenceByUser) {
    LogCapture log;
    world->members->addMember("o1", false, false);
    // The stream has not been reported yet, so this request is refused with a warning. The same
    // call succeeds after the report.
    service->playAuxStreamByUserID("o1");
    EXPECT_EQ(log.count(LogChannel::kWarn,
                        "Can't start play stream because stream info hash not contain stream id"),
              1);
    reportStreams({"mac_aux_o1_r1"});
    service->playAuxStreamByUserID("o1");
    // False picks the user's auxiliary stream, true would pick the main one.
    const TStreamStatusSharedPointer status = service->queryStreamModelWithUserID("o1", false);
    ASSERT_TRUE(status);
    // An auxiliary stream plays picture and sound whatever the member's camera and microphone say;
    // both are off here.
    EXPECT_TRUE(status->playingVideo() && status->playingAudio());
    service->stopAuxStreamByUserID("o1");
    EXPECT_FALSE(status->playing());
    EXPECT_EQ(engineCalls("kivo_strata_stop_playing_stream"), 0);  // silenced, not stopped
}

TEST_F(StreamPlayTest, FramesAndLevelsReachPlayingStatuses) {
    addOthers(1);
    service->playVideoStreams(cells({"o1"}));
    const TStreamStatusSharedPointer status = service->queryStreamModelWithStreamID(mainId("o1"));
    QSignalSpy frames(status.data(), &TStreamStatus::frameAvailable);
    TestFrame frame(32, 16, 1, 2, 3, 255);
    kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                               frame.library(), qPrintable(mainId("o1")));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return frames.count() == 1; }));
    EXPECT_EQ(status->currentFrame().size(), QSize(32, 16));
    kivo_sound_level_info levels[2] = {};
    snprintf(levels[0].stream_id, 256, "%s", qPrintable(mainId("o1")));
    levels[0].sound_level = 33;
    // A level for a stream without a status is passed over and must not disturb the entry before
    // it.
    snprintf(levels[1].stream_id, 256, "unknown");
    kivo_strata_fake_fire_remote_sound_level_update(levels, 2);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return status->soundLevel() == 33; }));

    kivo_play_stream_quality quality{};
    quality.packet_lost_rate = 0.97;
    quality.peer_to_peer_packet_lost_rate = 2.5;
    quality.delay = 40;
    kivo_strata_fake_fire_player_quality_update(qPrintable(mainId("o1")), quality);
    kivo_strata_fake_fire_player_quality_update("unknown", quality);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->playStreamQualityHash().size() == 1; }));
    const TStreamQuality kept = service->playStreamQualityHash().value(mainId("o1"));
    // Loss rates lose their fraction and are not rounded: 0.97 becomes 0 and 2.5 becomes 2.
    EXPECT_EQ(kept.packetLostRate, 0);
    EXPECT_EQ(kept.peerToPeerPacketLostRate, 2);
    EXPECT_EQ(kept.delay, 40);
    // The engine's quality report was given no size; the width comes from the last frame shown, 32
    // by 16.
    EXPECT_EQ(kept.width, 32);
}

// A lasting disconnection stops the plays, and no tile keeps a picture that
// no longer moves: neither the others' last frames nor the own.
TEST_F(StreamPlayTest, OnlyALastingDisconnectionStopsPlays) {
    addOthers(2);
    service->playVideoStreams(cells({"o1", "o2"}));
    const TStreamStatusSharedPointer other = service->queryStreamModelWithStreamID(mainId("o1"));
    const TStreamStatusSharedPointer own = service->queryStreamModelWithStreamID("mac_main_u1_r1");
    ASSERT_TRUE(other && own);
    TestFrame frame(16, 8, 1, 2, 3, 255);
    kivo_strata_fake_fire_custom_video_render_remote_frame_data(frame.planes, frame.lengths,
                                                               frame.library(), qPrintable(mainId("o1")));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !other->currentFrame().isNull(); }));
    // The local picture is set directly on its status, so the test needs no capture.
    own->presentFrame(QImage(8, 8, QImage::Format_RGB32));
    // While the disconnection is temporary, plays and pictures stay as they are, ready for the
    // connection to return.
    postEvent(TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect, true);
    EXPECT_EQ(engineCalls("kivo_strata_stop_playing_stream"), 0);
    EXPECT_FALSE(other->currentFrame().isNull());
    postEvent(TInRoomEvent::kDisconnected, TInRoomEvent::kParamTemporaryDisconnect, false);
    QStringList stopped = calledStreams("kivo_strata_stop_playing_stream");
    stopped.sort();
    EXPECT_EQ(stopped, QStringList({mainId("o1"), mainId("o2")}));
    // The local status outlives the stop, unlike in a waiting room; it loses its picture but can
    // still be looked up.
    EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_main_u1_r1"));
    EXPECT_TRUE(other->currentFrame().isNull());
    EXPECT_FALSE(other->playing());
    EXPECT_TRUE(own->currentFrame().isNull());
}

TEST_F(StreamPlayTest, WaitingEmptiesTheRoomAndItsEndBringsMembersBack) {
    addOthers(1);
    service->playVideoStreams(cells({"o1"}));
    postEvent(TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, true);
    EXPECT_FALSE(service->isStreamExisted(mainId("o1")));
    EXPECT_FALSE(service->queryStreamModelWithStreamID("mac_main_u1_r1"));
    postEvent(TInRoomEvent::kWaitingStateChanged, TInRoomEvent::kParamWaiting, false);
    // The local member was not added again: it is still in the member list, and the end of the
    // waiting sets its stream up from there.
    EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_main_u1_r1"));
}

class LargeRoomPlayTest : public sorvel_test::StreamServiceTest {
  protected:
    // Room type, play mode and class state are set before the engine is enabled and the room
    // entered. The role is set before o1's stream is reported, because that report already starts
    // a play: o1 has its microphone on, and the play's mode depends on the local role.
    void enterAs(TMemberRole role, int playMode, bool onStage) {
        world->setRoom(RoomConfig::kConferenceTypeLarge, "r1");
        world->entrance->config.streamPlayMode = playMode;
        world->largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
        ASSERT_NE(enableEngine(), nullptr);
        enterRoom();
        self = world->members->addMember("u1", true, true, true, onStage);
        self->setRole(role);
        world->members->addMember("o1", true, true, false, true);
        reportStreams({mainId("o1")});
    }
    std::string playConfig(int back = 0) {
        return engineArgs("kivo_strata_start_playing_stream_with_config", back);
    }
    TMemberModelSharedPointer self;
};

TEST_F(LargeRoomPlayTest, TheHostPlaysInRtcMode) {
    // The host is off stage with play mode 2, the same setting that gives an attendee the L3 mode,
    // so the role alone makes the difference.
    enterAs(kMemberRoleHost, 2, false);
    const TStreamStatusSharedPointer status = service->queryStreamModelWithStreamID(mainId("o1"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->playStreamSourceMode(), KivoStreamResourceModeOnlyRTC);
    EXPECT_NE(playConfig().find("\"resource_mode\":3"), std::string::npos) << playConfig();
    EXPECT_NE(playConfig().find("\"video_layer\":99"), std::string::npos);
}

TEST_F(LargeRoomPlayTest, AudienceGoingOnStageLeavesTheL3Mode) {
    enterAs(kMemberRoleAttendee, 2, false);
    const TStreamStatusSharedPointer status = service->queryStreamModelWithStreamID(mainId("o1"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->playStreamSourceMode(), KivoStreamResourceModeOnlyL3);
    LogCapture log;
    kivo_strata_fake_clear_call_log();
    // Changing the mode takes a stop and a new start of the engine's play, but the service keeps
    // the same status object, so the pointer taken earlier shows the new mode.
    world->members->setOnStage(self, true);
    EXPECT_EQ(status->playStreamSourceMode(), KivoStreamResourceModeOnlyRTC);
    EXPECT_EQ(log.countAnywhere("L3 To default:"), 1);
    EXPECT_EQ(calledStreams("kivo_strata_stop_playing_stream"), QStringList({mainId("o1")}));
    EXPECT_NE(playConfig().find("\"resource_mode\":3"), std::string::npos);
    world->members->setOnStage(self, false);
    EXPECT_EQ(status->playStreamSourceMode(), KivoStreamResourceModeOnlyL3);
    EXPECT_EQ(log.countAnywhere("default To L3:"), 1);
    // Another large-class attribute of the same member restarts nothing.
    kivo_strata_fake_clear_call_log();
    // The signal is emitted by hand with no change of stage, so the mode stays L3 and the play
    // must go on without a break.
    emit world->members->memberAttributeUpdated(ITMemberListService::kAttributeOnStageTime, self);
    EXPECT_EQ(engineCalls("kivo_strata_stop_playing_stream"), 0);
}

TEST_F(LargeRoomPlayTest, PlayModeOtherThanTwoUsesTheDefaultMode) {
    // Role and stage are those of an attendee who would get L3 in mode 2; with mode 1 the stream
    // keeps the default.
    enterAs(kMemberRoleAttendee, 1, false);
    EXPECT_EQ(service->queryStreamModelWithStreamID(mainId("o1"))->playStreamSourceMode(),
              KivoStreamResourceModeDefault);
}

TEST_F(LargeRoomPlayTest, AClassThatStopsStopsPublishingAndPlaying) {
    // On stage with camera and microphone on, the attendee publishes at once, which gives the
    // class something to stop.
    enterAs(kMemberRoleAttendee, 1, true);
    ASSERT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 1);
    // The engine's own reports of that publish are in before the class stops.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return service->queryStreamPublishState("mac_main_u1_r1") == KivoPublisherStatePublishing;
    }));
    ASSERT_TRUE(service->queryStreamModelWithStreamID(mainId("o1")));
    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusNotStarted);
    EXPECT_EQ(engineArgs("kivo_strata_stop_publishing_stream"), "[0]");
    EXPECT_EQ(calledStreams("kivo_strata_stop_playing_stream"), QStringList({mainId("o1")}));
    EXPECT_FALSE(service->queryStreamModelWithStreamID(mainId("o1")));
    // Asking for a cell while the class is stopped must not bring the play back.
    service->playVideoStreams(cells({"o1"}));
    EXPECT_FALSE(service->queryStreamModelWithStreamID(mainId("o1")));

    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    // The log was not cleared, so the 2 is the first publish plus the one made when the class
    // resumes.
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 2);
    EXPECT_TRUE(service->queryStreamModelWithStreamID(mainId("o1")));
}

}  // namespace
