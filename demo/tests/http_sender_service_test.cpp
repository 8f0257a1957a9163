/*
 * Checks the demo's HTTP layer from sending down to the text it writes. The fixture tests post
 * through the shared sender to a local fake scheduling server, which can be scripted to stall or
 * fail and which records the bodies it gets. Answers and errors come back through one callback
 * into a list, so a test starts its requests, waits on that list and then judges it. The plain
 * tests at the end need no server: they compare query strings, JSON bodies and masked trace text
 * with exact expected values.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

#include "fixtures/schedule_fake_fixture.h"
#include "network/kivo_http_request_sender.h"
#include "network/kivo_http_trace.h"
#include "testing/qt_wait.h"

namespace {

class HttpSenderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fake.running()); }
    // The sender is a shared instance that outlives the fixture, so a short timeout set by one
    // test would otherwise cut off requests in the next.
    void TearDown() override { sender->setAbortTimeout(KivoHttpRequestSender::kDefaultAbortMs); }

    // Posts `parameters` to the scheduling origin's `path`; answers land in `answers`.
    bool post(const QString& path, const QVariantMap& parameters = {}) {
        // The path is appended straight to the base, so its leading slash is cut: "/room/get" adds
        // "room/get".
        std::unique_ptr<KivoHttpRequest> request =
            std::make_unique<KivoHttpPostRequest>(fake.scheduleBase() + path.mid(1));
        static_cast<KivoHttpPostRequest*>(request.get())->setParameter(parameters);
        // The callback holds `this`, so a test must wait for the answers to its posts before it
        // ends; a late one would write into a destroyed fixture.
        return sender->sendRequest(request, [this](const QByteArray& data) { answers << data; });
    }

    demo_test::ScheduleFakeFixture fake;
    KivoHttpRequestSender* sender = KivoHttpRequestSender::instance();
    QList<QByteArray> answers;
};

TEST_F(HttpSenderTest, AStallPastTheAbortEndsInOneError) {
    sender->setAbortTimeout(300);
    fake.script("/room/query", "stall");
    ASSERT_TRUE(post("/room/query"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_TRUE(answers.first().startsWith("ERROR: ")) << answers.first().constData();
    // The aborted reply is gone, and with it anything that could answer again.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return sender->findChildren<QNetworkReply*>().isEmpty(); }));
    // Gives a queued second answer the chance to land before the count below is taken.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(answers.size(), 1);
}

TEST_F(HttpSenderTest, AnHttpErrorGivesTheErrorTextNotTheBody) {
    fake.script("/room/get", "status500");
    ASSERT_TRUE(post("/room/get"));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_TRUE(answers.first().startsWith("ERROR: "));
    // "ret" is the key under which the server's JSON answers carry their code, so its absence
    // shows that the body was not passed on.
    EXPECT_FALSE(answers.first().contains("ret"));
}

TEST_F(HttpSenderTest, BodiesAreJsonObjectsAndAnswersComeBackWhole) {
    ASSERT_TRUE(post("/room/query"));
    ASSERT_TRUE(post("/room/get", {{"room_id", "r"}, {"n", 5}}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 2; }));
    // The fake refuses both (no common keys): a whole JSON answer each.
    for (const QByteArray& answer : answers)
        EXPECT_EQ(QJsonDocument::fromJson(answer).object()["ret"].toObject()["code"].toInt(), 1004);
    // The two run at once: they may arrive in either order.
    QMap<QString, QJsonObject> bodyOf;
    // Keyed by path, so the checks don't depend on arrival order; two posts to one path would
    // collapse into one entry.
    for (const QJsonValue& body : fake.bodies())
        bodyOf[body.toObject()["path"].toString()] = body.toObject()["json"].toObject();
    ASSERT_EQ(bodyOf.size(), 2);
    EXPECT_EQ(bodyOf.value("/room/query"), QJsonObject());
    EXPECT_EQ(bodyOf.value("/room/get"), (QJsonObject{{"room_id", "r"}, {"n", 5}}));
}

TEST_F(HttpSenderTest, EveryCallTakesANumberAndAnUnusableAddressSendsNothing) {
    ASSERT_TRUE(post("/room/get"));
    const quint64 first = sender->lastSequence();
    ASSERT_TRUE(post("/room/get"));
    EXPECT_EQ(sender->lastSequence(), first + 1);
    // An empty address, and one whose IPv6 bracket is never closed, which QUrl can't parse.
    for (const char* address : {"", "http://[::1"}) {
        std::unique_ptr<KivoHttpRequest> bad = std::make_unique<KivoHttpPostRequest>(address);
        bool called = false;
        EXPECT_FALSE(sender->sendRequest(bad, [&](const QByteArray&) { called = true; }));
        // A callback that was merely postponed would run here, while `called` still exists.
        kivo_testing::drainEvents();
        EXPECT_FALSE(called) << address;
    }
    std::unique_ptr<KivoHttpRequest> none;
    EXPECT_FALSE(sender->sendRequest(none, [](const QByteArray&) {}));
    ASSERT_TRUE(post("/room/get"));
    // Refused calls count too: the second post is first + 1, the two bad addresses + 2 and + 3,
    // the null request + 4 and this post + 5.
    EXPECT_EQ(sender->lastSequence(), first + 5);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 3; }));
}

TEST(HttpRequestTest, QueryTextIsSortedJoinedAndGetLeavesNoEmptyQuery) {
    // The map orders its keys, so "a" comes first although "b" was given first. The space stays
    // raw here; it becomes %20 only in the encoded URL further down.
    EXPECT_EQ(KivoHttpGetRequest::parametersString({{"b", 2}, {"a", "x y"}}), "a=x y&b=2");
    EXPECT_EQ(KivoHttpGetRequest::parametersString({}), "");
    KivoHttpGetRequest get("http://127.0.0.1:9/p");
    QNetworkAccessManager manager;
    EXPECT_FALSE(get.generateRequest(&manager).url().hasQuery());
    get.addParameter("k", "v w");
    // Replaces the port 9 already written in the address.
    get.setPort(81);
    EXPECT_EQ(get.generateRequest(&manager).url().toEncoded(), "http://127.0.0.1:81/p?k=v%20w");

    KivoHttpPostRequest post("http://h/");
    post.addParameter("a", 1);
    post.setFilters({"f1"});
    post.setFiltersKey("filters");
    // Each filter name becomes a key with the string "true", not a boolean, inside an object
    // stored under the filters key.
    EXPECT_EQ(post.jsonRequest()["filters"].toObject()["f1"].toString(), "true");
}

TEST(HttpRequestTest, JsonBodiesAreWrittenByteForByteAsQtWritesThem) {
    // 2^53 is the limit up to which a double holds every integer exactly; the cases below sit on
    // it and one past it, on both sides of zero.
    const qint64 exact = qint64(1) << 53;
    const QVariantMap cases[] = {
        {},
        {{"room_id", "123456789"}, {"secret_id", 1000001}, {"verify_type", 3}, {"uid", 4242},
         {"subject", "Maths at ten ~!"}},
        {{"b", true}, {"f", false}, {"neg", -17}, {"zero", 0}, {"u", 4294967295u}},
        {{"edge", exact}, {"low", -exact}, {"past", exact + 1}, {"below", -exact - 1}},
        {{"quote\"key", "a\"b\\c/d"}, {"ctl", QString("\b\f\n\r\t") + QChar(1) + QChar(0x1f)},
         {"del", QString(QChar(0x7f))}},
        {{"subject", QStringLiteral("课堂 1")}, {"ascii", "x"}},
        {{QStringLiteral("键"), 1}},
        {{"pi", 3.25}, {"big", 1e21}, {"count", qulonglong(5)}},
        {{"null", QVariant()}, {"list", QVariantList{1, "a"}}},
        {{"nested", QVariantMap{{"filters", QVariantMap{{"f1", "true"}}}}}, {"n", 1}},
        {{"lone", QString(QChar(0xd800))}},
    };
    for (const QVariantMap& parameters : cases) {
        // Qt's own indented output is computed at run time as the expected value, so the cases
        // need no hand-written JSON.
        const QByteArray qt =
            QJsonDocument(QJsonObject::fromVariantMap(parameters)).toJson(QJsonDocument::Indented);
        EXPECT_EQ(kivoJsonBody(parameters), qt) << qt.constData();
    }
}

TEST(HttpTraceTest, SecretsAreMaskedAndQueriesDropped) {
    const QByteArray masked =
        kivoMaskSecrets("{\"sign\": \"0123456789abcdef\",\"sdk_token\":\"tok-secret\",\"uid\":1}");
    // The first four characters of a secret stay and the rest becomes three asterisks, whatever
    // its length; the uid is left as it was.
    EXPECT_EQ(masked, "{\"sign\": \"0123***\",\"sdk_token\":\"tok-***\",\"uid\":1}");
    // The user name and password go as well as the query.
    EXPECT_EQ(kivoUrlForTrace(QUrl("https://u:p@h/x?token=1")), "https://h/x");
}

}  // namespace
