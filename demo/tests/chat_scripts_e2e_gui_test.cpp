// Lines in every script typed into the send box the way the X server brings
// them, on demo clients of one class, each on an X screen of its own (one
// keyboard each, as on two machines): a fresh teacher and a fresh student
// each press the box (its page not started: no line in the room yet) and
// type a line at once, through the server: Chinese, Japanese kana and mixed
// lines. Characters the keyboard lacks come on spare keys bound to them
// first, while the client's main thread may be busy (repaints, the room's
// own work). Each line goes out whole, once, and shows whole in both
// members' lists.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"
#include "testing/virtual_x_server.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

QStringList shownLines(demo_test::ScriptedUser& user) {
    QStringList shown;
    const QJsonArray lines =
        QJsonDocument::fromJson(user.lastValue("chat_lines").toUtf8()).array();
    for (const QJsonValue& line : lines)
        shown << line.toString();
    return shown;
}

QStringList sentLines(kivo::testing::FakeService& services) {
    QStringList sent;
    for (const QJsonValue& request : local_services::roomRequests(services, "/im/send_message"))
        sent << request.toObject().value("message_content").toString();
    return sent;
}

// What the fresh teacher and the fresh student type.
struct Lines {
    const char* name;
    const char* teacher;
    const char* student;
};

void PrintTo(const Lines& lines, std::ostream* out) {
    *out << lines.name;
}

class ChatScriptsEndToEnd : public ::testing::TestWithParam<Lines> {};

TEST_P(ChatScriptsEndToEnd, ALineTypedThroughTheServerBeforeTheBoxsPageIsUpGoesOutWhole) {
    // A second X screen beside the program's own, for the student.
    kivo::testing::VirtualXServer screen;
    ASSERT_TRUE(screen.started()) << screen.error();
    demo_test::TwoClients clients;
    clients.setStudentEnvironment({"DISPLAY=" + screen.display()});
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    const std::vector<std::pair<demo_test::ScriptedUser*, QString>> typists{
        {&host, QString::fromUtf8(GetParam().teacher)},
        {&student, QString::fromUtf8(GetParam().student)},
    };
    // Both at once: neither page has started when its press comes.
    for (const auto& [user, line] : typists)
        user->process->WriteLine("type_chat server " + line.toStdString());

    for (const auto& [user, line] : typists) {
        ASSERT_TRUE(
            kivo_testing::waitUntil([&] { return user->has("chat_typed " + line); }, kDeadlineMs))
            << user->report().toStdString();
        EXPECT_EQ(user->value("chat_pressed"), "0")
            << "the press came before any page of the chat: " << user->report().toStdString();
        EXPECT_EQ(user->values("shortcut"), QStringList())
            << "letters typed into the box fire no room shortcut: " << user->report().toStdString();
    }
    for (const auto& [user, line] : typists) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return sentLines(clients.services()).count(line) == 1; }, kDeadlineMs))
            << "sent: " << sentLines(clients.services()).join(" / ").toStdString();
        for (demo_test::ScriptedUser* member : {&host, &student})
            EXPECT_TRUE(kivo_testing::waitUntil(
                [&] { return shownLines(*member).count(line) == 1; }, kDeadlineMs))
                << member->report().toStdString();
    }
    EXPECT_EQ(sentLines(clients.services()).size(), 2)
        << "nothing else, no piece of a line, went out: "
        << sentLines(clients.services()).join(" / ").toStdString();
    clients.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ChatScriptsEndToEnd,
    ::testing::Values(Lines{"mixed", "大家好 from A", "こんにちは、せんせい 老师好 from B"},
                      Lines{"chinese_and_kana", "大家好，同学们", "ひらがな と カタカナ"},
                      Lines{"kana_and_chinese", "カタカナです。", "老师好"}),
    [](const ::testing::TestParamInfo<Lines>& info) { return std::string(info.param.name); });

}  // namespace
