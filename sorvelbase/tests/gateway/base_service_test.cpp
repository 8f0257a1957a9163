// The base service against the gateway manager, the gateway and the
// data-centre library with scripted base modules: its requests and their
// callers' answers, the application information after initialisation, and
// the base error notification.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>

#include <memory>

#include "common/utils/platform_utils.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "services/base/t_base_service.h"
#include "support/gateway_fixture.h"

using KivoGateway::Base::ErrorNotify;
using sorvel::services::TBaseService;

namespace {

// Drives the service through scripted module replies and injected notifications, then checks both
// the JSON that reached the modules and what came back through signals or the caller's callbacks.
// An operation is given a caller object and writes into an Answers record, so a test can tell
// success, refusal and silence apart. The tests first wait for the expected event and then run
// roundTrip before they check an exact count or an absence, so a stray second answer can still
// show up. Replies must be scripted before the operation that needs them.
const char kAppInfo[] = "/base/set_app_info";

// What reached a caller's callbacks.
struct Answers {
    QStringList successes;  // the values the success callback got, as text
    QList<int> failures;
    // Sums both lists, so a request that wrongly ran its success and its failure callback counts
    // as 2 and fails a check for one answer.
    int count() const { return successes.size() + failures.size(); }
};

class BaseServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        GatewayTest::SetUp();
        service = std::make_unique<TBaseService>();
        // QSignalSpy stores signal arguments as QVariant, which needs the enum known to the
        // meta-type system; without this the errorNotify spy could not hand back the reason.
        qRegisterMetaType<ErrorNotify::Reason>("KivoGateway::Base::ErrorNotify::Reason");
    }

    // The returned callback keeps only the pointer, so the Answers must outlive every reply that
    // can still arrive.
    std::function<void(int)> failure(Answers* answers) {
        return [answers](int code) { answers->failures << code; };
    }
    // Runs one operation for `caller` and waits for its one answer.
    template <class Operation>
    Answers answersOf(Operation operation, QObject* caller) {
        Answers answers;
        operation(caller, &answers);
        // The result of the wait is not checked here: after a timeout the count is still 0 and the
        // check for exactly one answer below reports it.
        kivo_testing::waitUntil([&] { return answers.count() > 0; });
        // Runs before the record is counted and goes out of scope, so a duplicate answer is seen
        // here and not by a later case.
        EXPECT_TRUE(roundTrip());
        EXPECT_EQ(answers.count(), 1);
        return answers;
    }

    std::unique_ptr<TBaseService> service;
};

TEST_F(BaseServiceTest, TheAppInformationLeavesOnceAfterASuccessfulInit) {
    QSignalSpy finished(service.get(), &TBaseService::initFinished);
    ASSERT_TRUE(roundTrip());
    // Creating the service sends nothing by itself; the request has to come from the init result
    // below.
    EXPECT_TRUE(modules().calls(kAppInfo).empty());

    // The gateway is up: a second init reports success again.
    ASSERT_TRUE(KivoGatewayManager::instance()->init(env().config));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    const std::string sent = onlyCall(kAppInfo);
    const QJsonObject info = QJsonDocument::fromJson(QByteArray::fromStdString(sent)).object();
    // The 13 fields are the six compared one by one (device name, language, system version,
    // storage, mac, distribution number) and the seven empty ones in the loop; a new field must be
    // added to this count.
    EXPECT_EQ(info.size(), 13);
    EXPECT_EQ(info.value("device_name").toString(), QSysInfo::machineHostName());
    EXPECT_EQ(info.value("language").toString(), "zh_CN");
    EXPECT_EQ(info.value("system_version").toString(), sorvel::GetSystemVersionInfo());
    // Free space moves while other programs write: compare the text without its numbers.
    const QRegularExpression digits("[0-9]+");
    // Each run of digits becomes one "#", so "free 120" and "free 98" both compare as "free #"
    // while a change in the wording still fails.
    EXPECT_EQ(info.value("storage_info").toString().replace(digits, "#"),
              sorvel::GetStorageInfo().replace(digits, "#"));
    // Empty on a machine without a live non-loopback interface.
    EXPECT_EQ(info.value("mac").toString(), sorvel::GetMacAddress());
    EXPECT_EQ(info.value("distribution_number").toString(), "1");
    // These keys must be present with an empty text: a missing key would give an undefined value,
    // which is not equal to an empty string.
    for (const char* empty : {"product_id", "imei", "idfa", "androidid", "oaid", "ip", "ua"})
        EXPECT_EQ(info.value(empty), QJsonValue(QString())) << empty;
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(modules().calls(kAppInfo).size(), 1u);
}

TEST_F(BaseServiceTest, AFailedInitSendsNoAppInformationAndStillReports) {
    QSignalSpy finished(service.get(), &TBaseService::initFinished);
    emit KivoGatewayManager::instance()->initFinished(false, QVariant(-6));
    // Checked without running the event loop, so the service has to relay the failure while the
    // manager's signal is still being emitted.
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kAppInfo).empty());
}

TEST_F(BaseServiceTest, BaseErrorsAreReEmittedAndOthersIgnored) {
    QSignalSpy errors(service.get(), &TBaseService::errorNotify);
    // The two notices to be ignored go first: one has its code as text instead of a number, the
    // other has a valid code on a foreign path. The good one comes last, so once it has arrived, a
    // total of one shows that the others were dropped.
    notify("/base/notify_error", "{\"data\":{\"code\":\"21\",\"message\":\"x\"}}");
    notify("/meeting_room/notify_user_status", "{\"data\":{\"code\":21}}");
    notify("/base/notify_error", "{\"data\":{\"code\":21,\"message\":\"removed\"}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return errors.size() > 0; }));
    ASSERT_TRUE(roundTrip());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<ErrorNotify::Reason>(), ErrorNotify::Reason(21));
    EXPECT_EQ(errors.at(0).at(1).toString(), "removed");
}

TEST_F(BaseServiceTest, EachOperationAnswersItsCallerWithTheReplysValuesOrCode) {
    using Op = std::function<void(QObject*, Answers*)>;
    // One row holds a scripted reply and the answer expected from it; exactly one of the two lists
    // is filled, as answersOf accepts a single answer.
    struct Case {
        const char* name;
        const char* api;
        std::string reply;
        Op operation;
        QStringList successes;
        QList<int> failures;
    };
    // The four lambdas give operations with different callback signatures one shape, turning each
    // success value into text so that the table can compare them.
    auto bit = [this](QObject* caller, Answers* a) {
        service->testBuildControl(
            ITBaseService::kControlBitFeedback, caller,
            [a](bool valid) { a->successes << (valid ? "true" : "false"); }, failure(a));
    };
    auto get = [this](QObject* caller, Answers* a) {
        service->getLocalData(
            "k", caller,
            [a](const QString& key, const QString& value) { a->successes << key + "=" + value; },
            failure(a));
    };
    auto set = [this](QObject* caller, Answers* a) {
        service->setLocalData(
            "k", "v", caller, [a] { a->successes << "set"; }, failure(a));
    };
    auto user = [this](QObject* caller, Answers* a) {
        service->setDefaultUserInfo(
            "Ann", caller, [a] { a->successes << "user"; }, failure(a));
    };
    // The reply's code decides first: "get missing" carries both fields, yet its -5 reaches the
    // failure callback. A code of 0 is not enough either, because a reply lacking the fields, or
    // one that is not JSON, ends as kErrorInvalidResponse.
    const Case cases[] = {
        {"bit valid", "/base/test_build_control", reply(0, "{\"valid\":true}"), bit, {"true"}, {}},
        {"bit not valid",
         "/base/test_build_control",
         reply(0, "{\"valid\":false}"),
         bit,
         {"false"},
         {}},
        {"bit refused", "/base/test_build_control", reply(-2), bit, {}, {-2}},
        {"get",
         "/base/get_local_data",
         reply(0, "{\"key\":\"k\",\"value\":\"v\"}"),
         get,
         {"k=v"},
         {}},
        {"get missing",
         "/base/get_local_data",
         reply(-5, "{\"key\":\"k\",\"value\":\"\"}"),
         get,
         {},
         {-5}},
        {"get without fields",
         "/base/get_local_data",
         reply(0),
         get,
         {},
         {KivoGateway::kErrorInvalidResponse}},
        {"get malformed",
         "/base/get_local_data",
         "not json",
         get,
         {},
         {KivoGateway::kErrorInvalidResponse}},
        {"set", "/base/set_local_data", reply(0), set, {"set"}, {}},
        {"set refused", "/base/set_local_data", reply(-6), set, {}, {-6}},
        {"user", "/base/set_default_user_info", reply(0), user, {"user"}, {}},
        {"user refused", "/base/set_default_user_info", reply(13), user, {}, {13}},
    };
    // Lives across all rows, since an answer is dropped once its caller is gone.
    QObject caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a path, so the reply is scripted anew right before each operation.
        modules().script(c.api, c.reply);
        const Answers answers = answersOf(c.operation, &caller);
        EXPECT_EQ(answers.successes, c.successes);
        EXPECT_EQ(answers.failures, c.failures);
    }
    // Earlier rows called the same paths, hence only the last request of each is compared. The
    // feedback control bit travels as the number 8.
    EXPECT_EQ(modules().calls("/base/get_local_data").back(), "{\"key\":\"k\"}");
    EXPECT_EQ(modules().calls("/base/test_build_control").back(), "{\"target_bit\":8}");
    EXPECT_EQ(modules().calls("/base/set_local_data").back(), "{\"key\":\"k\",\"value\":\"v\"}");
    EXPECT_EQ(modules().calls("/base/set_default_user_info").back(), "{\"name\":\"Ann\"}");
}

TEST_F(BaseServiceTest, ACallerGoneBeforeTheReplyOrNoCallerAtAllGetsNothing) {
    modules().script("/base/get_local_data", reply(0, "{\"key\":\"k\",\"value\":\"v\"}"));
    modules().script("/base/test_build_control", reply(0, "{\"valid\":true}"));
    Answers answers;
    {
        // Destroyed at the end of this block, right after the request is made, while its answer is
        // still outstanding.
        QObject caller;
        service->getLocalData(
            "k", &caller, [&](const QString&, const QString&) { answers.successes << "got"; },
            failure(&answers));
    }
    service->testBuildControl(
        ITBaseService::kControlBitAdvertisement, nullptr, [&](bool) { answers.successes << "bit"; },
        failure(&answers));
    // Scripted to fail, so the silence without a caller is checked for the failure callback as
    // well as for the success callback.
    modules().script("/base/set_default_user_info", reply(-6));
    service->setDefaultUserInfo(
        "Ann", nullptr, [&] { answers.successes << "user"; }, failure(&answers));
    // Shows that the requests really left; otherwise a count of zero would also pass if nothing
    // had been sent.
    ASSERT_TRUE(waitForCalls("/base/get_local_data"));
    ASSERT_TRUE(waitForCalls("/base/test_build_control"));
    ASSERT_TRUE(waitForCalls("/base/set_default_user_info"));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(answers.count(), 0);

    // The service itself gone: its requests' answers reach nobody.
    QObject caller;
    service->setLocalData(
        "k", "v", &caller, [&] { answers.successes << "set"; }, failure(&answers));
    // The reverse of the first case: the caller stays alive and the service goes while its request
    // is under way. The request must still reach the module.
    service.reset();
    ASSERT_TRUE(waitForCalls("/base/set_local_data"));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(answers.count(), 0);
}

TEST_F(BaseServiceTest, KeepsTheInitConfigAndAnswersTheServerTime) {
    EXPECT_EQ(service->getAppInitConfig().appId, 0u);
    ITBaseService::AppInitConfig config;
    config.appId = 778;
    service->setAppInitConfig(config);
    EXPECT_EQ(service->getAppInitConfig().appId, 778u);
    const quint64 before = KivoGatewayManager::instance()->getServerTimestamp();
    const quint64 now = service->getServerTimestamp();
    // The manager is read first, so the service's value may not be smaller. Both are unsigned: a
    // smaller value would wrap in the subtraction and fail the next check too.
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 5000u);
}

}  // namespace
