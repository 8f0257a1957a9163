#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <QDateTime>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "core_service/kivo_analytics.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/analytics/sensors_analytics_sdk.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

namespace {

using sensors_analytics::testing::Call;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

std::vector<std::string> callNames() {
    std::vector<std::string> names;
    for (const Call& call : sensors_analytics::testing::calls())
        names.push_back(call.name);
    return names;
}

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override { sensors_analytics::testing::clearCalls(); }
    void TearDown() override { sensors_analytics::testing::setFlushHook(nullptr); }
};

TEST_F(AnalyticsTest, DisabledTheSdkIsNeverCalledAndNoThreadStarts) {
    LogCapture capture;
    KivoAnalytics analytics;
    analytics.enableSensor(false);
    analytics.init("stat", "device", true);
    analytics.trackEvent("event");
    analytics.bindUserId("user");
    QMap<QString, QVariant> profile{{"a", 1}};
    analytics.registerUser(profile);
    analytics.flush(20);
    EXPECT_EQ(analytics.flushThreadCount(), 0);
    analytics.uninitialize();
    EXPECT_TRUE(sensors_analytics::testing::calls().empty());
    // Only the entry lines of the constructor, init, flush and uninitialize.
    EXPECT_EQ(capture.count(LogChannel::kNotice, "[Analytics]"), 4);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "] entry"), 4);
}

TEST_F(AnalyticsTest, EventsCarryTimeCommonAndTypedProperties) {
    KivoAnalytics analytics;
    analytics.init("stat.db", "device-1", false);
    ASSERT_EQ(callNames(), std::vector<std::string>{"Init"});
    const Call init = sensors_analytics::testing::calls()[0];
    EXPECT_EQ(init.arguments[0], "stat.db");
    EXPECT_NE(init.arguments[1].find("/sa?project=production&token="), std::string::npos);
    EXPECT_EQ(init.arguments[4], "1000");

    analytics.setCommonProperties({{"b", "2"}, {"a", 1}});
    const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm");
    QVector<PropertieData> properties = {
        {"n", "number", 7},
        {"f", "bool", true},
        {"d", "datetime", QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30))},
        {"l", "list", QVariantList{"x", 3}},
        {"s", "Number", 8},
    };
    LogCapture capture;
    analytics.trackEvent("e", properties);
    analytics.trackEvent("e", "k", true);
    analytics.trackEvent("");
    const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm");
    const std::vector<Call> calls = sensors_analytics::testing::calls();
    ASSERT_EQ(calls.size(), 3u);
    const auto& entries = calls[1].properties;
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].first, "time");
    const std::string stamp = entries[0].second;
    EXPECT_TRUE(stamp == "string:" + before.toStdString() || stamp == "string:" + after.toStdString())
        << stamp;
    EXPECT_EQ(entries[1], std::make_pair(std::string("a"), std::string("string:1")));
    EXPECT_EQ(entries[2], std::make_pair(std::string("b"), std::string("string:2")));
    EXPECT_EQ(entries[3].second, "number:7");
    EXPECT_EQ(entries[4].second, "bool:true");
    EXPECT_EQ(entries[5].second, "datetime:2024-05-01 10:20:30");
    EXPECT_EQ(entries[6].second, "list:x,3");
    EXPECT_EQ(entries[7].second, "string:8");  // kinds are compared case-sensitively
    EXPECT_EQ(calls[2].properties.back().second, "string:true");
    EXPECT_EQ(capture.count(LogChannel::kNotice, "value: x, 3, "), 1);
}

TEST_F(AnalyticsTest, FlushesRunOnThreadsThatAreDeletedWhenDone) {
    KivoAnalytics analytics;
    analytics.flush(20);
    analytics.flush(0);
    analytics.flush(-3);
    EXPECT_TRUE(analytics.waitAllFinish());
    EXPECT_EQ(analytics.flushThreadCount(), 0);
    std::vector<std::string> names = callNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Flush", "Flush", "FlushPart"}));
    for (const Call& call : sensors_analytics::testing::calls()) {
        if (call.name == "FlushPart") {
            EXPECT_EQ(call.arguments, (std::vector<std::string>{"20", "false"}));
        }
    }
    sensors_analytics::testing::clearCalls();
    analytics.uninitialize();
    EXPECT_EQ(callNames(), std::vector<std::string>{"Shutdown"});
}

std::atomic<bool> g_release{false};
std::atomic<bool> g_left{false};

TEST_F(AnalyticsTest, AFlushStillRunningAtShutdownIsLeftAndTheSdkStaysUp) {
    g_release = false;
    g_left = false;
    sensors_analytics::testing::setFlushHook([] {
        while (!g_release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        g_left = true;
    });
    LogCapture capture;
    auto analytics = std::make_unique<KivoAnalytics>();
    analytics->setFlushWaitMs(50);
    analytics->flush(5);
    analytics->uninitialize();
    EXPECT_EQ(capture.count(LogChannel::kWarn, "still running"), 2);
    analytics.reset();
    for (const std::string& name : callNames())
        EXPECT_NE(name, "Shutdown");
    // The flush leaves the SDK; its thread then ends and deletes itself.
    g_release = true;
    ASSERT_TRUE(kivo_testing::waitUntil([] { return g_left.load(); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
}

class OneMember : public QObject, public ITMemberListService {
    Q_OBJECT
    Q_INTERFACES(ITMemberListService)
  public:
    bool isInitFinished() const override { return true; }
    unsigned memberCount() const override { return member ? 1 : 0; }
    QSharedPointer<TMemberModel> currentMember() const override { return member; }
    QSharedPointer<TMemberModel> getMemberWithUserID(const QString&) const override {
        return nullptr;
    }
    QVector<TMemberModelSharedPointer> queryMembersByRole(TMemberRole) const override { return {}; }
    QVariant queryAttribute(const QString&, MemberAttribute) const override { return {}; }
    bool updateAttribute(const QString&,
                         MemberAttribute,
                         const QVariant&,
                         const QPointer<QObject>&,
                         const MemberListSuccessCallBack&,
                         const MemberListFailCallBack&) override {
        return false;
    }
    QSharedPointer<TMemberModel> member;
};

TEST_F(AnalyticsTest, RoleTextOfTheLocalMember) {
    KivoAnalytics analytics;
    EXPECT_EQ(analytics.roleStr(), "attendee");
    TApplicationContext services;
    OneMember members;
    services.addInterface("Sorvel.ITMemberListService", &members);
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &services));
    EXPECT_EQ(analytics.roleStr(), "attendee");
    members.member = QSharedPointer<TMemberModel>::create();
    const struct {
        TMemberRole role;
        const char* text;
    } roles[] = {{kMemberRoleHost, "host"}, {kMemberRoleAdmin, "admin"},
                 {kMemberRoleAssistantHost, "assistant"}, {kMemberRoleAttendee, "attendee"},
                 {static_cast<TMemberRole>(3), "attendee"}};
    for (const auto& r : roles) {
        members.member->setRole(r.role);
        EXPECT_EQ(analytics.roleStr(), r.text);
    }
    TContextEngine::removeContext(TContextEngine::kContextTypeServices);
}

}  // namespace

#include "analytics_test.moc"
