/*
 * Runs the schedule service against a fake server and checks both sides of the exchange: the paths
 * and JSON bodies the fake recorded, and what the service hands to its callbacks. Room requests
 * carry the SDK token, so tests that expect them to succeed fetch it first. Network answers arrive
 * through the Qt event loop; a test therefore sets a result to a value no answer uses, makes the
 * call and waits for that value to change. Clearing the fake's record between steps lets the next
 * request be read at index 0.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>

#include "fixtures/schedule_fake_fixture.h"
#include "network/kivo_http_request_sender.h"
#include "schedule/kivo_schedule_service.h"
#include "testing/qt_wait.h"

using kivo_halla::KivoHallaError;
using kivo_halla::KivoScheduleService;
using kivo_halla::schedule_params::ConferenceInfo;

namespace {

class ScheduleServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a fake
        // that did not start.
        ASSERT_TRUE(fake.running());
        service = std::make_unique<KivoScheduleService>();
        service->setCurrentUserID(4242);
    }

    QString fetchToken() {
        // The marker differs from the empty string a failed fetch delivers, so a caller can tell
        // "answered with no token" from "no answer yet".
        QString token = QStringLiteral("<none>");
        service->fetchSDKToken(&guard, [&](const QString& t) { token = t; });
        kivo_testing::waitUntil([&] { return token != QStringLiteral("<none>"); });
        return token;
    }

    ConferenceInfo meeting(const QString& subject) {
        ConferenceInfo info;
        info.roomType = 5;
        info.subject = subject;
        info.maxAttendeeCount = 500;
        info.host.uid = 4242;
        info.host.name = "Ann";
        return info;
    }

    // Waits for one list answer: (code, subjects).
    QPair<int, QStringList> list(quint64 begin = 0, quint64 end = ~0ull >> 12) {
        kivo_halla::KivoListRoomCommand command;
        // The default range runs from 0 to 2^52 - 1 (4503599627370495). That is below 2^53, so a
        // JSON number held as a double still represents it exactly.
        command.beginTimestamp = begin;
        command.endTimestamp = end;
        command.status = 3;
        command.count = 20;
        // The code starts at -1, which is neither success (0) nor the general failure (4000001),
        // so a list that never got its answer matches neither expectation.
        QPair<int, QStringList> result{-1, {}};
        service->listRoom(command, &guard, [&](KivoHallaError code, const ConferenceInfo* items, int count) {
            result.first = code;
            for (int i = 0; i < count; ++i)
                result.second << items[i].subject;
        });
        kivo_testing::waitUntil([&] { return result.first != -1; });
        return result;
    }

    // Members are destroyed in reverse order: the guard first, then the service, and the fake
    // last, so the server outlives the client that talks to it.
    demo_test::ScheduleFakeFixture fake;
    std::unique_ptr<KivoScheduleService> service;
    QObject guard;
};

TEST_F(ScheduleServiceTest, TheSignedTokenIsFetchedOnceAndThenAnsweredFromTheCache) {
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QString token = fetchToken();
    EXPECT_FALSE(token.isEmpty());  // the fake accepted the sign
    ASSERT_EQ(fake.paths(), QStringList{"/auth/get_sdk_token"});
    const QJsonObject body = fake.bodies()[0].toObject()["json"].toObject();
    // QJsonObject returns its keys sorted, so this compares the exact set of fields, whatever
    // order they were inserted in.
    EXPECT_EQ(body.keys(), (QStringList{"device_id", "secret_id", "sign", "timestamp"}));
    const qint64 timestamp = static_cast<qint64>(body["timestamp"].toDouble());
    // The timestamp is in milliseconds but cut to whole seconds: 1700000000000 passes,
    // 1700000000123 would not. Dividing by 1000 makes it comparable with the clock reading taken
    // before the fetch.
    EXPECT_EQ(timestamp % 1000, 0);
    EXPECT_GE(timestamp / 1000, before);
    // The sign is recomputed from the device ID and timestamp actually sent, so it must cover the
    // same values that travel in the body.
    EXPECT_EQ(body["sign"].toString(),
              KivoScheduleService::tokenSign(kivo_halla::deploymentSettings().secret,
                                             body["device_id"].toString(), timestamp));

    QString cached;
    service->fetchSDKToken(nullptr, [&](const QString& t) { cached = t; });
    EXPECT_EQ(cached, token);  // before returning, guard or not
    EXPECT_EQ(service->sdkToken(), token);
    // Lets a request started behind the cached answer reach the fake before the paths are counted.
    kivo_testing::drainEvents();
    EXPECT_EQ(fake.paths().size(), 1);

    service->clearSdkToken();
    EXPECT_NE(fetchToken(), token);
}

TEST(TokenSignTest, OnlyTheFirst32CharactersOfTheSecretLowerCasedCount) {
    // This secret has 35 characters. Dropping the final XYZ and lower-casing the rest gives
    // exactly the second secret, so both signs must match.
    const QString a = KivoScheduleService::tokenSign("ABCDEF0123456789abcdef0123456789XYZ", "d", 1000);
    const QString b = KivoScheduleService::tokenSign("abcdef0123456789abcdef0123456789", "d", 1000);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 32);
    EXPECT_EQ(a, a.toLower());
    EXPECT_NE(a, KivoScheduleService::tokenSign("abcdef0123456789abcdef0123456789", "d", 2000));
}

TEST_F(ScheduleServiceTest, AFailedFetchLeavesTheCacheEmptyAndAGoneGuardGetsNoCallback) {
    // The fake now checks signs against a different secret, so the service's sign is refused.
    fake.call(QJsonObject{{"cmd", "secret"}, {"value", "another secret entirely"}});
    EXPECT_EQ(fetchToken(), QString());
    EXPECT_TRUE(service->sdkToken().isEmpty());

    fake.call(QJsonObject{{"cmd", "secret"}, {"value", kivo_halla::deploymentSettings().secret}});
    bool called = false;
    {
        QObject shortLived;
        // The guard dies before the event loop can deliver the reply. That drops the callback but
        // not the result: the token still reaches the cache, which is what the wait below relies
        // on.
        service->fetchSDKToken(&shortLived, [&](const QString&) { called = true; });
    }
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !service->sdkToken().isEmpty(); }));
    kivo_testing::drainEvents();
    EXPECT_FALSE(called);
    // One request failed and one succeeded; the failure was not remembered as an answer.
    EXPECT_EQ(fake.paths().size(), 2);
}

TEST_F(ScheduleServiceTest, CreateReadsTheStoredMeetingBackAndCancelEmptiesTheList) {
    ASSERT_FALSE(fetchToken().isEmpty());
    fake.clear();
    int code = -1;
    ConferenceInfo stored;
    service->createRoom(meeting("line\r\nbreak"), &guard, [&](KivoHallaError error, const ConferenceInfo& info) {
        code = error;
        stored = info;
    });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return code != -1; }));
    EXPECT_EQ(code, 0);
    // Creating takes two requests, and the callback fires after the second, so the record it
    // receives is the one read back from the server.
    EXPECT_EQ(fake.paths(), (QStringList{"/room/create", "/room/get"}));
    const QJsonObject create = fake.bodies()[0].toObject()["json"].toObject();
    // Carriage return and line feed each become one space, hence two spaces between the words.
    EXPECT_EQ(create["subject"].toString(), "line  break");
    EXPECT_EQ(create["pid"].toInt(), 1253);
    EXPECT_EQ(create["duration"].toInt(), 30);
    EXPECT_EQ(create["uid"].toInt(), 4242);
    EXPECT_EQ(create["sdk_token"].toString(), service->sdkToken());
    EXPECT_FALSE(create.contains("recurrence"));
    EXPECT_FALSE(stored.roomId.isEmpty());
    EXPECT_EQ(stored.subject, "line  break");
    EXPECT_EQ(stored.roomType, 5);

    EXPECT_EQ(list(), qMakePair(0, QStringList{"line  break"}));

    fake.clear();
    code = -1;
    service->deleteRoom(KString(stored.roomId.toUtf8().constData()), &guard,
                        [&](KivoHallaError error) { code = error; });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return code != -1; }));
    EXPECT_EQ(code, 0);
    const QJsonObject cancel = fake.bodies()[0].toObject()["json"].toObject();
    EXPECT_EQ(cancel.keys(), (QStringList{"device_id", "room_id", "sdk_token", "secret_id", "uid",
                                          "verify_type"}));
    EXPECT_EQ(list(), qMakePair(0, QStringList()));
}

TEST_F(ScheduleServiceTest, EveryFailureFormIsTheGeneralFailure) {
    // No token yet: the fake refuses the empty "sdk_token".
    EXPECT_EQ(list().first, 4000001);
    EXPECT_EQ(fake.bodies()[0].toObject()["json"].toObject()["sdk_token"].toString(), "");
    ASSERT_FALSE(fetchToken().isEmpty());
    for (const char* behaviour : {"status500", "array", "notjson", "noret", "close"}) {
        SCOPED_TRACE(behaviour);
        // A scripted behaviour serves one request, so each round sets its own.
        fake.script("/room/query", behaviour);
        // The network layer sends a request again once when a kept-alive
        // connection closes before answering.
        if (QByteArray(behaviour) == "close")
            fake.script("/room/query", behaviour);
        EXPECT_EQ(list(), qMakePair(4000001, QStringList()));
    }
    fake.script("/room/query", "retnocode");  // valid, and empty
    EXPECT_EQ(list(), qMakePair(0, QStringList()));

    int code = -1;
    ConferenceInfo back;
    // Creation itself is left unscripted; the failed read-back alone turns the whole call into a
    // failure.
    fake.script("/room/get", "notjson");
    service->createRoom(meeting("m"), &guard, [&](KivoHallaError error, const ConferenceInfo& info) {
        code = error;
        back = info;
    });
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return code != -1; }));
    EXPECT_EQ(code, 4000001);
    EXPECT_TRUE(back.roomId.isEmpty());  // the failed read's default record
}

TEST_F(ScheduleServiceTest, GoneGuardsGetNoRoomAnswersAndIncludeAllIsOneOnlyForOne) {
    ASSERT_FALSE(fetchToken().isEmpty());
    fake.clear();
    int calls = 0;
    {
        QObject shortLived;
        for (int flag : {1, 2}) {
            kivo_halla::KivoListRoomCommand command;
            // Both flags are non-zero, yet 1 must be sent as 1 and 2 as 0: the value is compared
            // with one, not tested for truth.
            command.isIncludeAll = flag;
            service->listRoom(command, &shortLived,
                              [&](KivoHallaError, const ConferenceInfo*, int) { ++calls; });
        }
        service->deleteRoom("404", &shortLived, [&](KivoHallaError) { ++calls; });
        service->queryRoomInfo("404", &shortLived,
                               [&](KivoHallaError, const ConferenceInfo&) { ++calls; });
    }
    // Two lists, one delete and one query make four; losing the guard does not cancel a request
    // already made.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return fake.paths().size() == 4; }));
    // Every reply has come and gone: none found a caller.
    ASSERT_TRUE(kivo_testing::waitUntil([] {
        return KivoHttpRequestSender::instance()->findChildren<QNetworkReply*>().isEmpty();
    }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(calls, 0);
    const QJsonArray bodies = fake.bodies();
    QList<int> flags;
    for (const QJsonValue& body : bodies) {
        // Picks the list requests by path and checks their flags without regard to position, so
        // the test does not depend on the order of arrival. Two entries containing both 1 and 0
        // means one of each.
        if (body.toObject()["path"].toString() == "/room/query")
            flags << body.toObject()["json"].toObject()["is_include_all"].toInt();
    }
    EXPECT_EQ(flags.size(), 2);
    EXPECT_TRUE(flags.contains(1) && flags.contains(0));
}

TEST_F(ScheduleServiceTest, AnUnusableBaseAnswersFailureFromTheEventLoop) {
    kivo_halla::KivoDeploymentSettings settings = kivo_halla::deploymentSettings();
    // The IPv6 bracket is never closed, so this does not parse as a valid URL.
    settings.scheduleBase = "http://[::1";
    settings.tokenBase = "";
    kivo_halla::setDeploymentSettings(settings);
    KivoScheduleService broken;
    QString token = "<none>";
    int code = -1;
    broken.fetchSDKToken(&guard, [&](const QString& t) { token = t; });
    broken.queryRoomInfo("r", &guard, [&](KivoHallaError error, const ConferenceInfo&) { code = error; });
    // Failure is delivered later even though it needs no network, unlike a cached token, which is
    // answered inside the call.
    EXPECT_EQ(token, "<none>");  // not during the call
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return code != -1 && token != "<none>"; }));
    EXPECT_EQ(token, QString());
    EXPECT_EQ(code, 4000001);
    EXPECT_TRUE(fake.paths().isEmpty());
}

}  // namespace
