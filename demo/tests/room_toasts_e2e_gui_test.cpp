// The room's toasts as its members read them, end to end on two demo clients
// and the local services, on a virtual X screen: a toast of a share that is
// starting or closing goes once that state is over (the teacher seeks
// without it over the file, and the end of the share is told at once); a
// toast lies clear of the rows of the open member list; a viewer's waiting
// sentence is whole in each language at the room window's smallest size.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/two_clients.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr char kMediaName[] = "clip.mp4";

bool waitFor(const std::function<bool()>& condition) {
    return kivo_testing::waitUntil(condition, kDeadlineMs);
}

// The index of the first line that starts with `start` (and holds `text`),
// -1 for none.
int firstLine(const QStringList& lines, const QString& start, const QString& text = QString()) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith(start) && lines[i].contains(text))
            return i;
    }
    return -1;
}

// Whether the room notice of `text`, if it showed, had gone before line
// `index`.
bool goneBefore(const QStringList& lines, const QString& text, int index) {
    if (firstLine(lines, "room_notice_shown ", text) < 0)
        return true;
    const int gone = firstLine(lines, "room_notice ", text);
    return gone >= 0 && gone < index;
}

class RoomToastsEndToEnd : public ::testing::Test {
  protected:
    // Both members in the room, a minute of red and blue seconds on the
    // host's cloud disk, each room window `width` x `height`.
    void joinWithTheFile(const std::string& language, int width, int height) {
        ASSERT_TRUE(m_media.isValid());
        const std::string mp4 = m_media.filePath(kMediaName).toStdString();
        ASSERT_TRUE(kivo::testing::WriteMp4(mp4, kivo::testing::RedBlueSeconds(60)));
        m_clients = std::make_unique<demo_test::TwoClients>(
            std::vector<std::string>{"DEMO_E2E_LANGUAGE=" + language},
            std::vector<std::string>{"--media", mp4});
        ASSERT_NO_FATAL_FAILURE(m_clients->join());
        const std::string size = "room_size " + std::to_string(width) + ' ' + std::to_string(height);
        const QString sized = QStringLiteral("room_size %1x%2").arg(width).arg(height);
        for (demo_test::ScriptedUser* user : {&host(), &student()}) {
            user->process->WriteLine(size);
            ASSERT_TRUE(waitFor([&] { return user->has(sized); })) << both();
        }
    }

    // Sends "window_state" and returns the index of its answer: a line
    // written after everything the user did before it.
    int mark(demo_test::ScriptedUser& user) {
        const int before = user.values("window_state").size();
        user.process->WriteLine("window_state");
        if (!waitFor([&] { return user.values("window_state").size() > before; }))
            return -1;
        const QStringList lines = user.lines();
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].startsWith("window_state "))
                return i;
        }
        return -1;
    }

    demo_test::ScriptedUser& host() { return m_clients->host(); }
    demo_test::ScriptedUser& student() { return m_clients->student(); }
    std::string both() const { return m_clients->both(); }

    QTemporaryDir m_media;
    std::unique_ptr<demo_test::TwoClients> m_clients;
};

// The teacher shares the file and seeks at once: 「正在发起共享…」 has gone by
// then (a toast of a state, not of a time). Closed, 「你已结束共享」 is told
// as soon as the share has closed, with no 「正在关闭当前共享…」 left in front
// of it.
TEST_F(RoomToastsEndToEnd, AShareStartOrCloseToastGoesOnceThatStateIsOver) {
    ASSERT_NO_FATAL_FAILURE(joinWithTheFile("zh_CN", 1280, 840));
    const QString starting = QString::fromUtf8("正在发起共享…");
    const QString closing = QString::fromUtf8("正在关闭当前共享…");
    host().process->WriteLine(std::string("cloud_disk ") + kMediaName);
    ASSERT_TRUE(waitFor([&] { return host().has("media_play_clicked"); })) << both();
    host().process->WriteLine("media forward,forward 0");
    ASSERT_TRUE(waitFor([&] { return host().has("media_done 2"); })) << both();
    EXPECT_TRUE(goneBefore(host().lines(), starting, host().lines().indexOf("media_done 2")))
        << both();

    host().process->WriteLine("share_close");
    ASSERT_TRUE(waitFor([&] { return host().has("share_close_confirmed"); })) << both();
    ASSERT_TRUE(waitFor([&] { return host().lastValue("share_mode") == "1"; })) << both();
    const int closed = mark(host());
    ASSERT_GE(closed, 0) << both();
    const QStringList lines = host().lines();
    const int told = firstLine(lines, "room_notice_shown ", QString::fromUtf8("你已结束共享"));
    EXPECT_GE(told, 0) << both();
    EXPECT_LT(told, closed) << both();
    EXPECT_TRUE(goneBefore(lines, closing, closed)) << both();
    m_clients->stop();
}

// At the smallest size, with the member list open beside the tiles, the
// notice that recording began keeps clear of the list's rows (the names),
// as of every other text, badge and bar of the window.
TEST_F(RoomToastsEndToEnd, ARecordingToastLiesClearOfTheOpenMemberListsRows) {
    ASSERT_NO_FATAL_FAILURE(joinWithTheFile("en", 880, 540));
    host().process->WriteLine("members");
    ASSERT_TRUE(waitFor([&] { return host().lastValue("member_bar") == "shown"; })) << both();
    host().process->WriteLine("record toolbar");
    ASSERT_TRUE(waitFor([&] { return host().lastValue("record_state") == "1"; })) << both();
    const QString started = QStringLiteral("Recording started");
    ASSERT_TRUE(waitFor([&] { return !host().values("room_notice").filter(started).isEmpty(); }))
        << both();
    for (const QString& placement : host().values("room_notice"))
        EXPECT_TRUE(placement.startsWith("clear ")) << placement.toStdString() << "\n" << both();
    host().process->WriteLine("stop_record toolbar");
    ASSERT_TRUE(waitFor([&] { return !host().value("record_file").isEmpty(); })) << both();
    m_clients->stop();
}

struct Waiting {
    const char* language;
    const char* text;
};

void PrintTo(const Waiting& waiting, std::ostream* out) {
    *out << waiting.language;
}

class MediaWaitingTextEndToEnd : public RoomToastsEndToEnd,
                                 public ::testing::WithParamInterface<Waiting> {};

// The file shared and not yet played, the student's page reads the waiting
// sentence whole, wrapped where it is wider than the page, never cut.
TEST_P(MediaWaitingTextEndToEnd, TheViewersWaitingSentenceIsWholeAtTheSmallestSize) {
    const Waiting waiting = GetParam();
    ASSERT_NO_FATAL_FAILURE(joinWithTheFile(waiting.language, 880, 540));
    host().process->WriteLine(std::string("cloud_disk_unplayed ") + kMediaName);
    ASSERT_TRUE(waitFor([&] { return host().has("media_unplayed"); })) << both();
    const QString text = QString::fromUtf8(waiting.text);
    ASSERT_TRUE(waitFor([&] { return student().lastValue("media_texts") == text; })) << both();
    ASSERT_GE(mark(student()), 0) << both();
    EXPECT_EQ(student().values("media_text_cut"), QStringList()) << both();
    m_clients->stop();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         MediaWaitingTextEndToEnd,
                         ::testing::Values(Waiting{"zh_CN", "等待 Teacher 播放媒体文件"},
                                           Waiting{"en", "Waiting for Teacher to play the media file"},
                                           Waiting{"ja", "Teacherさんがメディアファイルを再生するのを待っています"}),
                         [](const ::testing::TestParamInfo<Waiting>& info) {
                             return std::string(info.param.language);
                         });

}  // namespace
