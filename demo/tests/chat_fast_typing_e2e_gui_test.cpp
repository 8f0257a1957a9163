// Chat lines typed one after another the way a quick typist does, through
// the X server's keyboard at 20 ms a key, Return included, on a fresh demo
// client (the first press meets the send box before its page is up) whose
// services answer each line late, as loaded ones do. Return empties the box
// at once for the line it sends, and every line typed goes out once, whole,
// in the order typed, with no Return pressed again: the client paces the
// lines to its IM library's least interval rather than having them refused
// as too soon. A line refused for its own fault (too long) comes back to
// the box alone while the lines after it still go. Lines typed so into the
// pop-up chat window reach both members of a class so too. A line over the
// limit is told over the window it was typed in (the room window, the chat's
// own window in the room or beside a screen share) and stays in its box.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <ostream>
#include <string>

#include "fixtures/local_services_calls.h"
#include "fixtures/lone_host.h"
#include "fixtures/two_clients.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
// The longest line the chat takes.
constexpr int kLongestLine = 100;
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
    // What the box holds in the end: the line refused, if any.
    QString comesBack;
};

void PrintTo(const Typed& typed, std::ostream* out) {
    *out << typed.name;
}

class ChatFastTypingEndToEnd : public ::testing::TestWithParam<Typed> {};

TEST_P(ChatFastTypingEndToEnd, EveryLineGoesOutOnceWholeInOrderAndOnlyARefusedOneComesBack) {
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
    QStringList expected;
    if (GetParam().onThePage) {
        const QString first = QStringLiteral("the page comes up");
        host.process->WriteLine("chat " + first.toStdString());
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftBox(host) == "page"; },
                                            kDeadlineMs))
            << lone.report();
        ASSERT_EQ(sentLines(services), QStringList{first});
        expected << first;
    }
    for (const QString& line : GetParam().lines) {
        if (line.size() <= kLongestLine)
            expected << line;
    }

    host.process->WriteLine("type_chat fast " + GetParam().lines.join('|').toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("chat_typed").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return sentLines(services).size() >= expected.size(); }, kDeadlineMs));
    EXPECT_EQ(sentLines(services), expected)
        << "in the box: " << host.lastValue("chat_draft").toStdString() << "\n"
        << lone.report();
    for (const QString& line : expected)
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownLines(host).count(line) == 1; },
                                            kDeadlineMs))
            << line.toStdString() << " in " << host.lastValue("chat_lines").toStdString();
    // The too-long line comes back alone, once the keys paused; nothing else
    // stays in the box.
    const QString back = GetParam().comesBack;
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return draftNow(host) == back; }, kDeadlineMs))
        << "in the box: " << host.lastValue("chat_draft").toStdString();
    EXPECT_EQ(sentLines(services), expected) << "nothing more went out";
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ChatFastTypingEndToEnd,
    ::testing::Values(
        Typed{"four", {"msg one", "msg two", "msg three", "msg four"}, false, {}},
        Typed{"behind_a_too_long_line",
              {QString(kLongestLine + 1, QChar('w')), QStringLiteral("after it"),
               QStringLiteral("and one more")},
              false,
              QString(kLongestLine + 1, QChar('w'))},
        Typed{"behind_a_full_line",
              {QString(kLongestLine, QChar('w')), QStringLiteral("after it"),
               QStringLiteral("and one more")},
              false,
              {}},
        Typed{"four_on_the_page", {"msg one", "msg two", "msg three", "msg four"}, true, {}}),
    [](const ::testing::TestParamInfo<Typed>& info) { return std::string(info.param.name); });

// The teacher opens the pop-up chat window from the send box's options
// menu and types four lines into it at 20 ms a key: each shows once, whole,
// in order, for the teacher and for the student.
TEST(ChatPopupFastTypingEndToEnd, EveryLineReachesBothMembersOnceWholeInOrder) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    kivo::testing::FakeService& services = clients.services();
    local_services::call(services, QJsonObject{{"cmd", "room.slow"},
                                               {"path", "/im/send_message"},
                                               {"delay_ms", kAnswerMs}});
    // The send box's page, whose menu offers the pop-up, comes up with a
    // first line.
    const QString first = QStringLiteral("the page comes up");
    host.process->WriteLine("chat " + first.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftBox(host) == "page"; }, kDeadlineMs))
        << host.report().toStdString();
    const QStringList typed{"msg one", "msg two", "msg three", "msg four"};
    host.process->WriteLine("type_chat popup " + typed.join('|').toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("chat_typed").isEmpty(); },
                                        kDeadlineMs))
        << host.report().toStdString();
    EXPECT_TRUE(host.has("chat_popup_opened"));
    const QStringList expected = QStringList{first} + typed;
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return sentLines(services).size() >= expected.size(); }, kDeadlineMs));
    EXPECT_EQ(sentLines(services), expected) << host.report().toStdString();
    for (demo_test::ScriptedUser* member : {&host, &student})
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownLines(*member) == expected; },
                                            kDeadlineMs))
            << member->lastValue("chat_lines").toStdString();
    clients.stop();
}

// "<x> <y> <w> <h> <window>" of the user's first shown widget of that name,
// split; fewer parts while none shows.
QStringList whereOn(demo_test::ScriptedUser& user, const std::string& name) {
    const int asked = user.values("where " + QString::fromStdString(name)).size();
    user.process->WriteLine("where " + name);
    kivo_testing::waitUntil(
        [&] { return user.values("where " + QString::fromStdString(name)).size() > asked; },
        kDeadlineMs);
    return user.values("where " + QString::fromStdString(name)).value(asked).split(' ');
}

QRect placeIn(const QStringList& where) {
    return where.size() < 4 ? QRect()
                            : QRect(where[0].toInt(), where[1].toInt(), where[2].toInt(),
                                    where[3].toInt());
}

// The user's shown windows now, by name and size.
QString shownWindows(demo_test::ScriptedUser& user) {
    const int asked = user.values("windows").size();
    user.process->WriteLine("windows");
    kivo_testing::waitUntil([&] { return user.values("windows").size() > asked; }, kDeadlineMs);
    return user.lastValue("windows");
}

// Where a line over the limit is typed, as a person does (through the X
// server): the docked send box, the chat's own window in the room, and the
// same window opened from the floating bar of a screen share, where the
// room window is hidden.
struct LongLineBox {
    const char* name;
    const char* typing;  // "server": the docked box; "popup": the chat's own window
    bool besideAShare;
    const char* draftBox;  // the box it stays in, as "chat_draft" names it
    const char* tipWindow;  // the window the refusal's notice shows over
};

void PrintTo(const LongLineBox& box, std::ostream* out) {
    *out << box.name;
}

class ChatLongLineEndToEnd : public ::testing::TestWithParam<LongLineBox> {};

// The person is told over the window they typed in, and keeps every
// character they typed in the box; nothing goes out.
TEST_P(ChatLongLineEndToEnd, TheRefusalIsToldOverTheWindowTypedInAndTheLineStaysWhole) {
    const LongLineBox& box = GetParam();
    demo_test::LoneHost lone;
    ASSERT_NO_FATAL_FAILURE(lone.start({}, "en"));
    demo_test::ScriptedUser& host = *lone.host;
    ASSERT_TRUE(lone.waitInRoom()) << lone.report();
    kivo::testing::FakeService& services = *lone.services;
    // The send box's page, whose menu opens the chat's window in the room,
    // comes up with a first line.
    const QString first = QStringLiteral("the page comes up");
    host.process->WriteLine("chat " + first.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftBox(host) == "page"; }, kDeadlineMs))
        << lone.report();
    if (box.besideAShare) {
        host.process->WriteLine("share_screen");
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return host.lastValue("screen_sharing") == "1"; }, kDeadlineMs))
            << lone.report();
        // The bar's chat button, pressed as a person does: the pointer on
        // the bar first, which brings back its tool row.
        kivo_testing::XDesktop desktop;
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return whereOn(host, "member").size() == 5; },
                                            kDeadlineMs))
            << lone.report();
        desktop.moveTo(desktop.placeOf(whereOn(host, "member").value(4).toULong()).center());
        QRect talk;
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] {
                talk = placeIn(whereOn(host, "talk"));
                return !talk.isEmpty();
            },
            kDeadlineMs))
            << lone.report();
        desktop.click(talk.center());
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return shownWindows(host).contains("chat_popup_window"); }, kDeadlineMs))
            << lone.report();
    }

    const QString tooLong =
        QStringLiteral("Please open your books at page twelve and read the first paragraph "
                       "aloud now, then we start togethers");
    ASSERT_EQ(tooLong.size(), kLongestLine + 1);
    host.process->WriteLine(std::string("type_chat ") + box.typing + " " + tooLong.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.values("chat_typed").isEmpty(); },
                                        kDeadlineMs))
        << lone.report();
    const QString told = QStringLiteral("%1 Messages can't be longer than 100 characters")
                             .arg(QString::fromLatin1(box.tipWindow));
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return host.values("room_tip_window").contains(told); }, kDeadlineMs))
        << host.values("room_tip_window").join('\n').toStdString() << "\n" << lone.report();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return askDraft(host) == QString::fromLatin1(box.draftBox) + ' ' + tooLong; },
        kDeadlineMs))
        << "in the box: " << host.lastValue("chat_draft").toStdString();
    EXPECT_EQ(sentLines(services), QStringList{first}) << "nothing more went out";
    lone.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ChatLongLineEndToEnd,
    ::testing::Values(
        LongLineBox{"docked", "server", false, "page", "sorvel::global::ui::TMainWindow"},
        LongLineBox{"chat_window", "popup", false, "popup", "chat_popup_window"},
        LongLineBox{"chat_window_beside_a_share", "popup", true, "popup", "chat_popup_window"}),
    [](const ::testing::TestParamInfo<LongLineBox>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The lines the user's docked list shows in view.
QStringList shownInView(demo_test::ScriptedUser& user) {
    QStringList shown;
    for (const QJsonValue& line :
         QJsonDocument::fromJson(user.lastValue("chat_shown").toUtf8()).array())
        shown << line.toString();
    return shown;
}

// A line of a few hundred characters is refused and comes back to the box
// (its page, up since a first line; the native face that stands in for it
// on a fresh client has its own test); the user, who saw it come back,
// presses the box and types two short lines
// at once, Return between: they go out whole, once each, in order, reach
// every member in that order with the newest in view, and the long line
// waits aside until they are sent, then comes back whole, alone.
TEST(ChatAfterALongLineEndToEnd, ShortLinesTypedOverTheLongLineGivenBackGoOutAloneInOrder) {
    demo_test::TwoClients clients;
    ASSERT_NO_FATAL_FAILURE(clients.join());
    demo_test::ScriptedUser& host = clients.host();
    demo_test::ScriptedUser& student = clients.student();
    kivo::testing::FakeService& services = clients.services();
    const QString first = QStringLiteral("the page comes up");
    host.process->WriteLine("chat " + first.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftBox(host) == "page"; }, kDeadlineMs))
        << clients.both();
    QStringList expected{first};
    QString longLine;
    while (longLine.size() < 3 * kLongestLine)
        longLine += QStringLiteral("the quick brown fox jumps over the lazy dog ");
    longLine = longLine.trimmed();
    host.process->WriteLine("type_chat fast " + longLine.toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.values("chat_typed").size() == 1; },
                                        kDeadlineMs))
        << clients.both();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return draftNow(host) == longLine; }, kDeadlineMs))
        << "in the box: " << host.lastValue("chat_draft").toStdString();

    const QStringList shortLines{QStringLiteral("short one"), QStringLiteral("short two")};
    expected += shortLines;
    host.process->WriteLine("type_chat fast " + shortLines.join('|').toStdString());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return host.values("chat_typed").size() == 2; },
                                        kDeadlineMs))
        << clients.both();
    EXPECT_TRUE(kivo_testing::waitUntil(
        [&] { return sentLines(services).size() >= expected.size(); }, kDeadlineMs));
    EXPECT_EQ(sentLines(services), expected) << clients.both();
    for (demo_test::ScriptedUser* member : {&host, &student}) {
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return shownLines(*member) == expected; },
                                            kDeadlineMs))
            << member->lastValue("chat_lines").toStdString();
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return shownInView(*member).contains(shortLines.last()); }, kDeadlineMs))
            << member->values("chat_shown").join('\n').toStdString();
    }
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return draftNow(host) == longLine; }, kDeadlineMs))
        << "in the box: " << host.lastValue("chat_draft").toStdString();
    EXPECT_EQ(sentLines(services), expected) << "nothing more went out";
    clients.stop();
}

}  // namespace
