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

#include <memory>
#include <vector>

#include "fixtures/local_services_calls.h"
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

int timesSent(kivo::testing::FakeService& services, const QString& text) {
    int count = 0;
    for (const QJsonValue& request : local_services::roomRequests(services, "/im/send_message"))
        count += request.toObject().value("message_content").toString() == text ? 1 : 0;
    return count;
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

}  // namespace
