// A chat line typed into the send box the way people reach for it, on demo
// clients of one class: the first press on the box takes the keys that
// follow whether the room's chat had lines yet (its browser running) or not,
// and whether the pointer rested on the box first or came with the press (a
// tap, a pen). Each line goes out once, shows once in every member's list,
// and no key of it fires a room shortcut ("P" opens the member list).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// How often `text` shows in the client's message list now.
int timesShown(demo_test::ScriptedUser& user, const QString& text) {
    const QJsonArray lines =
        QJsonDocument::fromJson(user.lastValue("chat_lines").toUtf8()).array();
    int count = 0;
    for (const QJsonValue& line : lines)
        count += line.toString() == text ? 1 : 0;
    return count;
}

QStringList sentLines(kivo::testing::FakeService& services) {
    QStringList sent;
    for (const QJsonValue& request : local_services::roomRequests(services, "/im/send_message"))
        sent << request.toObject().value("message_content").toString();
    return sent;
}

int timesSent(kivo::testing::FakeService& services, const QString& text) {
    return sentLines(services).count(text);
}

struct Typing {
    demo_test::ScriptedUser* user;
    bool roomHasChat;
    const char* how;
    QString text;
};

// The line went out once, shows once in every member's list, and none of
// its keys fired a shortcut.
void expectDelivered(const Typing& typed,
                     const std::vector<demo_test::ScriptedUser*>& members,
                     kivo::testing::FakeService& services) {
    SCOPED_TRACE(typed.text.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return typed.user->has("chat_typed " + typed.text); },
                                        kDeadlineMs))
        << typed.user->report().toStdString();
    EXPECT_EQ(typed.user->value("chat_pressed"), typed.roomHasChat ? "1" : "0")
        << "the chat's browser ran exactly in a room with lines: "
        << typed.user->report().toStdString();
    for (demo_test::ScriptedUser* member : members)
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return timesShown(*member, typed.text) == 1; },
                                            kDeadlineMs))
            << member->report().toStdString();
    EXPECT_EQ(timesSent(services, typed.text), 1);
    EXPECT_EQ(typed.user->values("shortcut"), QStringList()) << typed.user->report().toStdString();
}

void type(const Typing& typing) {
    typing.user->process->WriteLine(
        QStringLiteral("type_chat %1 %2").arg(typing.how, typing.text).toStdString());
}

TEST(ChatTypingEndToEnd, TheFirstPressOnTheSendBoxTakesTheLineHoweverThePointerCame) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    std::vector<demo_test::ScriptedUser*> members{&host, &student};

    // A room with no line yet: the student's press, then the teacher's at
    // once, before the student's line has started the teacher's browser.
    const Typing first{&student, false, "rest", QStringLiteral("open app one")};
    const Typing second{&host, false, "arrive", QStringLiteral("open app two")};
    type(first);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return student.has("chat_pressed 0"); }, kDeadlineMs))
        << student.report().toStdString();
    type(second);
    expectDelivered(first, members, clients.services());
    expectDelivered(second, members, clients.services());

    // Fresh clients in a room with lines, which they read on entry.
    std::vector<std::unique_ptr<demo_test::ScriptedUser>> late;
    for (const char* how : {"rest", "arrive"}) {
        const int n = static_cast<int>(late.size()) + 1;
        late.push_back(clients.startStudent(QStringLiteral("late%1").arg(n),
                                            QStringLiteral("Late %1").arg(n)));
        demo_test::ScriptedUser* user = late.back().get();
        ASSERT_TRUE(user->process->started()) << user->process->error();
        members.push_back(user);
        // What a person sees before reaching for the box: the lines.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return timesShown(*user, second.text) == 1; },
                                            kDeadlineMs))
            << user->report().toStdString();
        const Typing typing{user, true, how, QStringLiteral("open app late %1").arg(n)};
        type(typing);
        expectDelivered(typing, members, clients.services());
    }
    EXPECT_EQ(local_services::roomRequests(clients.services(), "/im/send_message").size(), 4)
        << "nothing else went out";
    for (auto& user : late)
        user->stop();
    clients.stop();
}

// What the send box holds now, once the client answered: "<face|page> <text>".
std::string draftNow(demo_test::ScriptedUser& user) {
    const int asked = user.values("chat_draft").size();
    user.process->WriteLine("chat_draft");
    if (!kivo_testing::waitUntil([&] { return user.values("chat_draft").size() > asked; },
                                 kDeadlineMs))
        return "<no answer>";
    return user.values("chat_draft").last().toStdString();
}

// A line the client refuses (over the length limit) comes back to the box,
// on the box's face before its page is up and on the page after; a line
// taken leaves it. Two lines sent at once then both go out, in order,
// paced to the chat service's least interval rather than refused as too
// soon, and the line after them still reaches the chat.
TEST(ChatTypingEndToEnd, ARefusedLineStaysInTheBoxToBeSentAgainOrShortened) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "zh_CN"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    // The room's tip for each refusal, in the client's language; the same
    // text again is a tip shown anew.
    const auto waitTip = [&](const QString& text, int before) {
        return kivo_testing::waitUntil(
            [&] { return host.values("room_tip").filter(text).size() > before; }, kDeadlineMs);
    };
    const QString sentTooSoon = QStringLiteral("发送消息过于频繁，请稍后再试");
    const QString overTheLimit = QStringLiteral("消息不能超过 100 个字");
    for (const std::string box : {"face", "page"}) {
        SCOPED_TRACE(box);
        const QString tooLong = QString(101, box == "face" ? QChar(0x957f) : QChar('x'));
        const int longTips = host.values("room_tip").filter(overTheLimit).size();
        host.process->WriteLine("chat " + tooLong.toStdString());
        ASSERT_TRUE(waitTip(overTheLimit, longTips)) << lone.report();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return draftNow(host) == box + " " + tooLong.toStdString(); }, kDeadlineMs))
            << lone.report();
        EXPECT_EQ(timesSent(*lone.services, tooLong), 0);

        // Shortened by one, it goes out and leaves the box (and the face
        // gives way to the page).
        const QString shortened = tooLong.left(100);
        host.process->WriteLine("chat " + shortened.toStdString());
        ASSERT_TRUE(
            kivo_testing::waitUntil([&] { return timesShown(host, shortened) == 1; }, kDeadlineMs))
            << lone.report();
        EXPECT_EQ(timesSent(*lone.services, shortened), 1);
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return draftNow(host) == "page "; }, kDeadlineMs))
            << lone.report();

        const QString first = QString::fromStdString("the first line goes out from the " + box);
        const QString second = QString::fromStdString("the second follows at once on the " + box);
        host.process->WriteLine("chat " + first.toStdString());
        host.process->WriteLine("chat " + second.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return timesShown(host, first) == 1 && timesShown(host, second) == 1; },
            kDeadlineMs))
            << lone.report();
        const QStringList lines = sentLines(*lone.services);
        EXPECT_EQ(lines.mid(lines.indexOf(first)), (QStringList{first, second}));
        EXPECT_EQ(host.values("room_tip").filter(sentTooSoon), QStringList());
        EXPECT_EQ(draftNow(host), "page ") << "the box holds neither line";
    }
    const QString after = QStringLiteral("a line after the paced ones");
    host.process->WriteLine("chat " + after.toStdString());
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return timesShown(host, after) == 1; }, kDeadlineMs))
        << lone.report();
    EXPECT_EQ(timesSent(*lone.services, after), 1);
    lone.stop();
}

}  // namespace
