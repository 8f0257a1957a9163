// The library's engine over the engine stand-in, the browser runtime and a
// recording document library, in the order one process lives through it:
// no application, a refused (empty) log folder, then a working init in the
// order whiteboard module, browser, documents; a second init refused
// silently; unInit; the log lines in the stand-in's writer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include "engine/kivo_whiteboard_view_engine.h"
#include "engine/kivo_whiteboard_view_engine_p.h"
#include "manager/kivo_qcef_manager_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/recording_docs_api.h"
#include "testing/qt_wait.h"
#include "testing/temp_directory.h"

namespace {

using KIVOWHITEBOARDVIEW::KivoWhiteboardError;
using KIVOWHITEBOARDVIEW::KivoWhiteboardViewEngine;
using kivo_whiteboard_testing::RecordingDocsApi;

constexpr char kModuleInit[] = "kivo_whiteboard_init";

// The data folder comes back in the recorder's call text, "init_with_token /tmp/wb-engine-data",
// which the tests below wait for, so the two strings must change together.
KivoWhiteboardViewEngine::InitConfigWithToken tokenConfig() {
    KivoWhiteboardViewEngine::InitConfigWithToken config;
    config.token = QStringLiteral("docs-token");
    config.dataFolder = QStringLiteral("/tmp/wb-engine-data");
    config.cacheFolder = QDir::tempPath();
    return config;
}

// The log folder lives as long as the process's engine: the first
// non-empty one holds.
QString logFolder() {
    // Built on the first call and kept until the process exits, so tests sharing a process all
    // name the same folder. The "/logs" part is not created here; that is left to the engine.
    static kivo::testing::TempDirectory logs("wb_engine_logs");
    return QString::fromStdString(logs.path()) + "/logs";
}

// Gives null both when there is no application at all and when the instance is a plain
// QCoreApplication.
QApplication* application() {
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The engine is a process-wide singleton while the fixture is new for each test, so whatever a
// test leaves on the engine must be taken off in TearDown. The recorder is a member: it exists
// before SetUp and outlasts TearDown, so the final unInit still falls within its life.
class WhiteboardViewEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        engine = KivoWhiteboardViewEngine::instance();
        // The lambda holds this fixture's address and the connection has no receiver object to end
        // it, hence the handle kept for TearDown.
        connection = QObject::connect(engine, &KivoWhiteboardViewEngine::initFinished,
                                      [this](KivoWhiteboardError error) { results.append(error); });
    }
    void TearDown() override {
        // Cut before unInit and before the fixture dies; otherwise the engine, which lives on,
        // could call into a destroyed fixture during the next test.
        QObject::disconnect(connection);
        engine->unInit();
        kivo_strata_fake_reset();
    }
    // The count is cumulative, since results is never cleared within a test: a second init waits
    // for 2. Extra results also satisfy the wait, so the tests compare the whole vector, or an
    // index, afterwards.
    bool awaitResult(int count = 1) {
        return kivo_testing::waitUntil([&] { return results.size() >= count; });
    }

    RecordingDocsApi docs;
    KivoWhiteboardViewEngine* engine = nullptr;
    QMetaObject::Connection connection;
    QVector<int> results;
};

// Each test runs in a process of its own under CTest; run together, this
// one comes first, before any log folder is set.

TEST_F(WhiteboardViewEngineTest, WithoutAnApplicationItAnswersAtOnce) {
    // No waiting here: with a null application the result has to arrive inside the call, before
    // the module is asked for anything.
    engine->initWithToken(tokenConfig(), nullptr);
    ASSERT_EQ(results, QVector<int>{3000002});
    EXPECT_FALSE(engine->isInit());
    EXPECT_EQ(kivo_strata_fake_call_count(kModuleInit), 0);
    EXPECT_STREQ(engine->version(), "1.0.0.151");
}

// Needs a process in which no log folder has been set yet, as the engine keeps the first one it
// gets. The first init fails for want of it; the same engine must then complete a second init
// without an unInit between.
TEST_F(WhiteboardViewEngineTest, AnEmptyLogFolderFailsAndLeavesTheEngineFreeForTheNextInit) {
    engine->initWithToken(tokenConfig(), application());
    ASSERT_TRUE(awaitResult());
    EXPECT_EQ(results, QVector<int>{2030003});
    EXPECT_FALSE(engine->isInit());

    const QString folder = logFolder();
    engine->setLogFolder(folder);
    // A later, different folder is ignored: the private field still holds the first one.
    engine->setLogFolder(QStringLiteral("/tmp/wb-engine-second-folder"));
    EXPECT_EQ(KIVOWHITEBOARDVIEW::KivoWhiteboardViewEnginePrivate::get(engine)->m_logFolder,
              folder);
    // Made when missing; the banner is its first line of the engine's.
    QFile file(folder + "/kivowhiteboardviewlog.txt");
    // Opened straight after setLogFolder and before the next init, so the folder, the file and the
    // banner must all exist by the time that call returns.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString written = QString::fromUtf8(file.readAll());
    // Expects a time, the Engine tag, two more bracketed fields and a number, then a colon,
    // sixteen asterisks and the version. The space and the quote before the version are optional,
    // so a quoted string matches as well as a bare one.
    EXPECT_TRUE(written.contains(QRegularExpression(
        R"(\[\d\d:\d\d:\d\d\]\[Engine\]\[[^\]]+\]\[[^\]]+\]\[\d+\]:\*{16} ?"?1\.0\.0\.151)")))
        << written.toStdString();
    // Forgets what the failed attempt recorded, so the wait below can only be met by the second
    // init.
    docs.clearCalls();
    engine->initWithToken(tokenConfig(), application());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")); }))
        << docs.calls().join(", ").toStdString();
    EXPECT_TRUE(docs.calls().contains(
        QStringLiteral("log_folder %1 4").arg(folder)))
        << docs.calls().join(", ").toStdString();
    // The recorder answers only when told to, so the init stays pending until this line; lastSeq
    // names the request being answered.
    docs.fireInit(docs.lastSeq(), 0);
    ASSERT_TRUE(awaitResult(2));
    // Index 0 still holds the 2030003 of the first attempt.
    EXPECT_EQ(results[1], 0);
    EXPECT_TRUE(engine->isInit());
}

TEST_F(WhiteboardViewEngineTest, InitStartsTheModuleThenTheBrowserThenTheDocuments) {
    engine->setLogFolder(logFolder());
    engine->initWithToken(tokenConfig(), application());
    // Within the call: the module's init asked for and the browser up, the
    // documents not yet (they wait for the module's answer).
    EXPECT_EQ(kivo_strata_fake_call_count(kModuleInit), 1);
    EXPECT_TRUE(KivoQCefManagerPrivate::get()->initialized());
    EXPECT_TRUE(KivoQCefManagerPrivate::get()->appliedSwitches().join(' ').contains("disable-gpu"))
        << KivoQCefManagerPrivate::get()->appliedSwitches().join(' ').toStdString();
    EXPECT_FALSE(docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")); }));

    // While it runs, and once it is done, a second init only warns.
    engine->initWithToken(tokenConfig(), application());
    docs.fireInit(docs.lastSeq(), 0);
    ASSERT_TRUE(awaitResult());
    engine->initWithToken(tokenConfig(), application());
    // Gives a late result from the refused inits the chance to arrive; without it, the check for
    // exactly one result could pass too early.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(results, QVector<int>{0});
    EXPECT_EQ(kivo_strata_fake_call_count(kModuleInit), 1);
    // One warning comes from the init made while the first was running and one from the init made
    // after it finished. The text has to match the engine's log message to the letter.
    EXPECT_GE(kivo_strata_fake_api_log_count(2, "alreay in inited"), 2);
    EXPECT_GE(kivo_strata_fake_api_log_count(3, "][Engine]["), 1);
}

TEST_F(WhiteboardViewEngineTest, AFailedDocumentInitIs2030003AndUnInitStopsEverything) {
    engine->setLogFolder(logFolder());
    engine->initWithToken(tokenConfig(), application());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")); }));
    // The library's own code, -1, is not passed on; the listener sees 2030003.
    docs.fireInit(docs.lastSeq(), -1);
    ASSERT_TRUE(awaitResult());
    EXPECT_EQ(results, QVector<int>{2030003});
    EXPECT_FALSE(engine->isInit());

    QVector<int> unInits;
    // Serves as the connection's context: it is destroyed at the end of the test, ahead of
    // unInits, which ends the connection before TearDown calls unInit again.
    QObject receiver;
    QObject::connect(engine, &KivoWhiteboardViewEngine::unInitFinished, &receiver,
                     [&](KivoWhiteboardError error) { unInits.append(error); });
    // Cleared so that the absence of "uninit" below speaks of this unInit alone, and so that the
    // next wait cannot be met by the failed round's init.
    docs.clearCalls();
    engine->unInit();
    // unInit reports 0 within the call even though the failed init left no documents running.
    EXPECT_EQ(unInits, QVector<int>{0});
    EXPECT_FALSE(docs.calls().contains(QStringLiteral("uninit"))) << "nothing was running";

    engine->initWithToken(tokenConfig(), application());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")); }));
    docs.fireInit(docs.lastSeq(), 0);
    ASSERT_TRUE(awaitResult(2));
    engine->unInit();
    EXPECT_EQ(unInits, (QVector<int>{0, 0}));
    EXPECT_TRUE(docs.calls().contains(QStringLiteral("uninit")));
    // Counted over both rounds since SetUp: the two unInit calls together lead to one uninit of
    // the module.
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_uninit"), 1);
    EXPECT_FALSE(engine->isInit());
}

TEST_F(WhiteboardViewEngineTest, InitWithASignHandsTheLibraryTheIdsLow32BitsAndTheSignsBytes) {
    engine->setLogFolder(logFolder());
    KivoWhiteboardViewEngine::InitConfig config;
    // 0x100000007 is 2^32 + 7, so its low 32 bits are 7, the number in the recorded call below.
    // The sign shows up there as the same text, not decoded from hex.
    config.appID = 0x100000007ull;
    config.appSign = QStringLiteral("a1b2c3");
    config.dataFolder = QStringLiteral("/tmp/wb-engine-signed");
    config.cacheFolder = QDir::tempPath();
    // Never answered in this test, so TearDown's unInit meets an init that is still pending.
    engine->init(config, application());
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("init 7 a1b2c3 /tmp/wb-engine-signed")); }))
        << docs.calls().join(", ").toStdString();
}

TEST_F(WhiteboardViewEngineTest, AFailingWhiteboardModuleIs2030003WithoutDocuments) {
    // Has to be set before the init it is meant for. The listener gets 2030003, not the 1000123
    // given here.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_INIT, 1000123);
    engine->initWithToken(tokenConfig(), application());
    ASSERT_TRUE(awaitResult());
    EXPECT_EQ(results, QVector<int>{2030003});
    EXPECT_FALSE(docs.calls().contains(QStringLiteral("init_with_token /tmp/wb-engine-data")));
}

}  // namespace

namespace {

// The document library forgets its custom settings at each uninit: the
// engine gives them again, before the library's init, every time.
TEST_F(WhiteboardViewEngineTest, DocumentSettingsReachTheLibraryBeforeEveryInit) {
    engine->setLogFolder(logFolder());
    engine->setDocsCustomConfig("preference_url", "https://127.0.0.1:1/doc_init/{appid}");
    engine->setDocsCustomConfig("root_certificate", "old");
    // The same key set twice keeps only the last value: "old" must not appear in the expected
    // calls.
    engine->setDocsCustomConfig("root_certificate", "pem");
    const QStringList expected = {
        QStringLiteral("custom_config preference_url https://127.0.0.1:1/doc_init/{appid}"),
        QStringLiteral("custom_config root_certificate pem"),
        QStringLiteral("init_with_token /tmp/wb-engine-data")};
    // Keeps the order of the calls but drops unrelated ones such as log_folder, so the comparison
    // covers just the settings and the init that must follow them.
    const auto settingsThenInit = [&] {
        QStringList seen;
        for (const QString& call : docs.calls()) {
            if (call.startsWith("custom_config") || call.startsWith("init_with_token"))
                seen.append(call);
        }
        return seen;
    };
    // The settings are not given again between the rounds, so the second passes only if the engine
    // itself holds them across unInit.
    for (int round = 0; round < 2; ++round) {
        docs.clearCalls();
        engine->initWithToken(tokenConfig(), application());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return settingsThenInit().size() >= 3; }))
            << docs.calls().join(", ").toStdString();
        EXPECT_EQ(settingsThenInit(), expected) << "round " << round;
        docs.fireInit(docs.lastSeq(), 0);
        // Results add up over the rounds: one after the first, two after the second.
        ASSERT_TRUE(awaitResult(round + 1));
        engine->unInit();
    }

    // An empty value takes a setting away.
    engine->setDocsCustomConfig("root_certificate", QByteArray());
    engine->setDocsCustomConfig("preference_url", QByteArray());
    docs.clearCalls();
    engine->initWithToken(tokenConfig(), application());
    // Ends on the first matching call. A setting still held would be sent ahead of the init, end
    // the wait and fail the comparison below.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !settingsThenInit().isEmpty(); }));
    EXPECT_EQ(settingsThenInit(), QStringList{QStringLiteral("init_with_token /tmp/wb-engine-data")});
}

}  // namespace
