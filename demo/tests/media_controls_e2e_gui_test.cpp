// The sharer's media controls, end to end: the host shares three minutes of
// red and blue seconds from its cloud disk, starts them with the centre play
// button, and a student watches. The host then plays, pauses and seeks in
// the ways a person does, quickly and slowly, from the page's context menu
// and its footer; after each sequence the room service has seen one
// play-state write per change the player made, no more, and both members
// show the same state and position. Closing the share ends every write. The
// footer shows on a move of the pointer over the picture and hides 3 s after.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/local_services_calls.h"
#include "fixtures/two_clients.h"
#include "testing/media_fixtures.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;
constexpr char kMediaName[] = "long_red_blue.mp4";
constexpr char kStatePath[] = "/meeting_room/set_share_state";
constexpr int kPlaying = 2;
constexpr int kPaused = 3;
constexpr int kAnywhere = 1 << 20;

struct Sequence {
    const char* actions;
    int gapMs;  // 0: each action at once after the one before
    std::vector<int> writes;  // the play states the room service is sent
    const char* shown;  // what both members show at the end
    int moved = kAnywhere;  // seconds a paused one moves the position by
};

// Each sequence starts where the one before it ended: the page's context
// menu, then its footer's buttons with it.
const std::vector<Sequence> kSequences = {
    {"pause", 0, {kPaused}, "paused"},
    {"play,pause", 0, {kPlaying, kPaused}, "paused"},
    {"forward,forward,rewind", 0, {}, "paused"},
    {"play,forward", 0, {kPlaying}, "playing"},
    {"pause,play", 600, {kPaused, kPlaying}, "playing"},
    {"rewind,pause", 0, {kPaused}, "paused"},
    {"play,pause,forward,play,forward", 0, {kPlaying, kPaused, kPlaying}, "playing"},
    {"pause,forward,rewind", 600, {kPaused}, "paused"},
    {"play,rewind,pause,play", 600, {kPlaying, kPaused, kPlaying}, "playing"},
    {"pause,footer_forward,play", 600, {kPaused, kPlaying}, "playing"},
    {"footer_rewind,pause,footer_forward", 0, {kPaused}, "paused"},
};

// The footer's own controls from a playing file: each acts, and both
// members show where it settled.
const std::vector<Sequence> kFooterControls = {
    {"footer_play", 0, {kPaused}, "paused"},
    {"footer_forward", 0, {}, "paused"},
    {"footer_rewind", 0, {}, "paused"},
    {"footer_play", 0, {kPlaying}, "playing"},
    {"footer_forward", 0, {}, "playing"},
    {"footer_play", 0, {kPaused}, "paused"},
    {"footer_play,footer_play", 600, {kPlaying, kPaused}, "paused"},
};

std::vector<int> playStateWrites(kivo::testing::FakeService& services) {
    std::vector<int> states;
    for (const QJsonValue& request : local_services::roomRequests(services, kStatePath))
        states.push_back(request.toObject().value("video_play_state").toInt());
    return states;
}

// Every request the room service received, oldest first.
QStringList requestPaths(kivo::testing::FakeService& services) {
    QStringList paths;
    for (const QJsonValue& request : local_services::receivedRequests(services))
        paths << request.toObject().value("path").toString();
    return paths;
}

std::string text(const std::vector<int>& states) {
    std::string out;
    for (int state : states)
        out += std::to_string(state) + ' ';
    return out;
}

class MediaControlsEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(joinWithTheFile());
        host().process->WriteLine(std::string("cloud_disk ") + kMediaName);
        ASSERT_TRUE(waitFor([&] { return host().has("media_play_clicked"); })) << both();
        ASSERT_TRUE(waitFor([&] { return shownByBoth("playing"); })) << both();
    }

    // Both members in the room, the file on the host's cloud disk.
    void joinWithTheFile() {
        ASSERT_TRUE(m_media.isValid());
        const std::string mp4 = m_media.filePath(kMediaName).toStdString();
        ASSERT_TRUE(kivo::testing::WriteMp4(mp4, kivo::testing::RedBlueSeconds(180)));
        m_clients = std::make_unique<demo_test::TwoClients>(
            std::vector<std::string>{"DEMO_E2E_LANGUAGE=zh_CN"},
            std::vector<std::string>{"--media", mp4});
        ASSERT_NO_FATAL_FAILURE(m_clients->join());
    }

    demo_test::ScriptedUser& host() { return m_clients->host(); }
    demo_test::ScriptedUser& student() { return m_clients->student(); }
    std::string both() const { return m_clients->both(); }
    static bool waitFor(const std::function<bool()>& condition) {
        return kivo_testing::waitUntil(condition, kDeadlineMs);
    }
    bool shownByBoth(const QString& state) {
        return host().lastValue("media_state") == state &&
               student().lastValue("media_state") == state;
    }
    // Host and student show the same second (a line sampled between two
    // of the watcher's updates may lag one).
    bool samePosition() {
        const int shared = host().lastValue("media_second").toInt();
        const int watched = student().lastValue("media_second").toInt();
        return !host().lastValue("media_second").isEmpty() && qAbs(shared - watched) <= 1;
    }

    // Runs the sequences in order, each checked before the next starts.
    void runSequences(const std::vector<Sequence>& sequences) {
        for (const Sequence& sequence : sequences) {
            SCOPED_TRACE(sequence.actions);
            const std::vector<int> before = playStateWrites(m_clients->services());
            const int from = host().lastValue("media_second").toInt();
            host().process->WriteLine(
                QStringLiteral("media %1 %2").arg(sequence.actions).arg(sequence.gapMs).toStdString());
            ++m_done;
            ASSERT_TRUE(waitFor([&] { return host().values("media_done").size() == m_done; }))
                << both();
            EXPECT_TRUE(host().values("media_missed").isEmpty()) << both();
            std::vector<int> expected = before;
            expected.insert(expected.end(), sequence.writes.begin(), sequence.writes.end());
            EXPECT_TRUE(waitFor([&] { return playStateWrites(m_clients->services()) == expected; }))
                << "sent " << text(playStateWrites(m_clients->services())) << "\n" << both();
            const QString shown = QString::fromLatin1(sequence.shown);
            ASSERT_TRUE(waitFor([&] { return shownByBoth(shown); })) << both();
            if (shown == QLatin1String("paused")) {
                EXPECT_TRUE(waitFor([&] { return samePosition(); })) << both();
            }
            if (sequence.moved != kAnywhere) {
                EXPECT_EQ(host().lastValue("media_second").toInt(), from + sequence.moved) << both();
            }
            // The writes of a loop would show in the next sequence's count.
        }
    }

    int m_done = 0;
    QTemporaryDir m_media;
    std::unique_ptr<demo_test::TwoClients> m_clients;
};

TEST_F(MediaControlsEndToEnd, EachChangeIsWrittenOnceAndBothMembersShowWhereItSettled) {
    ASSERT_NO_FATAL_FAILURE(runSequences(kSequences));

    // Closed, the share is written to no more: the host's leave, after it,
    // marks the end of what the client sent.
    host().process->WriteLine("share_close");
    ASSERT_TRUE(waitFor([&] { return host().has("share_close_confirmed"); })) << both();
    ASSERT_TRUE(waitFor([&] { return student().lastValue("share_mode") == "1"; })) << both();
    m_clients->stop();
    const QStringList paths = requestPaths(m_clients->services());
    const int closed = paths.lastIndexOf("/meeting_room/close_share");
    ASSERT_GE(closed, 0) << paths.join(' ').toStdString();
    EXPECT_EQ(paths.mid(closed).count(kStatePath), 0) << paths.mid(closed).join(' ').toStdString();
}

// Two presses at once, the first one's write slow on its way to the room
// service (two writes out together may arrive in either order): the writes
// reach it in the order of the presses, and the second press is what both
// members show. Each pair starts from where the one before it left the file.
TEST_F(MediaControlsEndToEnd, TwoPressesAtOnceAreWrittenInTheirOrderWhenTheFirstArrivesLate) {
    const std::vector<Sequence> pairs = {
        {"pause,play", 0, {kPaused, kPlaying}, "playing"},
        {"pause", 0, {kPaused}, "paused"},
        {"play,pause", 0, {kPlaying, kPaused}, "paused"},
    };
    for (const Sequence& pair : pairs) {
        const bool twoWrites = pair.writes.size() == 2;
        if (twoWrites) {
            local_services::call(m_clients->services(),
                                 QJsonObject{{"cmd", "room.late_arrival"}, {"path", kStatePath}});
        }
        ASSERT_NO_FATAL_FAILURE(runSequences({pair}));
    }
    m_clients->stop();
}

}  // namespace

// The picture of a second of the file: red on even seconds, blue on odd.
QString colourAt(int second) {
    return second % 2 == 0 ? QStringLiteral("red") : QStringLiteral("blue");
}

// Paused, the host clicks the slider at half and at four fifths of its
// width (the room window's docked chat list may lie over its left part) and
// steps 15 s on and back from there: each click seeks to its place, and
// both members show the second it stands at with that second's picture (a
// step of 15 s changes the colour), the clock and the picture agreeing.
TEST_F(MediaControlsEndToEnd, AClickOnTheSliderSeeksThereAndBothShowThatPlacesPicturePaused) {
    const auto act = [&](const char* action) {
        host().process->WriteLine(std::string("media ") + action + " 0");
        ++m_done;
        ASSERT_TRUE(waitFor([&] { return host().values("media_done").size() == m_done; })) << both();
        EXPECT_TRUE(host().values("media_missed").isEmpty()) << both();
    };
    const auto second = [&] { return host().lastValue("media_second").toInt(); };
    // Both members at `at`, each showing its picture.
    const auto showBoth = [&](int at) {
        return waitFor([&] {
            return host().lastValue("media_second").toInt() == at &&
                   student().lastValue("media_second").toInt() == at &&
                   host().lastValue("media_colour") == colourAt(at) &&
                   student().lastValue("media_colour") == colourAt(at);
        });
    };
    ASSERT_NO_FATAL_FAILURE(act("pause"));
    ASSERT_TRUE(waitFor([&] { return shownByBoth("paused"); })) << both();

    const struct {
        const char* click;
        int place;  // seconds of the three minutes
    } clicks[] = {{"slider_50", 90}, {"slider_80", 144}};
    for (const auto& row : clicks) {
        SCOPED_TRACE(row.click);
        const QString before = host().lastValue("media_second");
        ASSERT_NO_FATAL_FAILURE(act(row.click));
        ASSERT_TRUE(waitFor([&] { return host().lastValue("media_second") != before; })) << both();
        const int at = second();
        // The handle's middle under the pointer: a few seconds either way.
        EXPECT_NEAR(at, row.place, 5) << both();
        EXPECT_TRUE(showBoth(at)) << both();
        ASSERT_NO_FATAL_FAILURE(act("forward"));
        EXPECT_TRUE(showBoth(at + 15)) << both();
        ASSERT_NO_FATAL_FAILURE(act("rewind"));
        EXPECT_TRUE(showBoth(at)) << both();
    }
    EXPECT_TRUE(shownByBoth("paused")) << both();
    m_clients->stop();
}

// Paused and moved on, the file is joined by a student who was not there
// when it was played: that student sees it as it stands, the picture of the
// second it is paused at, 「已暂停」 alone over it and the sharer's place,
// rather than the waiting text of a file nobody started.
class MediaLateJoinerEndToEnd : public MediaControlsEndToEnd {};

TEST_F(MediaLateJoinerEndToEnd, AStudentWhoComesInWhileItIsPausedSeesItPausedWhereItStands) {
    for (const char* action : {"pause", "forward"}) {
        const QString before = host().lastValue("media_second");
        host().process->WriteLine(std::string("media ") + action + " 0");
        ++m_done;
        ASSERT_TRUE(waitFor([&] { return host().values("media_done").size() == m_done; }))
            << both();
        ASSERT_TRUE(waitFor([&] { return shownByBoth("paused") && samePosition(); })) << both();
        if (QLatin1String(action) == QLatin1String("forward")) {
            ASSERT_TRUE(waitFor([&] { return host().lastValue("media_second") != before; }))
                << both();
        }
    }
    const int at = host().lastValue("media_second").toInt();
    ASSERT_GE(at, 15) << both();
    // The student comes in after the pause's first, quick repeats have
    // told the members there (2.5 s): what follows them is all a newcomer
    // can see the file by.
    QElapsedTimer since;
    since.start();
    kivo_testing::waitUntil([&] { return since.elapsed() > 4000; }, kDeadlineMs);

    std::unique_ptr<demo_test::ScriptedUser> late;
    ASSERT_NO_FATAL_FAILURE(m_clients->joinThird(QStringLiteral("Carol"), &late));
    const auto all = [&] { return both() + "\nlate: " + late->report().toStdString(); };
    EXPECT_TRUE(waitFor([&] { return late->lastValue("media_colour") == colourAt(at); })) << all();
    EXPECT_TRUE(waitFor([&] { return late->lastValue("media_texts") == QString::fromUtf8("已暂停"); }))
        << all();
    EXPECT_TRUE(waitFor([&] { return late->lastValue("media_second") == QString::number(at); }))
        << all();
    // Still where the sharer left it.
    EXPECT_EQ(host().lastValue("media_state"), "paused") << all();
    EXPECT_EQ(host().lastValue("media_second"), QString::number(at)) << all();
    late->stop();
    m_clients->stop();
}

TEST_F(MediaControlsEndToEnd, TheFooterShowsOnAPointerMoveAndEachOfItsControlsActsForBoth) {
    // Shown at the start, gone 3 s later with no move over the page.
    ASSERT_TRUE(waitFor([&] { return host().lastValue("media_footer") == "hidden"; })) << both();
    host().process->WriteLine("media hover 0");
    ASSERT_TRUE(waitFor([&] { return host().lastValue("media_footer") == "shown"; })) << both();
    ASSERT_TRUE(waitFor([&] { return host().lastValue("media_footer") == "hidden"; })) << both();

    ++m_done;
    ASSERT_NO_FATAL_FAILURE(runSequences(kFooterControls));
    m_clients->stop();
}

// A file shared and not yet played: the student's page reads the waiting
// text alone, not 「已暂停」 over it; played and paused, it reads 「已暂停」
// alone. No two texts over the student's page ever lie over each other.
class MediaStateTextsEndToEnd : public MediaControlsEndToEnd {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(joinWithTheFile()); }
};

TEST_F(MediaStateTextsEndToEnd, AViewerReadsOneStateTextAtATime) {
    const QString waiting = QString::fromUtf8("等待 Teacher 播放媒体文件");
    const QString paused = QString::fromUtf8("已暂停");
    host().process->WriteLine(std::string("cloud_disk_unplayed ") + kMediaName);
    ASSERT_TRUE(waitFor([&] { return host().has("media_unplayed"); })) << both();
    ASSERT_TRUE(waitFor([&] { return student().lastValue("media_texts") == waiting; })) << both();

    host().process->WriteLine("media play 0");
    ASSERT_TRUE(waitFor([&] { return student().lastValue("media_colour") == "red" ||
                                     student().lastValue("media_colour") == "blue"; }))
        << both();
    host().process->WriteLine("media pause 0");
    ASSERT_TRUE(waitFor([&] { return shownByBoth("paused"); })) << both();
    EXPECT_TRUE(waitFor([&] { return student().lastValue("media_texts") == paused; })) << both();
    for (const QString& texts : student().values("media_texts")) {
        EXPECT_FALSE(texts.contains(waiting) && texts.contains(paused))
            << texts.toStdString() << "\n" << both();
    }
    EXPECT_EQ(student().values("media_texts_over"), QStringList()) << both();
    m_clients->stop();
}
