// The teaching-tool plug-in service through the gateway manager, the real
// gateway and data-centre libraries, with "/plugin" scripted: the built-in
// tools' set-up, a page's request and its answer (sent, failed, refused),
// the open plug-ins and the server's relay of other members' operations.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <string>

#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "services/teaching_tool_plugin/t_teaching_tool_web_plugin_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TTeachingToolWebPluginService;
using sorvel_test::InRoomFixture;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// The fixture gives this id to the local member, so a relayed text whose operator_uid equals it
// counts as the user's own operation and is ignored.
constexpr quint64 kLocalUser = 77;
// No other text in these tests may use this id, because relayThenMarker stops waiting as soon as
// it sees it.
constexpr quint64 kMarkerPlugin = 424242;
const char kNotify[] = "/plugin/notify";

// Text that isn't a JSON object gives an empty map. Comparing two maps rather than two strings
// keeps key order and number formatting out of the check.
QVariantMap mapOf(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8()).object().toVariantMap();
}

// QJsonObject keeps its keys sorted, so the compact text is the same whatever order the map was
// written in; the exact string comparisons below rely on that.
std::string text(const QVariantMap& map) {
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact).toStdString();
}

// A 1701 text: data {"sub_cmd", "trans_data": trans}.
std::string relay(const QVariantMap& trans) {
    // The operator is named only if `trans` names one; without operator_uid the text isn't taken
    // for the local user's own.
    return text({{"data", QVariantMap{{"sub_cmd", 1}, {"trans_data", trans}}}});
}

// An ext travels as JSON text inside the outer JSON, so it is serialised once here and escaped
// again as a string when the outer map is.
QString extText(const QVariantMap& ext) {
    return QString::fromStdString(text(ext));
}

// An ext of type 1 that opens `page`.
QString openExt(const QString& page) {
    return extText({{"type", 1},
                    {"plugin_type", 7},
                    {"pc", QVariantMap{{"url", page}, {"x", 10}, {"y", 20}, {"width", 300},
                                       {"height", 400}}}});
}

// One call of the callback from collect(): the URL handed back and the result map, kept in order
// of arrival.
struct Answer {
    QString url;
    QVariantMap result;
};

class TeachingToolWebPluginServiceTest : public sorvel_test::GatewayTest {
  protected:
    static void SetUpTestSuite() {
        sorvel_test::GatewayTest::SetUpTestSuite();
        modules().cover({"/plugin", "/plugin/timer"});
    }
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // The local user's id and member are in place before the service is built. The attendee
        // role set here is why later tests expect role=2 in page URLs, unless they change it.
        world.entrance->config.userId = kLocalUser;
        self = world.members->addMember(QString::number(kLocalUser), false, false, true);
        self->setRole(kMemberRoleAttendee);
        service = std::make_unique<TTeachingToolWebPluginService>();
    }

    // The callback writes into this fixture's `answers`, so a test that sends several rounds has
    // to clear that vector between them.
    ITTeachingToolWebPluginService::PluginRequestCallback collect() {
        return [this](const QString& url, const QVariantMap& result) {
            answers.push_back({url, result});
        };
    }
    // Delivers the 1701 texts, then a marker after them; true once the
    // marker's signal came, so every signal of the texts came before it.
    bool relayThenMarker(const std::vector<std::string>& texts) {
        for (const std::string& t : texts)
            notify(kNotify, t);
        // The texts before it may still be on their way: only the marker's
        // own parameters end the wait.
        QSignalSpy relayed(service.get(), &TTeachingToolWebPluginService::pluginTranslateParam);
        // The marker has no operator_uid and no ext, so it passes through as plain parameters. A
        // test with its own spy on pluginTranslateParam therefore counts one signal more than its
        // texts produce.
        notify(kNotify, relay({{"plugin_id", kMarkerPlugin}}));
        return kivo_testing::waitUntil([&] {
            // Looks through every recorded signal, since parameters from the earlier texts may
            // land in this spy ahead of the marker's.
            for (const QList<QVariant>& args : relayed) {
                if (args.at(0).toULongLong() == kMarkerPlugin)
                    return true;
            }
            return false;
        });
    }

    // Members are destroyed in reverse order, so the service goes before the member and the room
    // world it was set up with. Keep `world` declared first.
    InRoomFixture world;
    TMemberModelSharedPointer self;
    std::unique_ptr<TTeachingToolWebPluginService> service;
    // Context object for requests. An answer is tied to its lifetime: if the context is destroyed
    // first, the callback isn't run.
    QObject caller;
    QVector<Answer> answers;
};

TEST_F(TeachingToolWebPluginServiceTest, InitConfigCarriesTheToolWithTheLocalRole) {
    const QString timer = getPluginPath() + "/plugin/timer/timer.html?platform=2&role=";
    const QString clicker = getPluginPath() + "/plugin/clicker/clicker.html?platform=2&role=";
    struct Case {
        TMemberRole role;
        bool noMember;
        int type;
        QString url;
        int width, height;
    };
    // The host maps to role 1, the attendee and the assistant host to 2. With no local member the
    // role falls back to 1, as in the fourth row. Type 3 has no built-in page, so its URL is empty
    // and its size 0 by 0.
    const Case cases[] = {
        {kMemberRoleHost, false, 1, timer + "1", 268, 207},
        {kMemberRoleAttendee, false, 1, timer + "2", 268, 207},
        {kMemberRoleAssistantHost, false, 2, clicker + "2", 300, 236},
        {kMemberRoleHost, true, 2, clicker + "1", 300, 236},
        {kMemberRoleHost, false, 3, QString(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        self->setRole(c.role);
        world.members->member = c.noMember ? nullptr : self;
        const TeachingToolWebPluginModel config =
            service->getPluginInitConfig(TeachingToolWebPluginModel::PluginType(c.type));
        EXPECT_EQ(config.url(), c.url);
        EXPECT_EQ(config.width(), c.width);
        EXPECT_EQ(config.height(), c.height);
        // Built-in tools have no stored place or server id yet: position (-1, -1) and id 0 stand
        // for that.
        EXPECT_EQ(config.pos(), QPoint(-1, -1));
        EXPECT_EQ(config.pluginId(), 0u);
        // An unknown type isn't kept: asking for 3 yields a config that reports type 1.
        EXPECT_EQ(int(config.type()), c.type == 3 ? 1 : c.type);
    }
}

TEST_F(TeachingToolWebPluginServiceTest, APageRequestCarriesItsDataAndAnswersTheReplyWithItsId) {
    struct Case {
        const char* url;
        const char* api;
        int code;
        QVariant callbackId;  // invalid: absent
        qulonglong expectedId;
    };
    // The first id, 2^60 + 3, needs more than the 53 bits of a double; passed through one it would
    // come back as 2^60. The second row has a leading slash, which must not double up after
    // "/plugin", and no id, which is answered as 0. The third shows that a server error still
    // reaches the page with its data.
    const Case cases[] = {
        {"set_answer", "/plugin/set_answer", 0, qulonglong(1ull << 60) + 3, (1ull << 60) + 3},
        {"/timer/start", "/plugin/timer/start", 0, QVariant(), 0},
        {"set_answer", "/plugin/set_answer", 30001, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        modules().reset();
        answers.clear();
        LogCapture log;
        // The reply has to be scripted before the request is sent. Its "a&b" checks that the value
        // comes back unaltered.
        modules().script(c.api, reply(c.code, "{\"state\":\"a&b\"}"));
        QVariantMap request{{"url", c.url}, {"data", QVariantMap{{"choice", "b&c=d"}, {"n", 2}}}};
        if (c.callbackId.isValid())
            request.insert("callback_id", c.callbackId);
        service->sendPluginRequest(request, &caller, collect());
        // Only the content of "data" goes to the server; url and callback_id stay behind. The &
        // and = in the value are sent as they are, because the body is JSON and not a query
        // string.
        EXPECT_EQ(onlyCall(c.api), "{\"choice\":\"b&c=d\",\"n\":2}");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answers.isEmpty(); }));
        // One more round trip after the first answer gives a second, unwanted one time to arrive
        // before the count is checked.
        ASSERT_TRUE(roundTrip());
        ASSERT_EQ(answers.size(), 1);
        // The page gets back the URL it asked with, not the "/plugin/..." path that was called.
        EXPECT_EQ(answers[0].url, c.url);
        const QVariantMap result = answers[0].result;
        EXPECT_EQ(result.value("callback_id").toULongLong(), c.expectedId);
        EXPECT_EQ(result.value("ret").toMap().value("code").toInt(), c.code);
        EXPECT_EQ(result.value("data").toMap().value("state").toString(), "a&b");
        EXPECT_EQ(log.count(LogChannel::kWarn, "Free conference context filed: " +
                                                   std::to_string(c.code)),
                  c.code == 0 ? 0 : 1);
    }
}

// A URL that is no safe path is never sent (it could name another module's
// call); the page still hears the not-sent answer, on the next turn.
TEST_F(TeachingToolWebPluginServiceTest, ARefusedRequestAnswersTheNotSentErrorOnTheNextTurn) {
    LogCapture log;
    QObject gone;
    auto shortLived = std::make_unique<QObject>();
    // Refused in turn for: climbing out at the start, climbing out after a folder, being empty,
    // carrying a query, having an empty segment, and having a "." segment.
    for (const char* url : {"../room/quit", "a/../../room/quit", "", "x?y=1", "a//b", "./a"})
        service->sendPluginRequest({{"url", url}, {"callback_id", 9}}, &caller, collect());
    // This context is destroyed before the queue runs, so id 10 must never show up among the
    // answers.
    service->sendPluginRequest({{"url", ".."}, {"callback_id", 10}}, shortLived.get(), collect());
    // A null callback must be tolerated: nothing is answered, but the refusal is still logged.
    service->sendPluginRequest({{"url", ".."}}, &caller, nullptr);
    // Nothing may arrive inside the call itself, so a page can finish its own bookkeeping first.
    EXPECT_TRUE(answers.isEmpty());
    shortLived.reset();
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().callNames().empty());
    ASSERT_EQ(answers.size(), 6);
    for (const Answer& answer : answers) {
        // A request that wasn't sent reports "error" inside "ret", where a server reply has
        // "code", and "data" is an empty object rather than absent.
        EXPECT_EQ(text(answer.result),
                  "{\"callback_id\":9,\"data\":{},\"ret\":{\"error\":-1000000000}}");
    }
    // Eight requests were made: six answered ones and the one with a null callback are logged,
    // which makes 7. The one whose context was destroyed leaves neither an answer nor a log line.
    EXPECT_EQ(log.count(LogChannel::kWarn, "Free conference context filed with 0 seq"), 7);
}

TEST_F(TeachingToolWebPluginServiceTest, OpenedPluginsBecomeRecordsWithTheirPagesAndData) {
    // Qt's JSON reader keeps integers exact up to 2^53.
    const quint64 bigId = (1ull << 53) - 1;
    // The note holds &, =, + and a percent sequence on purpose. If it were put into the page's URL
    // unencoded, it would add a second role=1 and change the data.
    const QVariantMap vote{
        {"plugin_id", bigId},
        {"ext", extText({{"plugin_type", 7},
                         {"pc", QVariantMap{{"url", "/vote/vote.html"}, {"x", 10}, {"y", 20},
                                            {"width", 300}, {"height", 400}}},
                         {"note", "a&role=1&b=+%41"}})}};
    // An ext that can't be parsed still yields a record, with its id but with type 0, position (0,
    // 0) and no URL, so one bad entry doesn't cost the rest of the list.
    const QVariantMap broken{{"plugin_id", 5}, {"ext", "not json"}};
    // The page path climbs out of the plug-in folder, so the record keeps its id but gets an empty
    // URL.
    const QVariantMap escaping{
        {"plugin_id", 6},
        {"ext", extText({{"plugin_type", 7}, {"pc", QVariantMap{{"url", "/../../secret.html"}}}})}};
    modules().script("/plugin/get_opened_plugins",
                     reply(0, text({{"plugins", QVariantList{vote, broken, escaping}}})));
    QList<TeachingToolWebPluginModel> records;
    bool answered = false;
    service->getOpenedPlugins(&caller, [&](const QList<TeachingToolWebPluginModel>& opened) {
        records = opened;
        answered = true;
    });
    EXPECT_EQ(onlyCall("/plugin/get_opened_plugins"), "{}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
    ASSERT_EQ(records.size(), 3);

    const QUrl url(records[0].url());
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery).toString(), getPluginPath() + "/plugin/vote/vote.html");
    const QUrlQuery query(url);
    // The expected pluginData is read from the same query, so this line proves only that there are
    // exactly three items in this order and a single role. The next check compares the data
    // itself.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded),
              (QList<QPair<QString, QString>>{
                  {"platform", "2"},
                  {"role", "2"},
                  {"pluginData", query.queryItemValue("pluginData", QUrl::FullyDecoded)}}));
    // pluginData carries the server's whole entry, with ext still a string inside it.
    EXPECT_EQ(mapOf(query.queryItemValue("pluginData", QUrl::FullyDecoded)), mapOf(QString::fromStdString(text(vote))));
    EXPECT_EQ(int(records[0].type()), 7);
    EXPECT_EQ(records[0].pluginId(), bigId);
    EXPECT_EQ(records[0].pos(), QPoint(10, 20));
    EXPECT_EQ(records[0].width(), 300);
    EXPECT_EQ(records[0].height(), 400);

    EXPECT_EQ(int(records[1].type()), 0);
    EXPECT_EQ(records[1].pos(), QPoint(0, 0));
    EXPECT_EQ(records[1].pluginId(), 5u);
    EXPECT_TRUE(records[1].url().isEmpty());
    EXPECT_EQ(records[2].pluginId(), 6u);
    EXPECT_TRUE(records[2].url().isEmpty());

    // A failed list is only logged.
    LogCapture log;
    modules().script("/plugin/get_opened_plugins", reply(30002));
    answered = false;
    service->getOpenedPlugins(&caller, [&](const QList<TeachingToolWebPluginModel>&) {
        answered = true;
    });
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "Free conference context filed: 30002") > 0; }));
    // Waits past the log line, so that a callback arriving late would be noticed.
    ASSERT_TRUE(roundTrip());
    EXPECT_FALSE(answered);

    // So is one that could not be sent.
    {
        // The request has to be made while `refused` is alive; the block ends its lifetime before
        // the queue is drained.
        sorvel_test::WithoutRow refused(KivoGateway::kRequestPluginGetOpenedPlugins);
        service->getOpenedPlugins(&caller, [&](const QList<TeachingToolWebPluginModel>&) {
            answered = true;
        });
    }
    // The line is already there before the queue is drained, so this refusal is logged within the
    // call.
    EXPECT_EQ(log.count(LogChannel::kWarn, "Free conference context filed with 0 seq"), 1);
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_FALSE(answered);
}

TEST_F(TeachingToolWebPluginServiceTest, ARelayedOpenShowsTheServersPageWithItsDataAsOneItem) {
    QSignalSpy opened(service.get(), &TTeachingToolWebPluginService::pluginOpen);
    // "extra" tries to smuggle role=1 into the page's query; the check on "role" below expects the
    // local role 2 alone.
    const QVariantMap trans{{"operator_uid", 12}, {"plugin_id", 33},
                            {"ext", openExt("/vote/vote.html")}, {"extra", "x&role=1&y=%41+"}};
    ASSERT_TRUE(relayThenMarker({relay(trans)}));
    ASSERT_EQ(opened.count(), 1);
    const auto model = opened.at(0).at(0).value<TeachingToolWebPluginModel>();
    EXPECT_EQ(int(model.type()), 7);
    EXPECT_EQ(model.pluginId(), 33u);
    EXPECT_EQ(model.pos(), QPoint(10, 20));
    EXPECT_EQ(model.width(), 300);
    EXPECT_EQ(model.height(), 400);
    const QUrl url(model.url());
    EXPECT_EQ(url.adjusted(QUrl::RemoveQuery).toString(), getPluginPath() + "/plugin/vote/vote.html");
    const QUrlQuery query(url);
    EXPECT_EQ(query.allQueryItemValues("role"), QStringList{"2"});
    EXPECT_EQ(query.queryItemValue("platform"), "2");
    // A relayed open passes its data under "data", while a listed plug-in uses "pluginData". It
    // holds the text's whole data object, sub_cmd included, with ext left as a string.
    EXPECT_EQ(mapOf(query.queryItemValue("data", QUrl::FullyDecoded)),
              mapOf(QString::fromStdString(relay(trans))).value("data").toMap());
}

TEST_F(TeachingToolWebPluginServiceTest, APageOutsideThePluginFolderIsNotOpened) {
    QSignalSpy opened(service.get(), &TTeachingToolWebPluginService::pluginOpen);
    std::vector<std::string> texts;
    // Besides plain climbing out, these cover an empty page, a bare slash, no leading slash,
    // percent-encoded dots, a query or fragment of the page's own, and a backslash used as a
    // separator.
    for (const char* page : {"/../../../etc/passwd", "/vote/../../x.html", "", "/", "vote.html",
                             "/%2e%2e/%2e%2e/x.html", "/x.html?role=1", "/x.html#y", "/..\\x.html"})
        texts.push_back(relay({{"plugin_id", 1}, {"ext", openExt(page)}}));
    // Still inside: opened.
    texts.push_back(relay({{"plugin_id", 2}, {"ext", openExt("/vote/../timer/t.html")}}));
    ASSERT_TRUE(relayThenMarker(texts));
    // Nine pages are turned down and one opens; the marker has no ext, so it opens nothing.
    ASSERT_EQ(opened.count(), 1);
    const auto model = opened.at(0).at(0).value<TeachingToolWebPluginModel>();
    EXPECT_EQ(model.pluginId(), 2u);
    // The path is resolved before use: "/vote/../timer/t.html" becomes "/timer/t.html".
    EXPECT_EQ(QUrl(model.url()).adjusted(QUrl::RemoveQuery).toString(),
              getPluginPath() + "/plugin/timer/t.html");
}

TEST_F(TeachingToolWebPluginServiceTest, RelayedParametersReachTheirPluginAndTheRestIsIgnored) {
    QSignalSpy opened(service.get(), &TTeachingToolWebPluginService::pluginOpen);
    QSignalSpy params(service.get(), &TTeachingToolWebPluginService::pluginTranslateParam);
    LogCapture log;
    // An ext of type 2 carries parameters for a plug-in and opens nothing.
    const QVariantMap typeTwo{{"plugin_id", 8}, {"ext", extText({{"type", 2}, {"value", 5}})}};
    // The user's own id is tried both as a number and as a string, since either form has to be
    // recognised.
    const std::vector<std::string> texts = {
        // The local user's own operations, whatever they are.
        relay({{"operator_uid", kLocalUser}, {"plugin_id", 1}, {"ext", openExt("/v.html")}}),
        relay({{"operator_uid", QString::number(kLocalUser)}, {"plugin_id", 1}}),
        // Nothing to act on.
        relay({{"operator_uid", 3}}),
        relay({{"plugin_id", 1}, {"ext", extText({{"type", 3}})}}),
        relay({{"plugin_id", 1}, {"ext", "not json"}}),
        text({{"data", QVariantMap{{"trans_data", QVariantMap{{"plugin_id", 1}}}}}}),
        text({{"data", QVariantMap{{"sub_cmd", 1}}}}),
        text({{"other", 1}}),
        "not json",
        "[1,2]",
        // Acted on.
        relay({{"operator_uid", 3}, {"plugin_id", 9}}),
        relay(typeTwo),
    };
    ASSERT_TRUE(relayThenMarker(texts));
    EXPECT_EQ(opened.count(), 0);
    // Of twelve texts only those for plug-ins 9 and 8 get through, in the order sent; the marker
    // is the third signal.
    ASSERT_EQ(params.count(), 3);  // with the marker
    EXPECT_EQ(params.at(0).at(0).toULongLong(), 9u);
    EXPECT_EQ(params.at(0).at(1).toString().toStdString(),
              "{\"sub_cmd\":1,\"trans_data\":{\"operator_uid\":3,\"plugin_id\":9}}");
    EXPECT_EQ(params.at(1).at(0).toULongLong(), 8u);
    // For type 2 the ext is unpacked: it arrives as a string and goes to the page as a nested
    // object. The plug-in receives the data object, without the outer wrapper.
    EXPECT_EQ(params.at(1).at(1).toString().toStdString(),
              "{\"sub_cmd\":1,\"trans_data\":{\"ext\":{\"type\":2,\"value\":5},\"plugin_id\":8}}");
    // Three warnings of these two kinds for the whole batch: most ignored texts are dropped
    // without either.
    EXPECT_EQ(log.count(LogChannel::kWarn, "json not data"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "json is unvalid:"), 2);
}

TEST_F(TeachingToolWebPluginServiceTest, ARelayedClosingClosesEachOfItsPluginsOnce) {
    QSignalSpy closed(service.get(), &TTeachingToolWebPluginService::pluginsClosed);
    QSignalSpy params(service.get(), &TTeachingToolWebPluginService::pluginTranslateParam);
    // As the gateway tells a closing of plug-ins 11 and 12: one text each.
    auto closing = [](const QVariantMap& trans) {
        // Sub-command 5000 marks a closing, whereas relay() sends 1. The other fields are as in an
        // ordinary relayed text.
        return text({{"cmd", 10000}, {"data", QVariantMap{{"sub_cmd", 5000}, {"trans_data", trans}}}});
    };
    // Each text repeats the full list. Closing by the list would announce 11 and 12 twice, so the
    // service must go by the text's own plugin_id.
    const QVariantList both{11, 12};
    const std::vector<std::string> texts = {
        closing({{"operator_uid", 3}, {"plugins", both}, {"plugin_id", 11}}),
        closing({{"operator_uid", 3}, {"plugins", both}, {"plugin_id", 12}}),
        // The local user's own closing, and one naming no plug-in.
        closing({{"operator_uid", kLocalUser}, {"plugins", both}, {"plugin_id", 13}}),
        closing({{"operator_uid", 3}, {"plugins", both}}),
        // Another sub-command passes its parameters on.
        relay({{"operator_uid", 3}, {"plugin_id", 14}}),
    };
    ASSERT_TRUE(relayThenMarker(texts));
    ASSERT_EQ(closed.count(), 2);
    // Each signal carries a list, here of one id, because pluginsClosed also serves closings of
    // several at once.
    EXPECT_EQ(closed.at(0).at(0).value<QList<quint64>>(), QList<quint64>{11});
    EXPECT_EQ(closed.at(1).at(0).value<QList<quint64>>(), QList<quint64>{12});
    // Plug-in 14 and the marker only: a closing isn't passed on as parameters too, not even one
    // that closes nothing.
    ASSERT_EQ(params.count(), 2);  // with the marker
    EXPECT_EQ(params.at(0).at(0).toULongLong(), 14u);
}

TEST_F(TeachingToolWebPluginServiceTest, ClosedPluginsAreAnnouncedOnlyWhenThereAreAny) {
    QSignalSpy closed(service.get(), &TTeachingToolWebPluginService::pluginsClosed);
    // An empty list and an absent one are both silent, so listeners needn't handle an empty
    // announcement.
    service->closePluginsNotify({{"plugins", QVariantList{}}});
    service->closePluginsNotify({});
    // Called directly, the method takes its ids from the "plugins" list and announces them in one
    // signal. An id given as a string is converted: {4, "5"} becomes {4, 5}. The signal comes
    // within the call, so no wait is needed.
    service->closePluginsNotify({{"plugins", QVariantList{4, "5"}}});
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<QList<quint64>>(), (QList<quint64>{4, 5}));
}

}  // namespace
