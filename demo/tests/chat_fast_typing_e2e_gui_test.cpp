// Chat lines typed one after another the way a quick typist does, through
// the X server's keyboard at 30 ms a key, Return included, on a fresh demo
// client (the first press meets the send box before its page is up) whose
// services answer each line late, as loaded ones do: Return
// empties the box at once for the line it sends, so what is typed after it
// starts a line of its own. Lines the client sends too fast after the last
// one are refused and come back to the box one at a time, in the order
// typed; Return sends each again. In the end every line has gone out once,
// whole, and shows once; no line ever went out joined to another.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ostream>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The client's least interval between two lines, and a margin.
constexpr qint64 kSendIntervalMs = 600;
// How late the services answer a line: longer than a key of the next.
constexpr int kAnswerMs = 300;

QStringList sentLines(kivo::testing::FakeService& services) {
    QStringList sent;
    for (const QJsonValue& request : local_services::roomRequests(services, "/im/send_message"))
        sent << request.toObject().value("message_content").toString();
    return sent;
}

QStringList shownLines(demo_test::ScriptedUser& user) {
    QStringList shown;
    for (const QJsonValue& line :
         QJsonDocument::fromJson(user.lastValue("chat_lines").toUtf8()).array())
        shown << line.toString();
    return shown;
}

// What the send box shows, once the client answered: "<face|page> <text>".
QString askDraft(demo_test::ScriptedUser& user) {
    const int asked = user.values("chat_draft").size();
    user.process->WriteLine("chat_draft");
    if (!kivo_testing::waitUntil([&] { return user.values("chat_draft").size() > asked; },
                                 kDeadlineMs))
        return QStringLiteral("<no answer>");
    return user.values("chat_draft").last();
}

// The text the box holds now.
QString draftNow(demo_test::ScriptedUser& user) {
    return askDraft(user).section(' ', 1);
}

// Which of the two shows: "face" or "page".
QString draftBox(demo_test::ScriptedUser& user) {
    return askDraft(user).section(' ', 0, 0);
}

struct Typed {
    const char* name;
    QStringList lines;
    // Typed into the box's page, up since a first line, rather than into the
    // face that stands in for it on a fresh client.
    bool onThePage = false;
};

void PrintTo(const Typed& typed, std::ostream* out) {
    *out << typed.name;
}

class ChatFastTypingEndToEnd : public ::testing::TestWithParam<Typed> {};

TEST_P(ChatFastTypingEndToEnd, EachLineGoesOutOnceOnItsOwnAndARefusedOneComesBackToBeSentAgain) {
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    kivo::testing::FakeService& services = *lone.services;
    // A loaded service takes its time to answer a line: the box must not
    // wait for it.
    local_services::call(services, QJsonObject{{"cmd", "room.slow"},
                                               {"path", "/im/send_message"},
                                               {"delay_ms", kAnswerMs}});
    QStringList lines = GetParam().lines;
    QElapsedTimer sinceTaken;
    if (GetParam().onThePage) {
        const QString first = QStringLiteral("the page comes up");
        host.process->WriteLine("chat " + first.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftBox(host) == "page"; },
                                            kDeadlineMs))
            << lone.report();
        ASSERT_EQ(sentLines(services), QStringList{first});
        sinceTaken.start();
        kivo_testing::waitUntil([&] { return sinceTaken.elapsed() >= kSendIntervalMs; },
                                kDeadlineMs);
        lines.prepend(first);
    }

    int sent = sentLines(services).size();
    host.process->WriteLine("type_chat fast " + GetParam().lines.join('|').toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("chat_typed").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    const auto sentMore = [&] {
        const int now = sentLines(services).size();
        if (now == sent)
            return false;
        sent = now;
        sinceTaken.start();
        return true;
    };
    ASSERT_TRUE(kivo_testing::waitUntil(sentMore, kDeadlineMs)) << lone.report();
    // Each refused line comes back, the oldest first; Return sends it once
    // the interval since the last line taken has passed.
    while (sent < lines.size()) {
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return sentMore() || lines.contains(draftNow(host)); }, kDeadlineMs))
            << "sent: " << sentLines(services).join(" / ").toStdString()
            << "\nin the box: " << host.lastValue("chat_draft").toStdString() << "\n"
            << lone.report();
        if (sent == lines.size() || draftNow(host).isEmpty())
            continue;
        kivo_testing::waitUntil([&] { return sinceTaken.elapsed() >= kSendIntervalMs; },
                                kDeadlineMs);
        const int typed = host.values("chat_typed").size();
        host.process->WriteLine("type_chat fast");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.values("chat_typed").size() > typed; }, kDeadlineMs));
        ASSERT_TRUE(kivo_testing::waitUntil(sentMore, kDeadlineMs)) << lone.report();
    }
    QStringList once = sentLines(services);
    EXPECT_EQ(once.mid(0, lines.size() - GetParam().lines.size() + 1),
              lines.mid(0, lines.size() - GetParam().lines.size() + 1))
        << "the first line typed goes out first";
    std::sort(once.begin(), once.end());
    QStringList typed = lines;
    std::sort(typed.begin(), typed.end());
    EXPECT_EQ(once, typed) << "each line once, whole: "
                           << sentLines(services).join(" / ").toStdString();
    for (const QString& line : lines)
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownLines(host).count(line) == 1; },
                                            kDeadlineMs))
            << line.toStdString() << " in " << host.lastValue("chat_lines").toStdString();
    EXPECT_EQ(draftNow(host), QString()) << lone.report();
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChatFastTypingEndToEnd,
    ::testing::Values(Typed{"two", {"fast1", "fast2"}},
                      Typed{"three", {"one", "two", "three"}},
                      Typed{"behind_a_full_line",
                            {QString(100, QChar('w')), QStringLiteral("after it"),
                             QStringLiteral("and one more")}},
                      Typed{"three_on_the_page", {"one", "two", "three"}, true}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

}  // namespace
