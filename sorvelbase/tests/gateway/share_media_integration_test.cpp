// The media share over the real share service, the gateway manager and the
// real gateway and data-centre libraries ("/share" scripted), with the
// engine stand-in's media player: an audio file the member opens is shared
// at once, paused, and the sharer's play state reaches the room's share.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QSignalSpy>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "engine/kivo_strata_sdk.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "services/share/t_share_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/media_share_world.h"
#include "support/qt_print.h"
#include "support/tooltip_recorder.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TShareMediaMgr;
using sorvel::services::TShareService;

namespace {

// The first four are requests the tests script a reply for; the last goes the other way, pushed
// into the client through notify().
const char kGetList[] = "/share/get_share_list";
const char kGetCurrent[] = "/share/get_current_share";
const char kCreate[] = "/share/create_share";
const char kSetState[] = "/share/set_share_state";
const char kListNotify[] = "/share/notify_share_list";

// Text that is not a JSON object gives an empty object, so a malformed request shows up as failed
// value checks, with 0 or an empty string read for each key.
QJsonObject objectOf(const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

class ShareMediaIntegrationTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        GatewayTest::SetUp();
        // The engine has to exist before the media manager is built in enterRoom(); TearDown()
        // destroys it once the manager is gone.
        ASSERT_NE(KIVO::STRATA::KivoStrataSDK::createEngine(1234, std::string(64, 's'), false,
                                                            KIVO::STRATA::KivoScenarioGeneral, nullptr),
                  nullptr);
        ASSERT_TRUE(folder.isValid());
        world.entrance->config.maxMediaShareCount = 2;
        world.addService(QStringLiteral("Sorvel.ITShareService"), &service);
        world.addService(QStringLiteral("Sorvel.ITStreamService"), &streams);
        // This ID makes the member the sharer later on: the share record's creator_id is 7 and the
        // expected stream ID begins with it.
        self = world.members->addMember(QStringLiteral("7"), false, false, true);
        self->setShareEnabled(true);
        // The lambda reads the chosen path when it is called, so a test can set the path after
        // SetUp(). The chooser is static and captures this fixture, hence its removal in
        // TearDown().
        TShareMediaMgr::setFileChooser([this](const QString&, const QString&, const QString&) { return chosen; });
    }
    void TearDown() override {
        // The manager goes first, while the engine, the services and the chooser it works with
        // still exist. Events left in the queue are then delivered before the gateway is taken
        // down.
        manager.reset();
        TShareMediaMgr::setFileChooser(nullptr);
        sorvel_test::destroyCurrentEngine();
        kivo_testing::drainEvents();
        GatewayTest::TearDown();
    }

    // Both replies are scripted before the enter event, which makes the service read the list and
    // the current share. The manager is created only after initFinished, so it starts on a service
    // that knows the room is empty of shares.
    void enterRoom() {
        modules().script(kGetList, reply(0, "{\"share_list\":[]}"));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"\"}"));
        QSignalSpy init(&service, &TShareService::initFinished);
        world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() == 1; }));
        manager.reset(new TShareMediaMgr);
        world.postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult);
    }

    QTemporaryDir folder;
    sorvel_test::InRoomFixture world;
    sorvel_test::MediaStreamService streams;
    sorvel_test::TooltipRecorder tooltips;
    TShareService service;
    std::unique_ptr<TShareMediaMgr> manager;
    TMemberModelSharedPointer self;
    QString chosen;
};

TEST_F(ShareMediaIntegrationTest, AnAudioFileIsSharedPausedAndItsPlayStateReachesTheRoom) {
    enterRoom();
    chosen = folder.filePath("lesson.mp3");
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("media");
    file.close();
    // Milliseconds: 65400 is 65.4 s, and the metadata is expected to carry whole seconds, 65.
    kivo_strata_fake_set_media_duration(65400);
    modules().script(kCreate, reply(0));
    manager->openLocalMedia();
    const QJsonObject sent = objectOf(onlyCall(kCreate));
    EXPECT_EQ(sent.value("type").toInt(), 3);
    // State 3 is paused and 2 is playing, so the share is created paused although nobody pressed
    // pause.
    EXPECT_EQ(sent.value("video_play_state").toInt(), 3);
    EXPECT_EQ(sent.value("title").toString(), "lesson.mp3");
    TVideoMetaData meta;
    ASSERT_TRUE(meta.fromJson(sent.value("meta_data").toString()));
    EXPECT_TRUE(meta.isAudioFile);
    EXPECT_EQ(meta.duration, 65);
    EXPECT_EQ(meta.streamId, "7_media_0");
    EXPECT_EQ(meta.localFilePath, chosen);

    // The room's list brings the share back; shown, the sharer plays it.
    QJsonObject record{{"id", "m1"}, {"title", "lesson.mp3"}, {"type", 3}, {"creator_id", 7},
                       {"meta_data", sent.value("meta_data")}, {"video_play_state", 3}};
    // The metadata goes back exactly as it was sent, so the share in the list carries the same
    // stream ID and local path as the opened file.
    const QByteArray list = QJsonDocument(QJsonObject{
        {"data", QJsonObject{{"reason", 1}, {"delta", 1}, {"operator_uid", 7},
                             {"change_list", QJsonArray{record}}}}}).toJson(QJsonDocument::Compact);
    notify(kListNotify, list.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service.queryShareModel("m1") != nullptr; }));
    const TShareModelSharedPointer share = service.queryShareModel("m1");
    world.roomStatus->setRoomMode(ITRoomStatusService::kRoomModeShare);
    // No share manager runs in this test, so the share is handed to the media manager directly,
    // after the room is in share mode.
    manager->update(share);
    EXPECT_TRUE(streams.calls.contains("publishAux:0"));

    modules().script(kSetState, reply(0));
    // A checkable action signals only a change of its checked state, so this stands for the sharer
    // pressing play on a paused share.
    manager->getPlayerAction(ITShareMediaMgr::kActionPlay)->setChecked(true);
    const QJsonObject state = objectOf(onlyCall(kSetState));
    EXPECT_EQ(state.value("id").toString(), "m1");
    EXPECT_EQ(state.value("video_play_state").toInt(), 2);
    // No broadcast follows the request here, so the shared model takes the new state from the
    // sharer's own action.
    EXPECT_EQ(share->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying);
}

}  // namespace
