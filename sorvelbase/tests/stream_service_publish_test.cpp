// The stream service's IDs, local streams and publishing, against the engine
// stand-in in an in-room world.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSignalSpy>

#include "services/stream/stream_ids.h"
#include "support/stream_service_fixture.h"

using namespace KIVO::STRATA;
using sorvel::services::TStreamService;
using sorvel_test::engineArgs;
using sorvel_test::engineCalls;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

class StreamPublishTest : public sorvel_test::StreamServiceTest {
  protected:
    // Enters the room with the local member "u1".
    TMemberModelSharedPointer enterWithLocalMember(bool camera, bool microphone) {
        enableEngine();
        enterRoom();
        return world->members->addMember("u1", camera, microphone, true);
    }
};

TEST_F(StreamPublishTest, StreamIdsFollowTheirFormats) {
    EXPECT_EQ(service->getMainStreamID("u1"), "mac_main_u1_r1");
    EXPECT_EQ(service->getAuxStreamID("u1", ITStreamService::kAuxStreamMedia), "mac_media_u1_r1");
    EXPECT_EQ(service->getAuxStreamID("u1", ITStreamService::kAuxStreamAux), "mac_aux_u1_r1");
    EXPECT_EQ(service->getAuxStreamID("u1", static_cast<ITStreamService::AuxStreamType>(2)), "");
    EXPECT_EQ(service->getRecordStreamID("u1", ITStreamService::kRecordStreamRecord),
              "mac_record_u1_r1");
    EXPECT_EQ(service->getRecordStreamID("u1", static_cast<ITStreamService::RecordStreamType>(1)), "");
    // A user ID with a place holder in it is taken as it is.
    EXPECT_EQ(service->getMainStreamID("%1"), "mac_main_%1_r1");
}

TEST_F(StreamPublishTest, LongIdsAreShortenedTheSameWayEverywhere) {
    const QString user = QString(70, 'u');
    const QString main = service->getMainStreamID(user);
    EXPECT_LT(main.toUtf8().size(), 64);
    EXPECT_TRUE(main.startsWith("mac_main_u"));
    EXPECT_TRUE(main.contains("_main_"));
    EXPECT_EQ(service->getMainStreamID(user), main);
    EXPECT_NE(service->getMainStreamID(QString(69, 'u') + "v"), main);  // the digest tells them apart
    const QString record = service->getRecordStreamID(user, ITStreamService::kRecordStreamRecord);
    EXPECT_LT(record.toUtf8().size(), 64);
    EXPECT_TRUE(record.contains("_record_"));
    EXPECT_EQ(TStreamService::streamTypeOf(record), TStreamInfo::kStreamTypeRecord);
    // Exactly as long as fits: 63 bytes stay; one byte more is shortened to
    // the prefix, 37 bytes of the user ID, "_" and 16 digits of the digest.
    EXPECT_EQ(service->getMainStreamID(QString(51, 'k')), "mac_main_" + QString(51, 'k') + "_r1");
    const QString cut = service->getMainStreamID(QString(52, 'k'));
    EXPECT_EQ(cut.size(), 63);
    EXPECT_EQ(cut.left(47), "mac_main_" + QString(37, 'k') + "_");
    const QByteArray digest = QCryptographicHash::hash((QString(52, 'k') + "|r1").toUtf8(),
                                                       QCryptographicHash::Sha1)
                                  .toHex();
    EXPECT_EQ(cut.mid(47), QString::fromLatin1(digest.left(16)));
    // Characters of several bytes (and surrogate pairs) are never split.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString faces;
    for (int i = 0; i < 20; ++i)
        faces += emoji;
    const QString shortFaces = stream_ids::make("mac_main_", faces, "r1");
    EXPECT_EQ(shortFaces.left(9 + 9 * 2), "mac_main_" + faces.left(9 * 2));  // 9 faces, 36 bytes
    EXPECT_EQ(shortFaces.at(9 + 18), QChar('_'));
    // Nor is a pair that ends the user ID, where a long room ID forces the cut.
    const QString tail = stream_ids::make("mac_main_", QString(35, 'a') + emoji, QString(30, 'r'));
    EXPECT_EQ(tail.left(9 + 35 + 1), "mac_main_" + QString(35, 'a') + "_");
    EXPECT_LT(tail.toUtf8().size(), 64);
    const QString wide = stream_ids::make("mac_main_", QString(40, QChar(0x20AC)), "r1");
    EXPECT_LT(wide.toUtf8().size(), 64);
    EXPECT_EQ(QString::fromUtf8(wide.toUtf8()), wide);

    enableEngine();
    enterRoom();
    world->members->addMember(user, true, false, true);
    EXPECT_EQ(engineArgs("kivo_strata_start_publishing_stream"),
              "[\"" + main.toStdString() + "\",0]");
}

TEST_F(StreamPublishTest, MainStreamPublishesOnceWhileCameraOrMicrophoneIsOn) {
    LogCapture log;
    QSignalSpy added(service.get(), &TStreamService::streamAdded);
    QSignalSpy removed(service.get(), &TStreamService::streamRemoved);
    const TMemberModelSharedPointer self = enterWithLocalMember(true, false);
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 1);
    EXPECT_EQ(engineArgs("kivo_strata_start_publishing_stream"), "[\"mac_main_u1_r1\",0]");
    EXPECT_EQ(engineArgs("kivo_strata_mute_publish_stream_audio"), "[false,0]");
    EXPECT_EQ(engineArgs("kivo_strata_start_preview"), "[null,0]");
    // The local statuses besides the main one always show their media.
    EXPECT_TRUE(service->previewStreamStatus()->playingVideo());
    EXPECT_TRUE(service->previewStreamStatus()->playingAudio());
    EXPECT_TRUE(service->localAuxStreamStatus()->playingVideo());
    EXPECT_TRUE(service->localAuxStreamStatus()->playingAudio());
    service->startPublishMain();
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 1);
    EXPECT_EQ(log.countAnywhere("stream is publishing, ignore"), 2);  // microphone step and this
    EXPECT_EQ(service->queryStreamPublishState("mac_main_u1_r1"), KivoPublisherStatePublishRequesting);

    // Camera off, microphone on: still published, video no longer plays.
    world->members->setMicrophone(self, true);
    world->members->setCamera(self, false);
    const TStreamStatusSharedPointer local = service->queryStreamModelWithStreamID("mac_main_u1_r1");
    ASSERT_TRUE(local);
    EXPECT_FALSE(local->playingVideo());
    EXPECT_TRUE(local->playingAudio());
    EXPECT_EQ(engineCalls("kivo_strata_stop_publishing_stream"), 0);

    // Both off: the main channel stops and the stream is announced removed.
    world->members->setMicrophone(self, false);
    EXPECT_EQ(engineArgs("kivo_strata_stop_publishing_stream"), "[0]");
    ASSERT_GE(removed.count(), 1);
    EXPECT_EQ(removed.last().at(0).value<TStreamInfo>().streamID, "mac_main_u1_r1");

    // On again: the announcement names the stream and the member.
    added.clear();
    world->members->setCamera(self, true);
    ASSERT_EQ(added.count(), 1);
    const TStreamInfo info = added.last().at(0).value<TStreamInfo>();
    EXPECT_EQ(info.streamID, "mac_main_u1_r1");
    EXPECT_EQ(info.userID, "u1");
    EXPECT_EQ(info.userName, "name of u1");
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 2);
}

// The engine's answers reach the service late, after whatever the main
// thread did meanwhile. Here the camera goes off, and maybe on (and off)
// again before the answers to the first publish come in: a new publish is
// asked for, the answers to what was asked before the last request are
// dropped, and the stream ends as the last request left it. The last
// stop's answer is still told.
struct LateAnswersCase {
    const char* name;
    // The camera's settings after it goes off, taken after the answers to
    // the first publish and before the stop's.
    std::vector<bool> then;
    std::vector<KivoPublisherState> told;
    KivoPublisherState last;
    int publishes;
};

void PrintTo(const LateAnswersCase& c, std::ostream* out) { *out << c.name; }

class LateAnswersTest : public StreamPublishTest,
                        public ::testing::WithParamInterface<LateAnswersCase> {};

TEST_P(LateAnswersTest, AnswersToAPublishStoppedSinceDoNotStopTheNextOne) {
    const LateAnswersCase& c = GetParam();
    kivo_strata_fake_set_answer_before_return(true);
    const QString id = "mac_main_u1_r1";
    const TMemberModelSharedPointer self = enterWithLocalMember(true, false);
    ASSERT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 1);
    QSignalSpy told(service.get(), &TStreamService::publishStateUpdated);
    for (const bool on : c.then) {
        QMetaObject::invokeMethod(
            service.get(), [&, on] { world->members->setCamera(self, on); }, Qt::QueuedConnection);
    }
    world->members->setCamera(self, false);
    EXPECT_EQ(engineCalls("kivo_strata_stop_publishing_stream"), 1);
    // Every answer is in: the engine answers before a call returns, and the
    // calls the queued steps make are answered within the first hop.
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(service->queryStreamPublishState(id), c.last);
    std::vector<KivoPublisherState> states;
    for (const QList<QVariant>& update : told) {
        EXPECT_EQ(update.at(0).toString(), id);
        states.push_back(update.at(2).value<KivoPublisherState>());
    }
    EXPECT_EQ(states, c.told);
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), c.publishes);
}

INSTANTIATE_TEST_SUITE_P(
    CameraOff,
    LateAnswersTest,
    ::testing::Values(
        LateAnswersCase{"OnAgain", {true},
                        {KivoPublisherStatePublishRequesting, KivoPublisherStatePublishing},
                        KivoPublisherStatePublishing, 2},
        LateAnswersCase{"OnAndOffAgain", {true, false}, {KivoPublisherStateNoPublish},
                        KivoPublisherStateNoPublish, 2},
        LateAnswersCase{"Off", {}, {KivoPublisherStateNoPublish}, KivoPublisherStateNoPublish, 1}),
    [](const ::testing::TestParamInfo<LateAnswersCase>& info) { return std::string(info.param.name); });

TEST_F(StreamPublishTest, AuxiliaryPublishWaitsForTheEndOfABlock) {
    world->setRoom(RoomConfig::kConferenceTypeLarge, "r1");
    enableEngine();
    enterRoom();  // the class has not begun: blocked
    world->members->addMember("u1", false, false, true, true);
    service->startPublishAux(ITStreamService::kAuxStreamAux);
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 0);
    service->stopPublish(KivoPublishChannelAux);
    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 0);

    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusNotStarted);
    service->startPublishAux(ITStreamService::kAuxStreamAux);
    // A record stream is not blocked.
    service->startPublishRecordStream(ITStreamService::kRecordStreamRecord);
    EXPECT_EQ(engineArgs("kivo_strata_start_publishing_stream"), "[\"mac_record_u1_r1\",2]");
    world->largeRoomStatus->setStatus(ITRoomStatusService::kRoomStatusInProgress);
    EXPECT_EQ(engineArgs("kivo_strata_start_publishing_stream"), "[\"mac_aux_u1_r1\",1]");
    EXPECT_EQ(service->localAuxStreamStatus()->streamID(), "mac_aux_u1_r1");
}

TEST_F(StreamPublishTest, StopOfAnUnknownChannelDoesNothing) {
    enterWithLocalMember(true, true);
    kivo_strata_fake_clear_call_log();
    LogCapture log;
    service->stopPublish(static_cast<KivoPublishChannel>(5));
    EXPECT_EQ(engineCalls("kivo_strata_stop_publishing_stream"), 0);
    EXPECT_TRUE(log.lines().empty());
    service->stopPublish(KivoPublishChannelAux);
    EXPECT_EQ(log.countAnywhere("stream is not publishing, ignore"), 1);
}

TEST_F(StreamPublishTest, PublishStatesMapToTheirChannels) {
    enterWithLocalMember(false, false);
    QSignalSpy updated(service.get(), &TStreamService::publishStateUpdated);
    struct Case {
        const char* id;
        KivoPublishChannel channel;
    };
    for (const Case& c : {Case{"mac_aux_u1_r1", KivoPublishChannelAux},
                          Case{"mac_record_u1_r1", KivoPublishChannelThird},
                          Case{"mac_main_u1_r1", KivoPublishChannelMain},
                          Case{"someone_elses", KivoPublishChannelAux}}) {
        updated.clear();
        kivo_strata_fake_fire_publisher_state_update(c.id, KIVO_PUBLISHER_STATE_PUBLISHING, 0, "");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return updated.count() == 1; })) << c.id;
        EXPECT_EQ(updated.at(0).at(1).value<KivoPublishChannel>(), c.channel) << c.id;
        EXPECT_EQ(service->queryStreamPublishState(c.id), KivoPublisherStatePublishing);
    }
}

TEST_F(StreamPublishTest, PublishQualityIsKeptPerStream) {
    const TMemberModelSharedPointer self = enterWithLocalMember(true, true);
    kivo_publish_stream_quality quality{};
    quality.level = 1;
    quality.rtt = 30;
    quality.packet_lost_rate = 0.97;
    quality.video_send_fps = 15;
    quality.audio_kbps = 24;
    kivo_strata_fake_fire_publisher_quality_update("mac_main_u1_r1", quality);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->publishStreamQualityHash().size() == 1; }));
    const TStreamQuality kept = service->publishStreamQualityHash().value("mac_main_u1_r1");
    EXPECT_EQ(kept.qualityLevel, 1);
    EXPECT_EQ(kept.rtt, 30);
    EXPECT_EQ(kept.packetLostRate, 0);
    EXPECT_EQ(kept.videoFps, 15);
    EXPECT_EQ(kept.audioKbps, 24);
    // Sizes: the local main stream's frame, the auxiliary channel's encode
    // size, nothing for another stream.
    service->localAuxStreamStatus()->updateStreamId("mac_aux_u1_r1");
    service->queryStreamModelWithStreamID("mac_main_u1_r1")->presentFrame(QImage(16, 8, QImage::Format_ARGB32));
    for (const char* id : {"mac_main_u1_r1", "mac_aux_u1_r1", "someone_elses"})
        kivo_strata_fake_fire_publisher_quality_update(id, quality);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->publishStreamQualityHash().size() == 3; }));
    const TStreamQualityHash sizes = service->publishStreamQualityHash();
    EXPECT_EQ(sizes.value("mac_main_u1_r1").width, 16);
    EXPECT_EQ(sizes.value("mac_aux_u1_r1").width,
              KivoStrataSDK::getEngine()->getVideoConfig(KivoPublishChannelAux).encodeWidth);
    EXPECT_EQ(sizes.value("someone_elses").width, 0);
    service->stopPublish(KivoPublishChannelMain);
    EXPECT_FALSE(service->publishStreamQualityHash().contains("mac_main_u1_r1"));
}

// The room's secret goes to the engine for both directions and never into
// the log.
TEST_F(StreamPublishTest, StreamSecretReachesOnlyTheEngine) {
    LogCapture log;
    world->entrance->secret = "s3cr3t-key";
    enterWithLocalMember(true, true);
    // The stand-in logs the key masked.
    EXPECT_EQ(engineArgs("kivo_strata_set_publish_stream_encryption_key"), "[\"***\",0]");
    TMemberModelSharedPointer other = world->members->addMember("u2", true, true);
    reportStreams({mainId("u2")});
    EXPECT_EQ(calledStreams("kivo_strata_set_play_stream_decryption_key"), QStringList({mainId("u2")}));
    for (const sorvel_test::CapturedLine& line : log.lines())
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
}

TEST_F(StreamPublishTest, LeavingAndKickOutEmptyTheRoomsData) {
    enterWithLocalMember(true, true);
    world->members->addMember("u2", true, true);
    for (int type : {TInRoomEvent::kLeaveRoom, TInRoomEvent::kKickedOut}) {
        reportStreams({mainId("u2")});
        ASSERT_TRUE(service->isStreamExisted(mainId("u2"))) << type;
        ASSERT_TRUE(service->queryStreamModelWithStreamID(mainId("u2"))) << type;
        ASSERT_TRUE(world->entrance->renderHandler);
        kivo_strata_fake_fire_publisher_quality_update("mac_main_u1_r1", kivo_publish_stream_quality{});
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !service->publishStreamQualityHash().isEmpty(); }));
        postEvent(type);
        EXPECT_TRUE(service->publishStreamQualityHash().isEmpty()) << type;
        EXPECT_FALSE(service->isStreamExisted(mainId("u2"))) << type;
        EXPECT_FALSE(service->queryStreamModelWithStreamID(mainId("u2"))) << type;
        EXPECT_FALSE(service->queryStreamModelWithStreamID("mac_main_u1_r1")) << type;
        EXPECT_EQ(service->queryStreamPublishState("mac_main_u1_r1"), KivoPublisherStateNoPublish);
        // The next room sets the local streams up again.
        enterRoom();
        EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_main_u1_r1")) << type;
    }
}

TEST_F(StreamPublishTest, WithoutAnEngineNothingIsPublished) {
    LogCapture log;
    enterRoom();
    world->members->addMember("u1", true, true, true);
    service->startPublishMain();
    service->startPublishAux(ITStreamService::kAuxStreamMedia);
    service->startPublishRecordStream(ITStreamService::kRecordStreamRecord);
    service->stopPublish(KivoPublishChannelMain);
    service->startPreview();
    EXPECT_EQ(engineCalls("kivo_strata_start_publishing_stream"), 0);
    EXPECT_EQ(log.count(LogChannel::kWarn, "Start preview failed! Strata Engine not ready!"), 1);
    EXPECT_TRUE(service->queryStreamModelWithStreamID("mac_main_u1_r1"));
}

}  // namespace
