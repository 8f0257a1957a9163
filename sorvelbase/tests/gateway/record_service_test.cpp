// The server recording requests through the gateway manager, the real
// gateway and data-centre libraries, with "/record" scripted.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QObject>
#include <QVector>

#include "services/record/t_record_service.h"
#include "support/gateway_fixture.h"
#include "testing/qt_wait.h"

using sorvel::services::TRecordService;

namespace {

class RecordServiceTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        sorvel_test::GatewayTest::SetUpTestSuite();
        modules().cover({"/record"});
    }

    // Codes the callback heard, in order.
    std::function<void(int)> collect() {
        return [this](int code) { codes << code; };
    }

    TRecordService service;
    QObject caller;
    QVector<int> codes;
};

TEST_F(RecordServiceTest, BothRequestsCarryTheStreamIdsAndAnswerTheReplyCode) {
    struct Case {
        const char* api;
        QVector<QString> ids;
        int code;
        const char* params;
    };
    for (const Case& c : {Case{"/record/start", {"mac_record_u1_r1"}, 0,
                               "{\"streams\":\"mac_record_u1_r1\"}"},
                          Case{"/record/stop", {"a", "b"}, 30001, "{\"streams\":\"a,b\"}"},
                          Case{"/record/start", {}, 0, "{\"streams\":\"\"}"}}) {
        SCOPED_TRACE(c.api);
        modules().reset();
        codes.clear();
        modules().script(c.api, reply(c.code));
        if (std::string(c.api) == "/record/start")
            service.startRecord(c.ids, &caller, collect());
        else
            service.stopRecord(c.ids, &caller, collect());
        EXPECT_TRUE(codes.isEmpty());
        EXPECT_EQ(onlyCall(c.api), c.params);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !codes.isEmpty(); }));
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(codes, QVector<int>{c.code});
    }
}

TEST_F(RecordServiceTest, ACallerGoneBeforeTheReplyHearsNothing) {
    // The answer waits (on the library's thread) until the caller is gone.
    auto release = std::make_shared<std::atomic<bool>>(false);
    modules().scriptWith("/record/start", [release](const std::string&) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release->load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return reply(0);
    });
    auto shortLived = std::make_unique<QObject>();
    service.startRecord({"s"}, shortLived.get(), collect());
    ASSERT_TRUE(waitForCalls("/record/start"));
    shortLived.reset();
    *release = true;
    // A later request of a live caller is answered after that one.
    modules().script("/record/stop", reply(0));
    service.stopRecord({"s"}, &caller, [this](int) { codes << 99; });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !codes.isEmpty(); }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(codes, QVector<int>{99});
}

// An unsent request still answers, so the caller does not wait for ever; a
// caller gone by the next turn hears nothing.
TEST_F(RecordServiceTest, AnUnsentRequestAnswersMinusOneOnTheNextTurn) {
    KivoGatewayManager::instance()->uninit();
    kivo_testing::waitUntil([] { return !KivoGatewayManager::instance()->isInitialized(); });
    auto shortLived = std::make_unique<QObject>();
    service.startRecord({"s"}, &caller, collect());
    service.stopRecord({"s"}, shortLived.get(), collect());
    service.stopRecord({"s"}, &caller, nullptr);
    EXPECT_TRUE(codes.isEmpty());
    shortLived.reset();
    kivo_testing::drainEvents();
    EXPECT_EQ(codes, QVector<int>{TRecordService::kNotSent});
    EXPECT_TRUE(modules().calls("/record/start").empty());
    ASSERT_TRUE(sdk_engine_test::GatewayEnvironment::Init(env().config));
}

}  // namespace
