// The room window's title as a teacher reads it, end to end on one demo
// client and the local services, in English and in simplified Chinese: the
// class scheduled from the class list under its default name, then the
// room's ID under the name the class gives it, in the bracket the language
// sets ("Teacher's Class (Meeting ID: …)", 「Teacher创建的课堂（会议号：…）」).
#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>

#include "fixtures/lone_host.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

struct Title {
    const char* language;
    const char* roomType;  // the driver's: 1 a small class, 5 a large class
    const char* format;    // %1 the room's ID
    const char* name;
};

void PrintTo(const Title& title, std::ostream* out) {
    *out << title.name;
}

class RoomTitleEndToEnd : public ::testing::TestWithParam<Title> {
  protected:
    void TearDown() override { m_lone.stop(); }
    demo_test::LoneHost m_lone;
};

TEST_P(RoomTitleEndToEnd, TheTitleNamesTheClassAndItsIdAsTheLanguageDoes) {
    ASSERT_NO_FATAL_FAILURE(m_lone.start({GetParam().roomType}, GetParam().language));
    ASSERT_TRUE(m_lone.waitInRoom()) << m_lone.report();
    demo_test::ScriptedUser& host = *m_lone.host;
    const QString room = host.value("room");
    ASSERT_FALSE(room.isEmpty()) << m_lone.report();

    host.process->WriteLine("room_title");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !host.lastValue("room_title").isEmpty(); },
                                        kDeadlineMs))
        << m_lone.report();
    EXPECT_EQ(host.lastValue("room_title"), QString::fromUtf8(GetParam().format).arg(room))
        << m_lone.report();
}

INSTANTIATE_TEST_SUITE_P(
    Classes,
    RoomTitleEndToEnd,
    ::testing::Values(
        Title{"en", "1", "Teacher's Class (Meeting ID: %1)", "en_small_class"},
        Title{"zh_CN", "1", "Teacher创建的课堂（会议号：%1）", "zh_CN_small_class"},
        Title{"en", "5", "Teacher's Large Class (Live ID: %1)", "en_large_class"},
        Title{"zh_CN", "5", "Teacher创建的大班课（直播号：%1）", "zh_CN_large_class"}),
    [](const ::testing::TestParamInfo<Title>& info) { return std::string(info.param.name); });

}  // namespace
