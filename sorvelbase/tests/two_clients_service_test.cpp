// Two clients in two processes through the loopback media relay: the stream
// service plays a member that a peer process publishes, and the peer plays
// this process's main stream; each sees the other's pattern (hue, rising
// frame numbers); the settings window's statistics table lists the played
// stream with the figures the engine reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>

#include "core_service/kivo_core_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_statistics_page.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/stream_service_fixture.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;

namespace {

// "ok report s frames=31 first=1 ..." as key to value.
std::map<std::string, double> Report(PeerProcess& peer, const std::string& streamID) {
    std::map<std::string, double> values;
    std::istringstream words(peer.Command("report " + streamID));
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos)
            values[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
    }
    return values;
}

// The settings window shown at its statistics page; the page's stream table,
// null when the page is not the one shown.
QAbstractItemModel* showStatisticsTable(KivoSettingsController& controller) {
    controller.initialize();
    controller.mainView();
    controller.pageContainer()->setCurrentPage(kSettingsItemKeyStatistics);
    controller.showMainView(true);
    auto* page =
        controller.pageContainer()->pageAs<KivoSettingsStatisticsPage>(kSettingsItemKeyStatistics);
    if (page == nullptr || controller.pageContainer()->currentPage() != kSettingsItemKeyStatistics)
        return nullptr;
    return page->streamTable()->model();
}

class TwoClientsTest : public sorvel_test::StreamServiceTest {
  protected:
    void SetUp() override {
        StreamServiceTest::SetUp();
        ASSERT_TRUE(relay.running()) << relay.error();
        kivo_strata_fake_set_relay(relay.address().c_str());
    }
    void TearDown() override {
        StreamServiceTest::TearDown();
        kivo_strata_fake_set_relay("");
    }
    // The peer joins r1 as p1, this client as u1; the peer publishes its
    // main stream ("<width> <height> <fps>") and this client plays it in a
    // large cell, so from its full layer.
    void playPeersStream(PeerProcess& peer, const std::string& size) {
        ASSERT_TRUE(peer.running()) << peer.error();
        ASSERT_EQ(peer.Command("init 1234 peer-signature"), "ok init 0");
        ASSERT_EQ(peer.Command("login r1 p1 p1-name"), "ok login 0");
        ASSERT_EQ(peer.WaitEvent("event room_state r1 "), "event room_state r1 2 0 -");
        ASSERT_NE(enableEngine(), nullptr);  // logs in to r1 as u1
        ASSERT_NE(peer.WaitEvent("event user r1 add u1"), "");
        enterRoom();
        world->members->addMember("u1", true, true, true);
        world->members->addMember("p1", true, false);
        ASSERT_EQ(peer.Command("publish " + kPeerStream.toStdString() + " " + size),
                  "ok publish 0");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->isStreamExisted(kPeerStream); }));
        service->playVideoStreams(cells({"p1"}, true));
    }
    // The settings window's choices go to a folder of this test alone.
    void keepSettingsInATemporaryFolder() {
        ASSERT_TRUE(settingsDir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    }
    const QString kPeerStream = QStringLiteral("mac_main_p1_r1");
    MediaRelay relay;
    QTemporaryDir settingsDir;
};

TEST_F(TwoClientsTest, EachPlaysTheOthersMainStream) {
    PeerProcess peer("engine", {"KIVO_STRATA_RELAY=" + relay.address()});
    playPeersStream(peer, "320 180 30");
    if (HasFatalFailure())
        return;
    const QString remoteID = kPeerStream;
    const TStreamStatusSharedPointer status = service->queryStreamModelWithStreamID(remoteID);
    ASSERT_TRUE(status);

    // Frames of the peer's pattern, numbered upwards, reach this process.
    unsigned firstNumber = 0;
    unsigned lastNumber = 0;
    int hue = -1;
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] {
            const QImage frame = world->entrance->renderHandler->getCurrentFrame(remoteID);
            if (frame.isNull())
                return false;
            const unsigned number = kivo_strata_fake_frame_number(frame.constBits());
            if (firstNumber == 0)
                firstNumber = number;
            lastNumber = number;
            hue = kivo_strata_fake_frame_hue(frame.constBits(), frame.width(), frame.height(),
                                             frame.bytesPerLine());
            return lastNumber >= firstNumber + 10;
        }));
    EXPECT_NEAR(hue, kivo_strata_fake_stream_hue("mac_main_p1_r1"), 1);
    EXPECT_EQ(status->currentFrame().size(), QSize(320, 180));

    // Shown small, the stream plays from its base layer: the same pattern at
    // half size, still numbered upwards.
    service->playVideoStreams(cells({"p1"}));
    EXPECT_TRUE(status->usingBaseLayer());
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        const QImage frame = world->entrance->renderHandler->getCurrentFrame(remoteID);
        return frame.size() == QSize(160, 90) &&
               kivo_strata_fake_frame_number(frame.constBits()) > lastNumber;
    }));
    const QImage small = world->entrance->renderHandler->getCurrentFrame(remoteID);
    EXPECT_NEAR(kivo_strata_fake_frame_hue(small.constBits(), small.width(), small.height(),
                                           small.bytesPerLine()),
                kivo_strata_fake_stream_hue("mac_main_p1_r1"), 1);

    // The peer sees this process's main stream the same way.
    ASSERT_NE(peer.WaitEvent("event stream r1 add mac_main_u1_r1 u1"), "");
    ASSERT_EQ(peer.Command("play mac_main_u1_r1"), "ok play 0");
    std::map<std::string, double> report;
    for (int tries = 0; tries < 300; ++tries) {
        report = Report(peer, "mac_main_u1_r1");
        if (report["frames"] >= 30)
            break;
        peer.WaitEvent("event never", 50);
    }
    EXPECT_GE(report["frames"], 30);
    EXPECT_EQ(report["rising"], 1);
    EXPECT_NEAR(report["hue"], kivo_strata_fake_stream_hue("mac_main_u1_r1"), 1);
    EXPECT_EQ(peer.Command("uninit"), "ok uninit 0");
}

// The peer's main stream, played here, gets a row of the statistics table
// with the peer's name, the size its frames have and the rate they came at.
TEST_F(TwoClientsTest, TheStatisticsTableListsThePeersPlayedStream) {
    ASSERT_NO_FATAL_FAILURE(keepSettingsInATemporaryFolder());
    PeerProcess peer("engine", {"KIVO_STRATA_RELAY=" + relay.address()});
    playPeersStream(peer, "640 360 15");
    if (HasFatalFailure())
        return;
    const QString peerName = world->members->getMemberWithUserID("p1")->name();

    KivoCoreService::instance()->initRoomService();  // the window's room pages
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        KivoSettingsController controller(nullptr);
        QAbstractItemModel* table = showStatisticsTable(controller);
        ASSERT_NE(table, nullptr);
        auto cell = [table](int r, int c) { return table->data(table->index(r, c)).toString(); };
        // The video row of the played stream, once a report with frames came.
        int row = -1;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                for (int r = 1; r < table->rowCount(); ++r) {
                    if (cell(r, 0) == peerName && cell(r, 2) == QLatin1String("360P") &&
                        cell(r, 3).toDouble() > 0)
                        row = r;
                }
                return row > 0;
            },
            60000))
            << language;
        EXPECT_LE(cell(row, 3).toDouble(), 15 * 1.2);
        EXPECT_GT(cell(row, 4).toDouble(), 0) << "kilobits a second";
        sorvel_test::keepShot(controller.mainView()->grab().toImage(),
                              QStringLiteral("settings_statistics_peer_%1.png").arg(language));
        controller.closeMainView();
    }
    KivoCoreService::instance()->uninitRoomService();
    EXPECT_EQ(peer.Command("uninit"), "ok uninit 0");
}

// The bit rates read as an encoder's output in kbps, like the frame rates
// beside them: this client's camera at the engine's 600 kbps setting, the
// peer's at the 1000 kbps it publishes with and its sound at the default
// 48 kbps, carried by the relay.
TEST_F(TwoClientsTest, TheStatisticsBitRatesFollowTheQualitySettings) {
    ASSERT_NO_FATAL_FAILURE(keepSettingsInATemporaryFolder());
    PeerProcess peer("engine", {"KIVO_STRATA_RELAY=" + relay.address()});
    playPeersStream(peer, "640 360 15 1000");
    if (HasFatalFailure())
        return;
    ASSERT_EQ(kivo_strata_get_video_config(KIVO_PUBLISH_CHANNEL_MAIN).bitrate, 600);
    const TMemberModelSharedPointer peerMember = world->members->getMemberWithUserID("p1");
    world->members->setMicrophone(peerMember, true);
    const QString peerName = peerMember->name();

    KivoCoreService::instance()->initRoomService();
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        KivoSettingsController controller(nullptr);
        QAbstractItemModel* table = showStatisticsTable(controller);
        ASSERT_NE(table, nullptr);
        auto cell = [table](int r, int c) { return table->data(table->index(r, c)).toString(); };
        auto rowOf = [&](const QString& name, const QString& channel) {
            for (int r = 1; r < table->rowCount(); ++r) {
                if (cell(r, 0) == name && cell(r, 1) == channel && cell(r, 3).toDouble() > 0)
                    return r;
            }
            return -1;
        };
        int sent = -1;
        int played = -1;
        int heard = -1;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                sent = rowOf(KivoWordings::m_local, KivoWordings::m_video_sending);
                played = rowOf(peerName, KivoWordings::m_video_recving);
                heard = rowOf(peerName, KivoWordings::m_audio_recving);
                return sent > 0 && played > 0 && heard > 0;
            },
            60000))
            << language;
        struct Expected {
            int row;
            double kbps;
            double perSecond;  // frames or 10 ms blocks
        };
        for (const Expected& expected :
             {Expected{sent, 600, 15}, Expected{played, 1000, 15}, Expected{heard, 48, 100}}) {
            SCOPED_TRACE(expected.kbps);
            const double fps = cell(expected.row, 3).toDouble();
            const double kbps = cell(expected.row, 4).toDouble();
            // The target's share of each frame or block that went; one
            // decimal, as the frame rate.
            const double share = expected.kbps / expected.perSecond;
            EXPECT_NEAR(kbps, fps * share, 0.1 + share * 0.05);
            EXPECT_GT(kbps, expected.kbps * 0.5);
            EXPECT_LT(kbps, expected.kbps * 1.1);
            EXPECT_EQ(cell(expected.row, 4), QString::number(kbps, 'f', 1));
        }
        sorvel_test::keepShot(controller.mainView()->grab().toImage(),
                              QStringLiteral("settings_statistics_bitrates_%1.png").arg(language));
        controller.closeMainView();
    }
    KivoCoreService::instance()->uninitRoomService();
    EXPECT_EQ(peer.Command("uninit"), "ok uninit 0");
}

}  // namespace
