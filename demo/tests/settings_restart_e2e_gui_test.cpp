// Settings chosen on a demo client survive its restart, end to end against
// the local services: one home, started twice, the first time with no data
// folder at all as on a new user's machine. The language is chosen where a
// user chooses it before any room (class list, name menu, settings, general
// settings, accessibility) and the restart it asks for is confirmed; the
// camera is chosen in the first room's settings window, and after the
// restart the camera menu and the settings window both show it chosen.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/scripted_user.h"
#include "testing/fake_service.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

// One home whose client is started again and again on the same services.
class SettingsRestartEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_NO_FATAL_FAILURE(startServices());
        m_shots = QCoreApplication::applicationDirPath() + "/../e2e";
        QDir().mkpath(m_shots);
    }

    // Fresh services (the last ones stop first): a new start finds no class
    // of an earlier run in its list.
    void startServices() {
        m_services.reset();
        ++m_servicesStarted;
        m_settings = m_root.filePath(QStringLiteral("settings-%1.json").arg(m_servicesStarted));
        const QString tls = m_root.filePath(QStringLiteral("tls-%1").arg(m_servicesStarted));
        m_services = std::make_unique<kivo::testing::FakeService>(
            "local_services",
            std::vector<std::string>{"--tls", tls.toStdString(), "--settings",
                                     m_settings.toStdString()});
        ASSERT_TRUE(m_services->running()) << m_services->error();
        const QJsonObject ports =
            QJsonDocument::fromJson(QByteArray::fromStdString(m_services->firstLine())).object();
        m_relay = QStringLiteral("127.0.0.1:%1").arg(ports.value("relay").toInt());
    }

    // The host in the same home as before, its result file started afresh:
    // the last run's lines are gone before the new program writes its own.
    demo_test::ScriptedUser& start(const std::vector<std::string>& steps,
                                   const std::vector<std::string>& environment = {}) {
        QFile::remove(m_root.filePath("host.result"));
        std::vector<std::string> args{"1"};
        args.insert(args.end(), steps.begin(), steps.end());
        m_host = std::make_unique<demo_test::ScriptedUser>("host", m_root, m_settings, m_relay,
                                                           m_shots, args, environment);
        return *m_host;
    }
    // A student in the same home (the walker's, else `home`'s), waiting in
    // its join window as a person who starts the program does; its last
    // run's lines are gone.
    demo_test::ScriptedUser& startInJoinWindow(const QString& home = QString()) {
        QFile::remove(m_root.filePath("walker.result"));
        m_host = std::make_unique<demo_test::ScriptedUser>(
            "student", m_root, m_settings, m_relay, m_shots,
            std::vector<std::string>{"123456789", "Ann"},
            std::vector<std::string>{"DEMO_E2E_JOIN_BY_HAND=1"}, "walker", home);
        return *m_host;
    }
    std::string report() const { return m_host->report().toStdString(); }

    // Through the settings' general page, the restart it asks for confirmed.
    void chooseLanguage(demo_test::ScriptedUser& user, int index) {
        user.process->WriteLine("general_settings");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return user.has("general_settings_shown"); },
                                            kDeadlineMs))
            << report();
        user.process->WriteLine("choose_language " + std::to_string(index));
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return user.has(QStringLiteral("language_confirmed %1").arg(index)); },
            kDeadlineMs))
            << report();
    }

    QTemporaryDir m_root;  // first in, last out: the others write into it
    int m_servicesStarted = 0;
    QString m_settings;
    QString m_relay;
    QString m_shots;
    std::unique_ptr<kivo::testing::FakeService> m_services;
    std::unique_ptr<demo_test::ScriptedUser> m_host;
};

// The two lines of a restart report once they are written.
QStringList reportOf(const QString& path) {
    QStringList lines;
    kivo_testing::waitUntil(
        [&] {
            QFile file(path);
            lines = file.open(QIODevice::ReadOnly)
                        ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                        : QStringList();
            return lines.size() == 2;
        },
        kDeadlineMs);
    return lines;
}

struct Choice {
    int index;             // in the language list
    const char* language;  // the library's name of it
};

void PrintTo(const Choice& choice, std::ostream* out) {
    *out << choice.language;
}

class LanguageRestartEndToEnd : public SettingsRestartEndToEnd,
                                public ::testing::WithParamInterface<Choice> {};

TEST_P(LanguageRestartEndToEnd, TheLanguageChosenBeforeTheFirstRoomIsTheOneTheRestartLoads) {
    demo_test::ScriptedUser& first = start({"stay"});
    ASSERT_TRUE(first.process->started()) << first.process->error();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.has("class_list_stay"); }, kDeadlineMs))
        << report();
    ASSERT_NE(first.value("language"), GetParam().language) << report();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first, GetParam().index));
    // The confirmed restart ends the program by itself, cleanly.
    first.stop();

    demo_test::ScriptedUser& second = start({"stay"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !second.value("language").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(second.value("language"), GetParam().language) << report();
    second.stop();
}

INSTANTIATE_TEST_SUITE_P(Choices,
                         LanguageRestartEndToEnd,
                         ::testing::Values(Choice{1, "zh_TW"}, Choice{3, "ja"}),
                         [](const ::testing::TestParamInfo<Choice>& info) {
                             return std::string(info.param.language);
                         });

// Every restart for a new language began with its predecessor's files and
// sockets, its log and its data store among them, while that one still ran.
TEST_F(SettingsRestartEndToEnd, TheRestartBeginsOnceTheOldProgramEndedAndInheritsNoneOfItsFiles) {
    const QString reportFile = m_root.filePath("restart.report");
    demo_test::ScriptedUser& first =
        start({"stay"}, {"DEMO_E2E_RESTART_REPORT=" + reportFile.toStdString()});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.has("class_list_stay"); }, kDeadlineMs))
        << report();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first, 2));
    first.stop();

    // The restarted program, started with no arguments, writes what it found.
    const QStringList restarted = reportOf(reportFile);
    ASSERT_EQ(restarted.size(), 2);
    EXPECT_EQ(restarted.at(0).toStdString(), "open 0 ");
    // The old program's store was there, and let go before the new one began.
    EXPECT_TRUE(restarted.at(1).startsWith("stores_held 0/")) << restarted.at(1).toStdString();
    EXPECT_NE(restarted.at(1), "stores_held 0/0");
}

// What the join window reads once it shows (its language is told then).
QJsonObject joinWindowTexts(demo_test::ScriptedUser& user) {
    kivo_testing::waitUntil([&] { return !user.value("language").isEmpty(); }, kDeadlineMs);
    user.process->WriteLine("login_texts");
    kivo_testing::waitUntil(
        [&] { return !user.value("login_texts").isEmpty() && user.value("login_texts") != "none"; },
        kDeadlineMs);
    return QJsonDocument::fromJson(user.value("login_texts").toUtf8()).object();
}

// A student fills in the join window, then chooses a new language through
// its settings button and confirms the restart: the new start opens the join
// window in the new language with what was typed and picked, once; the
// start after it opens empty.
TEST_F(SettingsRestartEndToEnd, TheJoinWindowFilledInBeforeALanguageRestartOpensFilledInOnce) {
    demo_test::ScriptedUser& first = startInJoinWindow();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !first.value("language").isEmpty(); },
                                        kDeadlineMs))
        << report();
    ASSERT_NE(first.value("language"), "ja") << report();
    // A large class (row 1), as its teacher (role 1).
    first.process->WriteLine("fill_as 987654321 1 1 Wang Xiaohong");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.has("filled_as"); }, kDeadlineMs))
        << report();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first, 3));
    first.stop();

    demo_test::ScriptedUser& second = startInJoinWindow();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !second.value("language").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(second.value("language"), "ja") << report();
    const QJsonObject kept = joinWindowTexts(second);
    EXPECT_EQ(kept.value("id").toString(), "987654321") << report();
    EXPECT_EQ(kept.value("name").toString(), "Wang Xiaohong") << report();
    EXPECT_EQ(kept.value("type_row").toInt(-1), 1) << report();
    EXPECT_EQ(kept.value("role_id").toInt(-1), 1) << report();
    second.stop();

    demo_test::ScriptedUser& third = startInJoinWindow();
    const QJsonObject fresh = joinWindowTexts(third);
    EXPECT_EQ(fresh.value("id").toString("?"), "") << report();
    EXPECT_EQ(fresh.value("name").toString("?"), "") << report();
    EXPECT_EQ(fresh.value("type_row").toInt(-1), 0) << report();
    third.stop();
}

// A teacher signed in on the class list chooses a new language there: the
// restart brings it back signed in, on the class list, with no click; the
// start after that one opens the join window as any start does.
TEST_F(SettingsRestartEndToEnd, ASignedInTeacherIsBackOnTheClassListAfterALanguageRestart) {
    demo_test::ScriptedUser& first = start({"stay"});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.has("class_list_stay"); }, kDeadlineMs))
        << report();
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(first, 2));
    first.stop();

    // Started as a person starts it, who clicks nothing.
    demo_test::ScriptedUser& second = startInJoinWindow(QStringLiteral("host"));
    // The driver tells the language at its next look once the list shows.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return second.has("list_shown 1") && !second.value("language").isEmpty(); },
        kDeadlineMs))
        << report();
    EXPECT_EQ(second.value("language"), "en") << report();
    second.stop();

    demo_test::ScriptedUser& third = startInJoinWindow(QStringLiteral("host"));
    const QJsonObject fresh = joinWindowTexts(third);
    EXPECT_FALSE(fresh.isEmpty()) << report();
    EXPECT_FALSE(third.has("list_shown 1")) << report();
    third.stop();
}

TEST_F(SettingsRestartEndToEnd, TheCameraChosenInTheFirstRoomIsTheOneTheRestartUses) {
    demo_test::ScriptedUser& first = start({});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.has("join 0"); }, kDeadlineMs))
        << report();
    first.process->WriteLine("settings_camera");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return first.lastValue("settings_preview") == "180"; },
                                        kDeadlineMs))
        << report();
    first.stop();

    ASSERT_NO_FATAL_FAILURE(startServices());
    demo_test::ScriptedUser& second = start({});
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return second.has("join 0"); }, kDeadlineMs))
        << report();
    // The camera menu first, before any settings window of this run.
    second.process->WriteLine("camera_menu_camera");
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return !second.value("camera_menu_current").isEmpty(); }, kDeadlineMs))
        << report();
    EXPECT_EQ(second.value("camera_menu_current"), "Stand-in Camera 2") << report();
    second.process->WriteLine("tell_camera");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !second.value("camera_current").isEmpty(); },
                                        kDeadlineMs))
        << report();
    EXPECT_EQ(second.value("camera_current"), "Stand-in Camera 2") << report();
    second.stop();
}

}  // namespace
