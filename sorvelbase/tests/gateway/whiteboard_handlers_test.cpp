// The share service's two whiteboard handlers over the real whiteboard
// library: its engine brought up with a room token against the real
// document library and the document fake (HTTPS, the preference route),
// the engine stand-in joined to an in-process room. A list asked for
// before the engine is up goes out once after; a failed engine sends
// nothing and creates nothing; create and destroy answers reach their own
// caller only; two query handlers each run only their own callback; the
// engine's start adds no variable to the environment.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QApplication>
#include <QSignalSpy>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_qcef_manager_p.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/whiteboard_engine_world.h"
#include "testing/doc_service.h"
#include "testing/environment_array.h"
#include "testing/qt_wait.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;
using sorvel::services::TWhiteboardHandler;
using sorvel::services::TWhiteboardIDQueryHandler;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

constexpr char kListQueried[] = "query whiteboard list seq:";

class WhiteboardHandlersTest : public ::testing::Test {
  protected:
    void TearDown() override { handler.uninit(); }

    static QString roomToken() { return sorvel_test::WhiteboardEngineWorld::roomToken(); }

    // The handler up and its first list answered.
    void bringUp() {
        QSignalSpy ready(&handler, &TWhiteboardHandler::initFinished);
        handler.init(roomToken());
        handler.refreshWhiteboardList();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 1; },
                                            kivo_testing::kPhaseDeadlineMs));
        ASSERT_TRUE(handler.isInited());
    }

    sorvel_test::WhiteboardEngineWorld engine;
    kivo::testing::DocService* fake = engine.fake.get();
    LogCapture log;
    TWhiteboardHandler handler;
};

TEST_F(WhiteboardHandlersTest, AListAskedBeforeTheEngineIsUpGoesOutOnceAfterAndEachAnswerTellsTheOwner) {
    QSignalSpy ready(&handler, &TWhiteboardHandler::initFinished);
    const QString token = roomToken();
    handler.init(token);
    handler.refreshWhiteboardList();
    EXPECT_FALSE(handler.isInited());
    EXPECT_EQ(log.countAnywhere(kListQueried), 0) << "the engine is not up yet";
    EXPECT_EQ(log.countAnywhere("sdk is not init now, waiting..."), 1);

    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_TRUE(handler.isInited());
    EXPECT_EQ(log.countAnywhere("sdk inited, try query pending whiteboard list..."), 1);
    EXPECT_EQ(log.countAnywhere(kListQueried), 1);

    // Once up, every refresh asks again and every answer tells again.
    handler.refreshWhiteboardList();
    handler.refreshWhiteboardList();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 3; },
                                        kivo_testing::kStepDeadlineMs));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(ready.count(), 3);
    EXPECT_EQ(log.countAnywhere(kListQueried), 3);

    // The next room starts from nothing.
    handler.uninit();
    EXPECT_FALSE(handler.isInited());
    handler.refreshWhiteboardList();
    EXPECT_EQ(log.countAnywhere("sdk is not init now, waiting..."), 2);

    for (const sorvel_test::CapturedLine& line : log.lines())
        EXPECT_EQ(line.text.find(token.toStdString()), std::string::npos) << line.text;
}

TEST_F(WhiteboardHandlersTest, AFailedEngineSendsNoListQueryAndCreatesNothing) {
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_INIT, 1000123);
    QSignalSpy ready(&handler, &TWhiteboardHandler::initFinished);
    handler.init(roomToken());
    handler.refreshWhiteboardList();
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kError, "whiteboard sdk init failed") == 1; },
        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(log.countAnywhere(kListQueried), 0);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_FALSE(handler.isInited());

    int answers = 0;
    QObject caller;
    EXPECT_FALSE(handler.createWhiteboard(&caller, [&](quint64) { ++answers; },
                                          [&](KivoWhiteboardError) { ++answers; }));
    EXPECT_FALSE(handler.createFileWhiteboard("f-1", &caller, [&](quint64) { ++answers; },
                                              [&](KivoWhiteboardError) { ++answers; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(answers, 0);

    // The next init that succeeds sends the waiting query, once.
    handler.init(roomToken());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 1; },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(log.countAnywhere(kListQueried), 1);
    EXPECT_TRUE(handler.isInited());
}

// From the world's start on, the engine stand-in's device scan reads the
// environment on its own thread (ALSA's variables): the browser runtime that
// the engine's init starts only replaces values, so no getenv walks a freed
// variable array.
TEST_F(WhiteboardHandlersTest, TheEngineStartDoesNotGrowTheEnvironmentTheEngineStandInReads) {
    if (KivoQCefManagerPrivate::get()->initialized())
        GTEST_SKIP() << "the runtime started in an earlier test of this process";
    const kivo::testing::EnvironmentArray scanning = kivo::testing::CurrentEnvironmentArray();
    ASSERT_NO_FATAL_FAILURE(bringUp());
    ASSERT_TRUE(KivoQCefManagerPrivate::get()->initialized());
    EXPECT_EQ(kivo::testing::CurrentEnvironmentArray(), scanning);
    EXPECT_EQ(qgetenv("force_s3tc_enable"), "true");
}

TEST_F(WhiteboardHandlersTest, CreateAndDestroyAnswerTheirOwnCallerOnceAndADeadCallerIsSkipped) {
    bringUp();
    KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();

    // Created: a 6400 × 720 plain whiteboard of 5 pages.
    QVector<quint64> created;
    QVector<int> failures;
    QObject caller;
    ASSERT_TRUE(handler.createWhiteboard(&caller, [&](quint64 id) { created.append(id); },
                                         [&](KivoWhiteboardError e) { failures.append(e); }));
    EXPECT_TRUE(created.isEmpty()) << "answered later, never inside the call";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !created.isEmpty(); }));
    const quint64 id = created.first();
    KivoWhiteboardModel* model = manager->whiteboardModel(id);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->mode(), WhiteboardModeNormal);
    EXPECT_EQ(model->aspectWidth(), 6400u);
    EXPECT_EQ(model->aspectHeight(), 720u);
    KivoWhiteboard* whiteboard = KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString());
    ASSERT_NE(whiteboard, nullptr);
    EXPECT_EQ(whiteboard->pageCount, 5);

    // A caller gone before its answer: no call, one warning, the entry dropped.
    auto* gone = new QObject;
    int goneCalls = 0;
    ASSERT_TRUE(handler.createWhiteboard(gone, [&](quint64) { ++goneCalls; },
                                         [&](KivoWhiteboardError) { ++goneCalls; }));
    delete gone;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.count(LogChannel::kWarn, "SUCCESS CALLBACK IS NOT VALID!!! caller is: nullptr") == 1;
    }));
    EXPECT_EQ(goneCalls, 0);

    // A refused create reaches the failure callback with the library's code.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 1000777);
    ASSERT_TRUE(handler.createWhiteboard(&caller, [&](quint64 i) { created.append(i); },
                                         [&](KivoWhiteboardError e) { failures.append(e); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(created.size(), 1);
    EXPECT_NE(failures.first(), 0);

    // Destroyed: the success callback with the same ID, once.
    QVector<quint64> destroyed;
    ASSERT_TRUE(handler.destroyWhiteboard(id, &caller, [&](quint64 i) { destroyed.append(i); },
                                          [&](KivoWhiteboardError e) { failures.append(e); }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !destroyed.isEmpty(); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(destroyed, QVector<quint64>{id});
    EXPECT_EQ(failures.size(), 1);

    // A document whiteboard is made of the file it names.
    int fileAnswers = 0;
    ASSERT_TRUE(handler.createFileWhiteboard("f-doc", &caller, [&](quint64) { ++fileAnswers; },
                                             [&](KivoWhiteboardError) { ++fileAnswers; }));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return fileAnswers == 1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_NE(fake->Call(R"({"cmd":"doc_requests"})").find("f-doc"), std::string::npos);

    // One the library does not know is refused at once.
    EXPECT_FALSE(handler.destroyWhiteboard(id + 1000, &caller, [&](quint64) {},
                                           [&](KivoWhiteboardError) {}));
    EXPECT_EQ(log.count(LogChannel::kWarn, "seq is invalid"), 1);
}

TEST_F(WhiteboardHandlersTest, TwoQueryHandlersEachRunOnlyTheirOwnCallbackOnce) {
    bringUp();
    quint64 whiteboardId = 0;
    QObject caller;
    ASSERT_TRUE(handler.createWhiteboard(&caller, [&](quint64 id) { whiteboardId = id; }, {}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return whiteboardId != 0; }));

    TWhiteboardIDQueryHandler shareSide;
    TWhiteboardIDQueryHandler coursewareSide;
    QVector<QVector<quint64>> syncAnswers;
    ASSERT_TRUE(shareSide.querySyncIdFromSDKId(
        whiteboardId, QString(), &caller,
        [&](const QVector<quint64>& ids) { syncAnswers.append(ids); }));
    EXPECT_TRUE(syncAnswers.isEmpty()) << "answered from the event loop";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !syncAnswers.isEmpty(); }));
    ASSERT_EQ(syncAnswers.first().size(), 1);
    const quint64 syncId = syncAnswers.first().first();
    EXPECT_NE(syncId, 0u);

    QVector<QPair<quint64, QString>> idAnswers;
    ASSERT_TRUE(coursewareSide.querySDKIdFromSyncId(
        syncId, &caller,
        [&](quint64 id, const QString& sheet) { idAnswers.append(qMakePair(id, sheet)); }));
    ASSERT_TRUE(shareSide.querySyncIdFromSDKId(
        whiteboardId, QString(), &caller,
        [&](const QVector<quint64>& ids) { syncAnswers.append(ids); }));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return idAnswers.size() == 1 && syncAnswers.size() == 2; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(idAnswers, (QVector<QPair<quint64, QString>>{{whiteboardId, QString()}}));
    EXPECT_EQ(syncAnswers, (QVector<QVector<quint64>>{{syncId}, {syncId}}));

    // A caller gone before the answer: skipped with the warning.
    auto* gone = new QObject;
    int goneCalls = 0;
    ASSERT_TRUE(coursewareSide.querySDKIdFromSyncId(syncId, gone,
                                                    [&](quint64, const QString&) { ++goneCalls; }));
    delete gone;
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.count(LogChannel::kWarn, "SUCCESS CALLBACK IS NOT VALID!!! caller is: nullptr") == 1;
    }));
    EXPECT_EQ(goneCalls, 0);
}

TEST_F(WhiteboardHandlersTest, AFileAddressReachesItsSuccessOrItsFailureCallback) {
    // A media file: its address is the reply's own.
    fake->Call(R"({"cmd":"access","file_id":"f-url","reply":{"file_type":1024,)"
               R"("expect_file_type":1024,"file_hash":"00112233445566778899aabbccddeeff",)"
               R"("file_name":"clip.mp4","file_urls":["{base}/files/clip.mp4"]}})");
    bringUp();
    TWhiteboardIDQueryHandler media;
    QObject caller;
    QStringList urls;
    QVector<int> failures;
    const auto ask = [&](const char* fileId) {
        return media.queryFileIdUrl(fileId, &caller, [&](const QString& url) { urls.append(url); },
                                    [&](KivoWhiteboardError e) { failures.append(e); });
    };
    ASSERT_TRUE(ask("f-url"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !urls.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_TRUE(urls.first().endsWith("/files/clip.mp4")) << urls.first().toStdString();

    ASSERT_TRUE(ask("f-missing"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !failures.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_NE(failures.first(), 0);
    EXPECT_EQ(urls.size(), 1);
    EXPECT_EQ(failures.size(), 1);
}

// The share service owns one handler: the attend result's token brings the
// engine up, the enter-room asks for the list, leaving takes it down.
TEST_F(WhiteboardHandlersTest, TheShareServiceBringsTheEngineUpFromTheAttendResult) {
    using sorvel::services::TShareService;
    using sorvel_test::InRoomFixture;
    TShareService service;
    QSignalSpy ready(&service, &TShareService::whiteboardSDKInitFinished);
    const auto attend = sorvel_test::WhiteboardEngineWorld::attendResponse();
    // A failed attend brings nothing up.
    InRoomFixture::postRoomEvent(&service, TInRoomEvent::kAttendResult, 30001,
                                 TInRoomEvent::kParamAttendResponse, QVariant::fromValue(attend));
    InRoomFixture::postRoomEvent(&service, TInRoomEvent::kAttendResult, 0,
                                 TInRoomEvent::kParamAttendResponse, QVariant::fromValue(attend));
    InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    EXPECT_FALSE(service.isWhiteboardSDKInitFinished());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 1; },
                                        kivo_testing::kPhaseDeadlineMs));
    EXPECT_TRUE(ready.at(0).at(0).toBool());
    EXPECT_TRUE(service.isWhiteboardSDKInitFinished());
    EXPECT_EQ(log.countAnywhere(kListQueried), 1);

    InRoomFixture::postRoomEvent(&service, TInRoomEvent::kLeaveRoom);
    EXPECT_FALSE(service.isWhiteboardSDKInitFinished());
}

}  // namespace
