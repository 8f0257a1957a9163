// The engine wrapper's debug reports: each call's report names the module
// that the call belongs to.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>

#include "engine/kivo_strata_engine_bridge.h"
#include "support/strata_engine_fixture.h"

namespace {

using KIVO::STRATA::KivoStrataEngineBridge;

class EngineBridgeReportsTest : public sorvel_test::StrataEngineTest {};

// Makes one call for each module listed, then reads the reports from the arguments the fake engine
// recorded. No room, stream or player was opened first: only the reports matter here.
TEST_F(EngineBridgeReportsTest, EachCallsReportNamesItsModule) {
    ASSERT_TRUE(createEngine());
    KivoStrataEngineBridge* bridge = KivoStrataEngineBridge::GetInstance();
    bridge->logoutRoom("r");
    bridge->stopPreview(KIVO_PUBLISH_CHANNEL_MAIN);
    bridge->stopPlayingStream("s");
    bridge->muteSpeaker(false);
    bridge->enableAEC(true);
    bridge->destroyMediaPlayer(0);
    bridge->stopRecordingCapturedData(KIVO_PUBLISH_CHANNEL_MAIN);
    bridge->enableCustomVideoRender(false, nullptr);
    bridge->enableCustomAudioCaptureProcessing(false, nullptr);
    bridge->destroyAudioEffectPlayer(0);
    // The network calls report only failures.
    kivo_strata_fake_set_next_result("kivo_strata_stop_network_speed_test", 1015001);
    // Must directly follow the result armed above, which makes this call fail and therefore
    // report.
    bridge->stopNetworkSpeedTest();

    std::map<std::string, int> moduleOf;
    // A report's arguments are a JSON array with the module number first and the call's name
    // second. Should a name be reported twice, the last report counts.
    for (const std::string& args : sorvel_test::allEngineArgs("kivo_strata_get_print_debug_info")) {
        const QJsonArray call = QJsonDocument::fromJson(QByteArray::fromStdString(args)).array();
        moduleOf[call.at(1).toString().toStdString()] = call.at(0).toInt();
    }
    const std::map<std::string, int> expected = {
        {"createEngine", 1},
        {"logoutRoom", 2},
        {"stopPreview", 3},
        {"stopPlayingStream", 4},
        {"muteSpeaker", 6},
        {"enableAEC", 7},
        {"destroyMediaPlayer", 8},
        {"stopRecordingCapturedData", 10},
        {"enableCustomVideoRender", 11},
        {"enableCustomAudioCaptureProcessing", 12},
        {"destroyAudioEffectPlayer", 14},
        {"stopNetworkSpeedTest", 15},
    };
    // A name that was never reported reads as 0 from the map. No expected module is 0, so a
    // missing report fails as surely as a wrong one.
    for (const auto& entry : expected)
        EXPECT_EQ(moduleOf[entry.first], entry.second) << entry.first;
}

}  // namespace
