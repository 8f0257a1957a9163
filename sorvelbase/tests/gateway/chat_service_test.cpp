// The chat service over its gateway transport: the gateway manager talking
// to the real gateway and data-centre libraries with "/im" scripted. Sending,
// other members' messages, history paging (with IDs above 2^32, a server
// that repeats itself and a failed page), translation and withdrawal.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/im_sdk/v2tim_test_control.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/chat/kivo_chat/chat_send_pacer.h"
#include "services/chat/kivo_chat/t_kivo_chat_service.h"
#include "services/chat/t_chat_service.h"
#include "services/chat/tencent_chat/t_tencent_chat_service.h"
#include "support/chat_history_server.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TChatService;
using sorvel_test::InRoomFixture;

namespace {

// Drives a TChatService over a scripted gateway and checks both what it sends and what its
// callbacks and signals bring back. A test scripts the reply for one of these paths, calls the
// service, then runs the event loop until an answer, a page or a live message has come. One-shot
// operations report into an Answer, while history pages and pushed messages arrive as signals that
// the fixture collects in pages and live. Sending needs enter() first; the history, translation
// and withdrawal tests run without it. Draining the event loop after the awaited result lets a
// surplus answer show up in the counts.
const char kSend[] = "/im/send_message";
const char kHistory[] = "/im/get_history_message";
const char kTranslate[] = "/im/translate";
const char kWithdraw[] = "/im/withdraw";
const char kNotifyMessage[] = "/im/notify_message";

using sorvel_test::chatRecord;
using sorvel_test::historyPage;
using sorvel_test::historyServerOf;
using sorvel_test::WithoutRow;

// Read back as doubles, numbers are exact only up to 2^53, so the test with larger IDs searches
// the raw request text instead.
QJsonObject paramsOf(const std::string& text) {
    return sorvel_test::jsonObjectOf(text);
}

// One record serves the different callbacks: send and translate fill message, withdrawal fills
// text, and count tells how often the callback ran.
struct Answer {
    // Success is 0, so starting at -1 keeps a callback that never ran from passing for a success.
    int error = -1;
    TMessageInfo message;
    QString text;
    int count = 0;
};

// One recvHistoryMsg signal. The last page of a fetch has finished set, also when it is empty
// because the fetch failed.
struct HistoryPage {
    QVector<TMessageInfo> messages;
    bool finished = false;
};

// Owns the service and records what it signals. The chat type is set in SetUp, ahead of any room
// event, because the transport depends on it; a test that wants another transport must change the
// type before enter().
class ChatServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        world.entrance->config.imType = 1;
        QObject::connect(&service, &TChatService::recvHistoryMsg,
                         [this](const QVector<TMessageInfo>& messages, bool finished) {
                             pages.push_back({messages, finished});
                         });
        QObject::connect(&service, &TChatService::recvNewMsg,
                         [this](const QVector<TMessageInfo>& messages) { live += messages; });
    }
    // Plays a completed room entry by posting its event. Calling it twice is allowed and must not
    // create a second transport.
    void enter() { InRoomFixture::postRoomEvent(&service, TInRoomEvent::kEnterRoomResult); }

    // Starts an operation with a recording callback and waits for its one
    // answer.
    template <class Start>
    static Answer answerOf(Start start) {
        // The callback writes to this local by reference, so the wait has to happen before the
        // function returns.
        Answer answer;
        start([&answer](ChatServiceError error, const TMessageInfo& message) {
            answer.error = error;
            answer.message = message;
            ++answer.count;
        });
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return answer.count > 0; }));
        // A second callback still queued would run here and raise count to 2; the wait above stops
        // at the first one.
        kivo_testing::drainEvents();
        EXPECT_EQ(answer.count, 1);
        return answer;
    }
    Answer send(const QString& text) {
        return answerOf([&](ITChatService::SendTextCallBack callback) {
            service.sendText(text, callback, nullptr);
        });
    }
    // Returns once at least that many pages came, so a test that minds surplus pages checks the
    // exact size afterwards.
    bool waitForPages(int count) {
        return kivo_testing::waitUntil([&] { return pages.size() >= count; });
    }
    // The offsets and counts the history requests carried, in order.
    std::vector<std::pair<qint64, int>> historyRequests() {
        std::vector<std::pair<qint64, int>> out;
        for (const std::string& call : modules().calls(kHistory)) {
            const QJsonObject params = paramsOf(call);
            // An offset is a message ID and can pass 2^32, which an int cannot hold, so it is read
            // as a double and then cast.
            out.emplace_back(static_cast<qint64>(params.value("offset").toDouble()),
                             params.value("count").toInt());
        }
        return out;
    }

    InRoomFixture world;
    TChatService service;
    QVector<HistoryPage> pages;
    QVector<TMessageInfo> live;
};

TEST_F(ChatServiceTest, ASentTextGoesOutWithLineFeedsAndAnswersTheMessageId) {
    EXPECT_EQ(send("early").error, kChatFailure);  // no transport before the room is entered
    EXPECT_TRUE(modules().calls(kSend).empty());
    enter();

    // 4294967301 is 2^32 + 5, so an ID cut to 32 bits anywhere on the way would arrive as 5.
    modules().script(kSend, reply(0, "{\"message_id\":4294967301}"));
    // U+2028 is the Unicode line separator. Each one becomes a line feed, the trailing one
    // included.
    const Answer sent = send(QStringLiteral("a") + QChar(0x2028) + "b" + QChar(0x2028));
    EXPECT_EQ(sent.error, kChatSuccess);
    EXPECT_EQ(sent.message.messageId, 4294967301ull);
    const QJsonObject params = paramsOf(onlyCall(kSend));
    EXPECT_EQ(params.value("message_content").toString(), "a\nb\n");
    EXPECT_EQ(params.value("message_category").toInt(), 1);
    EXPECT_EQ(params.value("message_type").toInt(), 1);

    struct Case {
        std::string reply;
        ChatServiceError error;
    };
    // The code -10701 maps to kChatSentTooOften and 12 to a plain failure. A success code is a
    // failure too when the body has no message_id or a negative one. The first case takes longest,
    // since the line is tried again kMaxTooSoon times before its callback runs.
    for (const Case& c : {Case{reply(-10701), kChatSentTooOften}, Case{reply(12), kChatFailure},
                          Case{reply(0, "{}"), kChatFailure},
                          Case{reply(0, "{\"message_id\":-4}"), kChatFailure}}) {
        SCOPED_TRACE(c.reply);
        modules().script(kSend, c.reply);
        const Answer refused = send("x");
        EXPECT_EQ(refused.error, c.error);
        EXPECT_EQ(refused.message.messageId, 0u);
    }
    // While this object lives the request cannot be sent at all, and the callback must still come,
    // with a failure.
    WithoutRow notSent(KivoGateway::kRequestImSendMessage);
    EXPECT_EQ(send("x").error, kChatFailure);
}

// Lines sent back to back go out one at a time, in order, each the least
// interval after the answer to the one before (a slow answer holds the next
// line back); a line still refused as too soon goes again, and only one
// refused each time past the tries comes back as too soon. A line sent
// after a pause goes out as well.
TEST_F(ChatServiceTest, LinesSentBackToBackGoOutInOrderPacedAndATooSoonOneIsTriedAgain) {
    using Clock = std::chrono::steady_clock;
    // Taken from the pacer itself, so the test follows a change of that constant.
    const auto interval =
        std::chrono::milliseconds(sorvel::services::ChatSendPacer::kLeastIntervalMs);
    // The first time is taken when the request reaches the handler, the second just before the
    // reply. The gap check at the end measures from one call's answer to the next call's arrival.
    struct Call {
        std::string text;
        Clock::time_point at;
        Clock::time_point answered;
    };
    enter();
    std::mutex lock;
    std::vector<Call> calls;
    int refuse = 1;
    modules().scriptWith(kSend, [&](const std::string& params) {
        const std::string text =
            paramsOf(params).value("message_content").toString().toStdString();
        // Read before the sleep, so for line "a" the two times lie two intervals apart. Pacing
        // counted from the sending would then release "b" right after the late answer, and the gap
        // check would fail.
        const Clock::time_point at = Clock::now();
        // A loaded service: the first answer comes late.
        if (text == "a")
            std::this_thread::sleep_for(interval * 2);
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back({text, at, Clock::now()});
        // refuse starts at 1: the first "b" sees 1 and is refused, the second sees 0 and passes.
        // Comparing the text first keeps other lines from using up the refusal.
        if (text == "b" && refuse-- > 0)
            return reply(-10701);
        if (text == "never")
            return reply(-10701);
        // The ID is the number of the call, refused ones included, so an answer shows exactly
        // which call was accepted.
        return reply(0, "{\"message_id\":" + std::to_string(calls.size()) + "}");
    });
    QStringList answers;
    const auto sendLine = [&](const char* text) {
        service.sendText(
            text,
            [&answers, text](ChatServiceError error, const TMessageInfo& message) {
                // Text, error and ID go into one string, so a single list comparison checks
                // outcome and order together.
                answers << QStringLiteral("%1 %2 %3").arg(text).arg(error).arg(message.messageId);
            },
            nullptr);
    };
    for (const char* text : {"a", "b", "c", "never", "d"})
        sendLine(text);
    EXPECT_TRUE(answers.isEmpty()) << "nothing answers before its line went";
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 5; },
                                        kivo_testing::kPhaseDeadlineMs));
    // Past the interval, with nothing waiting, the next line still goes.
    const Clock::time_point lastAnswer = Clock::now();
    // A pause that keeps the event loop running, unlike a plain sleep, so the service can settle
    // with an empty queue before "e" is sent.
    kivo_testing::waitUntil([&] { return Clock::now() - lastAnswer > interval * 2; },
                            kivo_testing::kPhaseDeadlineMs);
    sendLine("e");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answers.size() == 6; },
                                        kivo_testing::kPhaseDeadlineMs));
    kivo_testing::drainEvents();
    // The first try plus kMaxTooSoon repeats.
    const int tries = sorvel::services::ChatSendPacer::kMaxTooSoon + 1;
    // Calls 1 to 4 are "a", "b" refused, "b" and "c", so "b" carries ID 3 and "c" ID 4. The tries
    // of "never" use up the next numbers and end in error 3 with ID 0, so "d" gets 4 + tries + 1
    // and "e" the number after it.
    EXPECT_EQ(answers, (QStringList{"a 0 1", "b 0 3", "c 0 4", "never 3 0",
                                    QStringLiteral("d 0 %1").arg(4 + tries + 1),
                                    QStringLiteral("e 0 %1").arg(4 + tries + 2)}));
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> texts;
    for (const Call& call : calls)
        texts.push_back(call.text);
    std::vector<std::string> expected{"a", "b", "b", "c"};
    // A line being tried again keeps its place, so all its tries come before "d".
    expected.insert(expected.end(), tries, "never");
    expected.push_back("d");
    expected.push_back("e");
    EXPECT_EQ(texts, expected);
    // Starts at the second call, since the first has nothing before it. Repeats after a refusal
    // must keep the interval as well.
    for (size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i].at - calls[i - 1].answered, interval)
            << "call " << i << " " << calls[i].text;
}

// Lines still waiting when the room is left never go out, in that room or
// the next; the late answer of the line already gone is not taken for the
// next room's line.
TEST_F(ChatServiceTest, LinesWaitingWhenTheRoomIsLeftAreDropped) {
    enter();
    std::mutex lock;
    std::vector<std::string> calls;
    modules().scriptWith(kSend, [&](const std::string& params) {
        const std::string text =
            paramsOf(params).value("message_content").toString().toStdString();
        std::size_t number = 0;
        {
            // The lock covers only the append. Held through the sleep below, it would block
            // sent(), which the test polls meanwhile.
            std::lock_guard<std::mutex> hold(lock);
            calls.push_back(text);
            number = calls.size();
        }
        // The first line's answer comes after the room was left.
        if (text == "left behind")
            std::this_thread::sleep_for(std::chrono::milliseconds(
                2 * sorvel::services::ChatSendPacer::kLeastIntervalMs));
        return reply(0, "{\"message_id\":" + std::to_string(number) + "}");
    });
    // Returns a copy made under the lock, since the handler may append while the caller looks at
    // the result.
    const auto sent = [&] {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    };
    QStringList answers;
    const auto sendLine = [&](const char* text) {
        service.sendText(
            text,
            [&answers, text](ChatServiceError error, const TMessageInfo& message) {
                answers << QStringLiteral("%1 %2 %3").arg(text).arg(error).arg(message.messageId);
            },
            nullptr);
    };
    for (const char* text : {"left behind", "waiting 1", "waiting 2"})
        sendLine(text);
    // The first line must have reached the handler before the room is left; otherwise it could be
    // dropped with the others and no late answer would come.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !sent().empty(); }));
    // Leaving, entering and the new line follow without a wait, so the first line's answer is
    // still held back by the sleep when the next room's line is handed over.
    InRoomFixture::postRoomEvent(&service, TInRoomEvent::kLeaveRoom);
    enter();
    sendLine("next room");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answers.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    kivo_testing::drainEvents();
    // "left behind" was call 1 and "next room" call 2, so ID 2 proves that the new line got the
    // answer to its own call. No callback from the first room runs, not even that of the line that
    // had gone out.
    EXPECT_EQ(answers, QStringList{"next room 0 2"});
    EXPECT_EQ(sent(), (std::vector<std::string>{"left behind", "next room"}));
}

// Rooms whose chat does not go through the gateway use the IM SDK: a send
// before its login fails there, and nothing reaches "/im/send_message".
TEST_F(ChatServiceTest, AnotherImTypeChoosesTheImSdkTransport) {
    v2tim_testing::reset();
    // Replaces the 1 from SetUp, before enter() makes the service choose.
    world.entrance->config.imType = 2;
    enter();
    enter();
    // Transports are QObject children of the service, so counting them shows that the second
    // enter() added none and that no gateway transport stands beside this one.
    EXPECT_EQ(service.findChildren<sorvel::services::TTencentChatService*>().size(), 1);
    EXPECT_TRUE(service.findChildren<sorvel::services::TKivoChatService*>().isEmpty());
    EXPECT_EQ(send("hi").error, kChatFailure);
    EXPECT_TRUE(modules().calls(kSend).empty());
}

TEST_F(ChatServiceTest, OtherMembersMessagesArriveOnceWithTheirNameAndRole) {
    // A pushed message gets its sender's name and role from the member list, by sender ID, so the
    // member has to be there before the notify.
    TMemberModelSharedPointer member = world.members->addMember("7", false, false);
    member->setName("Bea");
    member->setRole(kMemberRoleAssistantHost);
    enter();
    enter();  // a second enter reuses the transport and its connections

    sorvel_test::LogCapture log;
    // Text that is not JSON, a record without message_id, data that is an array, and an ID given
    // as a string. Each is logged and dropped, and the good records after them must still arrive.
    for (const char* bad :
         {"not json", "{\"data\":{\"uid\":7}}", "{\"data\":[1]}",
          "{\"data\":{\"message_id\":\"1\",\"uid\":7,\"message_content\":\"x\"}}"})
        notify(kNotifyMessage, bad);
    notify(kNotifyMessage, "{\"data\":" + chatRecord(9) + "}");
    notify(kNotifyMessage, "{\"data\":" + chatRecord(10, 8) + "}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return live.size() >= 2; }));
    kivo_testing::drainEvents();
    // Connections doubled by the second enter() would deliver each message twice and make this
    // four.
    ASSERT_EQ(live.size(), 2);
    EXPECT_EQ(log.countAnywhere("notify is unvalid"), 4);
    EXPECT_EQ(live[0].messageId, 9u);
    EXPECT_EQ(live[0].senderId, "7");
    EXPECT_EQ(live[0].senderName, "Bea");
    EXPECT_EQ(live[0].senderRole, kMemberRoleAssistantHost);
    EXPECT_EQ(live[0].text, "m9");
    EXPECT_EQ(live[0].timestamp, 0);
    // A sender the list does not know keeps role 0 and no name.
    EXPECT_EQ(live[1].senderId, "8");
    EXPECT_EQ(live[1].senderRole, kMemberRoleNone);
    EXPECT_TRUE(live[1].senderName.isEmpty());
}

TEST_F(ChatServiceTest, OnePageRequestConvertsTheGatewaysRecords) {
    // Values outside the known sets become the unknown kind: category 7 and type 4 here. Category
    // 100 is custom and type 2 an image.
    modules().script(
        kHistory,
        reply(0, "{\"message_list\":[" +
                     chatRecord(5, 7,
                                ",\"message_category\":7,\"message_type\":2,\"nick_name\":\"Cy\","
                                "\"role\":2,\"timestamp\":1700000000123") +
                     "," + chatRecord(6, 7, ",\"message_category\":100,\"message_type\":4") +
                     "]}"));
    service.fetchHistoryMessages(0, 30);
    ASSERT_TRUE(waitForPages(1));
    kivo_testing::drainEvents();
    // Offset 0 asks for the newest messages, and a count below 50 is sent as it is. IDs 5 and 6
    // span only 1, so no second request follows.
    EXPECT_EQ(historyRequests(), (std::vector<std::pair<qint64, int>>{{0, 30}}));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].finished);
    ASSERT_EQ(pages[0].messages.size(), 2);
    const TMessageInfo& first = pages[0].messages[0];
    EXPECT_EQ(first.category, kMessageCategoryUnknown);
    EXPECT_EQ(first.type, kMessageTypeImage);
    // No member "7" was added in this test, so the name and role come from the record itself.
    EXPECT_EQ(first.senderName, "Cy");
    EXPECT_EQ(first.senderRole, kMemberRoleAttendee);
    EXPECT_EQ(first.timestamp, 1700000000123);
    EXPECT_EQ(pages[0].messages[1].category, kMessageCategoryCustom);
    EXPECT_EQ(pages[0].messages[1].type, kMessageTypeUnknown);

    // Replies that are not a list of records end the fetch with nothing.
    for (const std::string& bad :
         {std::string("{\"message_list\":{}}"), std::string("{\"message_list\":[{\"uid\":1}]}")}) {
        // Emptied so that the wait sees this round's page. The second round also shows that a
        // failed fetch does not block a later one.
        pages.clear();
        modules().script(kHistory, reply(0, bad));
        service.fetchAllHistoryMessages();
        ASSERT_TRUE(waitForPages(1));
        EXPECT_TRUE(pages[0].messages.isEmpty());
        EXPECT_TRUE(pages[0].finished);
    }
}

TEST_F(ChatServiceTest, FetchingAllWalksPagesOfFiftyAcrossTwoToTheThirtySecond) {
    // 120 IDs two apart, from below 2^32 to above it.
    std::vector<qint64> ids;
    // first is 2^32 - 101 and the largest ID is first + 238, which is 2^32 + 137. The IDs cross
    // 2^32 between the 51st and the 52nd.
    const qint64 first = (qint64(1) << 32) - 101;
    for (int i = 0; i < 120; ++i)
        ids.push_back(first + 2 * i);
    modules().scriptWith(kHistory, historyServerOf(ids));
    service.fetchAllHistoryMessages();
    service.fetchAllHistoryMessages();  // ignored while the pages come
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !pages.isEmpty() && pages.last().finished; }));
    kivo_testing::drainEvents();
    // The first page holds indexes 119 to 70. Its smallest ID is the next offset, which the server
    // leaves out, so page two holds 69 to 20 and page three the last 20. Those span only 38, which
    // ends the fetch. A message repeated at a page border would push the sum below past 120.
    const qint64 second = first + 2 * 70;
    const qint64 third = first + 2 * 20;
    EXPECT_EQ(historyRequests(),
              (std::vector<std::pair<qint64, int>>{{0, 50}, {second, 50}, {third, 50}}));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_FALSE(pages[0].finished);
    EXPECT_FALSE(pages[1].finished);
    EXPECT_TRUE(pages[2].finished);
    EXPECT_EQ(pages[0].messages.size() + pages[1].messages.size() + pages[2].messages.size(), 120);
    EXPECT_EQ(pages[2].messages.last().messageId, static_cast<quint64>(first));
}

// Where paging stops: at the fetch's lower bound (the newest ID less the
// count asked for), and only below a span of 50.
TEST_F(ChatServiceTest, PagingStopsAtTheLowerBoundAndGoesOnAtASpanOfFifty) {
    struct Case {
        const char* name;
        std::vector<qint64> ids;
        int count;
        size_t requests;
    };
    std::vector<qint64> twoApart;
    for (qint64 id = 2; id <= 400; id += 2)
        twoApart.push_back(id);
    // The newest fifty are 1050 and 1048 down to 1000, a span of exactly 50, so paging must go on
    // and fetch 990. With 1049 in place of 1050 the span would be 49 and one request would be
    // enough.
    std::vector<qint64> spanOfFifty;
    for (qint64 id = 1000; id <= 1048; ++id)
        spanOfFifty.push_back(id);
    spanOfFifty.push_back(1050);
    spanOfFifty.push_back(990);
    // For a count of 120 the bound is 400 - 120 = 280. The first page ends at 302, still above it,
    // and the second reaches 202, so two requests are made. The largest int puts the bound below
    // all the IDs of the third case, which leaves only the span to decide.
    const Case cases[] = {
        // The bound is 400 - 98 = 302, the first page's smallest ID.
        {"lower bound reached", twoApart, 98, 1},
        {"lower bound passed on the second page", twoApart, 120, 2},
        {"a span of exactly fifty", spanOfFifty, std::numeric_limits<int>::max(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded calls so that each case counts its own. The pages must go too, or
        // the wait below would end at once on the previous case's last page.
        modules().reset();
        pages.clear();
        modules().scriptWith(kHistory, historyServerOf(c.ids));
        service.fetchHistoryMessages(0, c.count);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !pages.isEmpty() && pages.last().finished; }));
        kivo_testing::drainEvents();
        EXPECT_EQ(modules().calls(kHistory).size(), c.requests);
    }
}

TEST_F(ChatServiceTest, AServerThatRepeatsItsPageStopsThePaging) {
    std::vector<qint64> ids;
    // IDs 1000 to 1147 span 147, so the first page calls for another. The second answer has
    // nothing below its offset 1000; going on from there would ask for the same page again without
    // end.
    for (int i = 0; i < 50; ++i)
        ids.push_back(1000 + 3 * i);
    modules().script(kHistory, reply(0, historyPage(ids)));
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !pages.isEmpty() && pages.last().finished; }));
    kivo_testing::drainEvents();
    EXPECT_EQ(historyRequests(), (std::vector<std::pair<qint64, int>>{{0, 50}, {1000, 50}}));
    // The repeated page is still signalled, and it is the one marked finished.
    EXPECT_EQ(pages.size(), 2);
}

// A server that always has fifty older messages: the fetch ends at the
// 1000th page.
TEST_F(ChatServiceTest, AnEndlessHistoryStopsAtAThousandPages) {
    modules().scriptWith(kHistory, [](const std::string& params) {
        qint64 next =
            static_cast<qint64>(sorvel_test::jsonObjectOf(params).value("offset").toDouble());
        // Only the first request has offset 0. Each page goes down by 100, so a thousand pages use
        // 100000 of the 2^40 and never come near zero.
        if (next == 0)
            next = qint64(1) << 40;
        std::vector<qint64> ids;
        // The decrement comes before the push, so a page starts below its offset. Its fifty IDs
        // span 98, enough to keep the paging going.
        for (int i = 0; i < 50; ++i)
            ids.push_back(next -= 2);
        return reply(0, historyPage(ids));
    });
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(
        kivo_testing::waitUntil([&] { return !pages.isEmpty() && pages.last().finished; }, 60000));
    kivo_testing::drainEvents();
    EXPECT_EQ(modules().calls(kHistory).size(), 1000u);
    EXPECT_EQ(pages.size(), 1000);
}

TEST_F(ChatServiceTest, AFailedPageEndsTheFetchSoTheNextOneRuns) {
    // The held request gets no answer and ends by timing out, so a short limit keeps the test
    // short.
    KivoGatewayManager::instance()->setRequestTimeout(300);
    modules().hold(kHistory);
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(waitForCalls(kHistory));
    // Ignored, since the first fetch still waits for its page; the single call counted below
    // proves it.
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(waitForPages(1));
    EXPECT_EQ(modules().calls(kHistory).size(), 1u);
    EXPECT_TRUE(pages[0].messages.isEmpty());
    EXPECT_TRUE(pages[0].finished);

    // A refused page and a page that was never sent end it the same way.
    modules().scriptSequence(kHistory, {reply(0, historyPage({500, 400, 300})), reply(77)});
    modules().scriptWith(kHistory, historyServerOf({500, 400, 300}));
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(waitForPages(3));
    // Three records are far fewer than fifty, but IDs 500 to 300 span 200, so this page is not the
    // last. The span of the IDs decides, not the number of records.
    EXPECT_FALSE(pages[1].finished);
    EXPECT_TRUE(pages[2].finished);
    EXPECT_TRUE(pages[2].messages.isEmpty());
    {
        WithoutRow notSent(KivoGateway::kRequestImGetHistoryMessage);
        service.fetchAllHistoryMessages();
        // Checked without a wait: a page that cannot be sent must give its finished signal before
        // the fetch call returns.
        ASSERT_EQ(pages.size(), 4);
        EXPECT_TRUE(pages[3].finished);
    }
    // The block has closed, so requests can be sent again. This fetch runs only if the unsent one
    // did not leave the service busy.
    service.fetchAllHistoryMessages();
    ASSERT_TRUE(waitForPages(5));
    EXPECT_EQ(pages[4].messages.size(), 3);
}

TEST_F(ChatServiceTest, TranslationAnswersInEveryOutcome) {
    TMessageInfo message;
    message.messageId = 31;
    message.text = "hola";
    message.translateParam1 = 1;
    message.translateParam2 = 6;
    const auto translate = [&] {
        return answerOf([&](ITChatService::TranslateCallBack callback) {
            service.translateMessage(message, callback, nullptr);
        });
    };
    modules().script(kTranslate, reply(0, "{\"target_text\":\"hello\"}"));
    Answer done = translate();
    EXPECT_EQ(done.error, kChatSuccess);
    // The answer is the message that was passed in with the translation added, so the caller can
    // match it by its ID.
    EXPECT_EQ(done.message.translatedText, "hello");
    EXPECT_EQ(done.message.messageId, 31u);
    const QJsonObject params = paramsOf(onlyCall(kTranslate));
    EXPECT_EQ(params.value("message_id").toInt(), 31);
    EXPECT_EQ(params.value("message_content").toString(), "hola");
    EXPECT_EQ(params.value("translate_param1").toInt(), 1);
    EXPECT_EQ(params.value("translate_param2").toInt(), 6);

    // A refusal and a success code without target_text end alike: no translation is set and the
    // original text comes back unchanged.
    for (const std::string& failure : {reply(3), reply(0, "{}")}) {
        modules().script(kTranslate, failure);
        const Answer failed = translate();
        EXPECT_EQ(failed.error, kChatTranslateFailed);
        EXPECT_TRUE(failed.message.translatedText.isEmpty());
        EXPECT_EQ(failed.message.text, "hola");
    }
    WithoutRow notSent(KivoGateway::kRequestImTranslate);
    EXPECT_EQ(translate().error, kChatTranslateFailed);
}

TEST_F(ChatServiceTest, WithdrawalAnswersInEveryOutcomeWhileTheCallerLives) {
    // Given to the service along with each callback; its lifetime decides whether the answer is
    // delivered.
    QObject caller;
    // Answers land in `answer`, which outlives the call.
    const auto withdraw = [&](const QString& uid, const QString& seq, QObject* by, Answer* answer) {
        service.withDrawMessage(
            uid, seq,
            [answer](ChatServiceError error, const QString& text) {
                answer->error = error;
                answer->text = text;
                ++answer->count;
            },
            by);
    };
    modules().script(kWithdraw, reply(0));
    Answer ok;
    // The first ID is 2^64 - 1, the largest unsigned 64-bit number. The second is 2^53 + 1, the
    // first whole number a double cannot hold.
    withdraw("18446744073709551615", "9007199254740993", &caller, &ok);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return ok.count > 0; }));
    EXPECT_EQ(ok.error, kChatSuccess);
    EXPECT_EQ(ok.text, "9007199254740993");
    // Compared as raw text, because reading the numbers back as doubles would round both and hide
    // a loss of digits.
    const std::string params = onlyCall(kWithdraw);
    EXPECT_NE(params.find("\"target_uid\":18446744073709551615"), std::string::npos) << params;
    EXPECT_NE(params.find("\"msg_seq\":9007199254740993"), std::string::npos) << params;

    modules().script(kWithdraw, reply(8));
    Answer refused;
    withdraw("1", "2", &caller, &refused);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return refused.count > 0; }));
    EXPECT_EQ(refused.error, kChatFailure);
    EXPECT_EQ(refused.text, "2");

    modules().reset();
    // Letters, an empty string, a negative number and 2^64, one past the largest that fits.
    for (const auto& ids :
         {std::make_pair("x1", "2"), std::make_pair("1", ""), std::make_pair("1", "-2"),
          std::make_pair("1", "18446744073709551616")}) {
        Answer bad;
        withdraw(ids.first, ids.second, &caller, &bad);
        // No wait comes before this: malformed IDs are answered before withDrawMessage returns,
        // and no request goes out for them.
        EXPECT_EQ(bad.count, 1);
        EXPECT_EQ(bad.error, kChatFailure);
        EXPECT_EQ(bad.text, ids.second);
    }
    EXPECT_TRUE(modules().calls(kWithdraw).empty());

    // A caller gone before the answer hears nothing.
    modules().script(kWithdraw, reply(0));
    // On the heap, so that it can be destroyed after the request is made and before the event loop
    // can deliver the answer.
    auto* gone = new QObject;
    Answer late;
    withdraw("1", "2", gone, &late);
    delete gone;
    // Without this wait a count of 0 could just mean that nothing had been sent yet. The reset
    // above emptied the calls, so the one awaited is this one.
    ASSERT_TRUE(waitForCalls(kWithdraw));
    kivo_testing::drainEvents();
    EXPECT_EQ(late.count, 0);
}

}  // namespace
