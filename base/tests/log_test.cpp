/*
 * Checks the log functions by installing capture hooks and comparing what reaches them with what
 * was logged. The hooks go in once for the suite and append to global vectors under one mutex;
 * before each test the vectors are emptied and the levels put back to 4. Text lines land in
 * g_lines by hook slot, binary records in g_records and g_second_records. A test logs, from its
 * own thread or from one it joins, then reads the captures back. An installed hook cannot be
 * replaced, so the tests share the hooks and differ only in levels and captures.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_thread.h"

namespace {

// Holds its own copies of tag and text, so a captured line can be examined after the logging call
// and its thread have ended.
struct Line {
    int level;
    std::string tag;
    int line;
    std::string text;
    int prefix;
};

std::mutex g_mutex;
std::vector<Line> g_lines[4];  // plain, kind 0, kind 1, kind 3
std::vector<std::vector<unsigned char>> g_records;
std::vector<std::vector<unsigned char>> g_second_records;

// Hooks are plain function pointers without a context argument, so the template index gives each
// slot a function of its own. Capture<2> fills g_lines[2] and can be told from the others by its
// address, as SecondHookOfAKindIsRefused does.
template <int Index>
int Capture(esyslog_type level, const char* tag, int line, const char* text, int prefix) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines[Index].push_back({level, tag, line, text, prefix});
    return 0;
}

// The record may contain zero bytes, so the copy goes by length and not by a terminator.
int CaptureRecord(int, const unsigned char* record, int length) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_records.emplace_back(record, record + length);
    return 0;
}

// Fills a separate vector, so a test can tell whether a record reached one record hook or both.
int CaptureSecondRecord(int, const unsigned char* record, int length) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_second_records.emplace_back(record, record + length);
    return 0;
}

int OtherHook(esyslog_type, const char*, int, const char*, int) {
    return 0;
}

class LogTest : public ::testing::Test {
  protected:
    // Installing into an occupied slot returns 17, so this runs once for the suite; in SetUp it
    // would fail from the second test on. Kind 2 gets no text hook here, and
    // KindsRouteToTheirHooksAndLevels counts on that.
    static void SetUpTestSuite() {
        ASSERT_EQ(syslog_hook(&Capture<0>), 0);
        ASSERT_EQ(syslog_hook_ex(0, &Capture<1>), 0);
        ASSERT_EQ(syslog_hook_ex(1, &Capture<2>), 0);
        ASSERT_EQ(syslog_hook_ex(3, &Capture<3>), 0);
        ASSERT_EQ(syslog_hook_ex_s(2, &CaptureRecord), 0);
        ASSERT_EQ(syslog_hook_ex_sa(&CaptureSecondRecord), 0);
    }

    void SetUp() override {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto& lines : g_lines)
            lines.clear();
        g_records.clear();
        g_second_records.clear();
        // Level 4 lets even debug, the highest valid level, through. Some tests lower the levels,
        // so without this reset later results would depend on the order of the tests.
        syslog_setlevel(4);
        syslog_setlevel_ex(0, 4);
        syslog_setlevel_ex(1, 4);
    }

    // Returns a copy taken under the lock, so the caller can index and compare it without holding
    // the mutex.
    static std::vector<Line> Lines(int index) {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_lines[index];
    }
};

TEST_F(LogTest, LineHasTheFullShape) {
    // A new thread starts unnamed, and the name set here ends with it, so the test's own thread
    // keeps no name. The join makes sure both lines are captured before they are read.
    std::thread([] {
        syslog(kivolog_notice, "mod", 42, "hello %d %s", 7, "x");
        kivothread_setname("worker-1");
        syslog(kivolog_error, "task", 9, "named");
    }).join();
    const auto lines = Lines(0);
    ASSERT_EQ(lines.size(), 2u);
    const std::regex shape(
        R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]\[\d+\]\[notice\]\[unnamed thread:\d+\]\[mod:42\]: hello 7 x$)");
    EXPECT_TRUE(std::regex_match(lines[0].text, shape)) << lines[0].text;
    // The prefix is the offset at which the message starts, after the bracketed fields and the
    // colon and space.
    EXPECT_EQ(lines[0].text.substr(lines[0].prefix), "hello 7 x");
    EXPECT_EQ(lines[0].level, kivolog_notice);
    EXPECT_EQ(lines[0].tag, "mod");
    EXPECT_EQ(lines[0].line, 42);
    EXPECT_NE(lines[1].text.find("[error ][worker-1:"), std::string::npos) << lines[1].text;
    EXPECT_NE(lines[1].text.find("][task:9]: named"), std::string::npos) << lines[1].text;
}

TEST_F(LogTest, LevelTagsAreEightCharacters) {
    // Names are padded to six characters, eight with the brackets. The array index is the level
    // number, so the loop also pins the order of the levels from import 0 to debug 4.
    const char* const tags[] = {"[import]", "[error ]", "[warn  ]", "[notice]", "[debug ]"};
    for (int level = 0; level <= 4; ++level)
        syslog(static_cast<esyslog_type>(level), "t", 1, "m");
    const auto lines = Lines(0);
    ASSERT_EQ(lines.size(), 5u);
    for (int level = 0; level <= 4; ++level)
        EXPECT_NE(lines[level].text.find(tags[level]), std::string::npos) << lines[level].text;
}

TEST_F(LogTest, LongMessageIsCutWithMarker) {
    const std::string message(20000, 'a');
    syslog(kivolog_error, "t", 1, "%s", message.c_str());
    const auto lines = Lines(0);
    ASSERT_EQ(lines.size(), 1u);
    // 10240 bytes of line are kept and three dots added, which makes 10243. The 'a' before the
    // dots shows that the cut fell inside the message.
    EXPECT_EQ(lines[0].text.size(), 10243u);
    EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - 4), "a...");
}

TEST_F(LogTest, CutNeverSplitsATwoByteCharacter) {
    // Try both alignments of the two-byte characters against the cut.
    for (const char* pad : {"", "x"}) {
        // The pad moves the characters by one byte: the messages are 20000 and 20001 bytes long,
        // so a cut at a fixed offset would fall inside a character in one of the two.
        std::string message = pad;
        while (message.size() < 20000)
            message += "\xC3\xA9";
        syslog(kivolog_error, "t", 1, "%s", message.c_str());
    }
    for (const Line& line : Lines(0)) {
        ASSERT_LE(line.text.size(), 10243u);
        ASSERT_EQ(line.text.substr(line.text.size() - 3), "...");
        const std::string kept = line.text.substr(0, line.text.size() - 3);
        // The kept text ends on a whole character.
        const unsigned char last = static_cast<unsigned char>(kept.back());
        const unsigned char before = static_cast<unsigned char>(kept[kept.size() - 2]);
        // The two-byte character is 0xC3 0xA9. A kept text ending in 0xC3 would be a split one, so
        // the last byte must be plain ASCII or a continuation byte (0x80 to 0xBF) that follows
        // 0xC3.
        EXPECT_TRUE(last < 0x80 || (last >= 0x80 && last < 0xC0 && before == 0xC3))
            << static_cast<int>(before) << " " << static_cast<int>(last);
    }
}

TEST_F(LogTest, OversizedTagIsBounded) {
    // The tag alone is longer than the 10240 bytes that are kept, so the limit has to hold while
    // the prefix is being built, not just for the message.
    const std::string tag(12000, 'T');
    syslog(kivolog_error, tag.c_str(), 1, "message");
    const auto lines = Lines(0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_LE(lines[0].text.size(), 10243u);
    EXPECT_EQ(lines[0].text.substr(lines[0].text.size() - 3), "...");
}

TEST_F(LogTest, PlainLevelFilters) {
    // The level is an inclusive limit: at 3, notice (3) still passes and debug (4) is dropped.
    syslog_setlevel(3);
    syslog(kivolog_debug, "t", 1, "dropped");
    EXPECT_TRUE(Lines(0).empty());
    syslog(kivolog_notice, "t", 1, "kept");
    EXPECT_EQ(Lines(0).size(), 1u);
}

TEST_F(LogTest, LevelsOutsideTheRangeAreDropped) {
    syslog(static_cast<esyslog_type>(5), "t", 1, "x");
    // Comparing with the upper limit alone would let this through, as -1 is below 4.
    syslog(static_cast<esyslog_type>(-1), "t", 1, "x");
    syslog(static_cast<esyslog_type>(1000), "t", 1, "x");
    syslog_ex(1, static_cast<esyslog_type>(-7), "t", 1, "x");
    // Kind 2, level 9, value 1 and no code pairs: the record functions refuse a bad level too.
    syslog_ex_s(2, 9, 1, 0);
    EXPECT_TRUE(Lines(0).empty());
    EXPECT_TRUE(Lines(2).empty());
    EXPECT_TRUE(g_records.empty());
}

TEST_F(LogTest, KindsRouteToTheirHooksAndLevels) {
    syslog_ex(0, kivolog_warn, "K0", 1, "zero");
    syslog_ex(1, kivolog_warn, "K1", 1, "one");
    syslog_ex(2, kivolog_warn, "K2", 1, "two");
    syslog_ex(3, kivolog_warn, "K3", 1, "three");
    syslog_ex(7, kivolog_warn, "K7", 1, "seven");
    // Kinds have hooks of their own, so the plain hook sees none of the five lines. Kinds 2 and 7
    // have no text hook and their lines vanish; slots 1, 2 and 3 hold kinds 0, 1 and 3.
    EXPECT_TRUE(Lines(0).empty());
    ASSERT_EQ(Lines(1).size(), 1u);
    ASSERT_EQ(Lines(2).size(), 1u);
    ASSERT_EQ(Lines(3).size(), 1u);
    EXPECT_EQ(Lines(2)[0].tag, "K1");
    // The query answers as the lines went.
    for (int kind : {0, 1, 3})
        EXPECT_TRUE(syslog_ex_enabled(kind, kivolog_warn)) << kind;
    for (int kind : {2, 7})
        EXPECT_FALSE(syslog_ex_enabled(kind, kivolog_warn)) << kind;

    // Kind 2's level is the one shared by kinds 1 and 3.
    syslog_setlevel_ex(2, 1);
    // With the shared level at 1, warn (2) is filtered for kinds 1 and 3 while error (1) passes.
    // Kind 0 keeps its own level of 4.
    EXPECT_FALSE(syslog_ex_enabled(1, kivolog_warn));
    EXPECT_FALSE(syslog_ex_enabled(3, kivolog_warn));
    EXPECT_TRUE(syslog_ex_enabled(1, kivolog_error));
    EXPECT_TRUE(syslog_ex_enabled(0, kivolog_warn));
    syslog_ex(1, kivolog_warn, "K1", 1, "filtered");
    syslog_ex(3, kivolog_warn, "K3", 1, "filtered");
    syslog_ex(0, kivolog_warn, "K0", 1, "kept");
    EXPECT_EQ(Lines(2).size(), 1u);
    EXPECT_EQ(Lines(3).size(), 1u);
    EXPECT_EQ(Lines(1).size(), 2u);
}

TEST_F(LogTest, SecondHookOfAKindIsRefused) {
    // Cleared first, so that EEXIST can only come from the refused call below.
    errno = 0;
    EXPECT_EQ(syslog_hook_ex(1, &OtherHook), 17);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(get_syslog_hook_ex(), &Capture<2>);
    EXPECT_EQ(syslog_hook(&OtherHook), 17);
    EXPECT_EQ(syslog_hook_ex_s(2, &CaptureSecondRecord), 17);
    EXPECT_EQ(get_syslog_hook_ex_s(), &CaptureRecord);
    EXPECT_EQ(syslog_hook_ex_sa(&CaptureRecord), 17);
    EXPECT_EQ(get_syslog_hook_ex_sa(), &CaptureSecondRecord);
    // Unknown kinds install nothing and report success.
    EXPECT_EQ(syslog_hook_ex(2, &OtherHook), 0);
    EXPECT_EQ(syslog_hook_ex_s(1, &CaptureRecord), 0);
    StopLog();
    // StopLog leaves the text hooks in place, so this line must still arrive.
    syslog_ex(1, kivolog_error, "t", 1, "still logging");
    EXPECT_EQ(Lines(2).size(), 1u);
}

TEST_F(LogTest, SyslogvFormatsForAnyHook) {
    // syslogv takes a va_list, which only a variadic function can build, hence the lambda with an
    // ellipsis.
    auto call = [](syslog_line_hook hook, const char* format, ...) {
        va_list args;
        va_start(args, format);
        syslogv(hook, kivolog_debug, "v", 3, format, args);
        va_end(args);
    };
    call(&Capture<3>, "value=%d", 5);
    // A null hook is accepted and the line goes nowhere, so the count below stays at one.
    call(nullptr, "ignored");
    const auto lines = Lines(3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text.substr(lines[0].prefix), "value=5");
}

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

TEST_F(LogTest, BinaryRecordLayout) {
    std::thread([] {
        kivothread_setname("rec");
        // Kind 2, level 3, value 0x0102, then eight codes, each followed by its argument. Code 42
        // comes last and has none.
        syslog_ex_s(2, 3, 0x0102, 8, 1, 0x1FF, 2, -2, 4, 0x0102030405060708LL, 7, 3.14159, 8, "ab",
                    8, static_cast<const char*>(nullptr), 9, 0x1122334455667788LL, 42);
    }).join();
    ASSERT_EQ(g_records.size(), 1u);
    ASSERT_EQ(g_second_records.size(), 1u);  // kind 2 goes to both record hooks
    const std::vector<unsigned char>& r = g_records[0];
    EXPECT_EQ(r, g_second_records[0]);

    // Six time bytes (any time below 2^48 ms), the last one raised by the kind 1.
    std::vector<unsigned char> expected(r.begin(), r.begin() + 6);
    const std::vector<unsigned char> tail = {0x02, 0x01,              // value
                                             'r',  'e',  'c',  0x7F,  // thread name, separator
                                             0xFF,                    // code 1: low byte
                                             0xFE, 0xFF, 0xFF, 0xFF,  // code 2: -2
                                             0x08, 0x07, 0x06, 0x05,
                                             0x04, 0x03, 0x02, 0x01,  // code 4
                                             '3',  '.',  '1',  '4',   // code 7
                                             'a',  'b',  0x00,        // code 8
                                             0xFF,                    // code 8, null string
                                             0x88, 0x77, 0x66, 0x55,  // code 9: low 32 bits
                                             0xFF, 0xFE, 0xFF};  // code 42 writes nothing; trailer
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(r, expected);
}

TEST_F(LogTest, BinaryRecordUnnamedThreadAndKinds) {
    std::thread([] { syslog_ex_s(0, 1, 7, 0); }).join();
    ASSERT_EQ(g_records.size(), 1u);
    EXPECT_TRUE(g_second_records.empty());  // only kind 2 reaches the second hook
    const std::vector<unsigned char>& r = g_records[0];
    // Six time bytes, two for the value, four for the thread number that stands in for a name, the
    // separator and the three-byte trailer: 16 in all.
    ASSERT_EQ(r.size(), 6u + 2 + 4 + 1 + 3);
    for (int i = 8; i < 12; ++i)
        EXPECT_TRUE(r[i] == ' ' || (r[i] >= '0' && r[i] <= '9')) << i;
    EXPECT_EQ(r[12], 0x7F);
}

TEST_F(LogTest, OversizedRecordIsTruncatedNotOverrun) {
    const std::string big(20000, 'z');
    syslog_ex_s(2, 1, 0, 2, 8, big.c_str(), 8, "after");
    ASSERT_EQ(g_records.size(), 1u);
    const std::vector<unsigned char>& r = g_records[0];
    // The limit of 10240 includes the trailer, so the string is cut to leave room for it. The 'z'
    // just before the trailer shows that nothing of the second string was written.
    EXPECT_EQ(r.size(), 10240u);
    EXPECT_EQ(std::vector<unsigned char>(r.end() - 3, r.end()), Bytes("\xFF\xFE\xFF"));
    EXPECT_EQ(r[r.size() - 4], 'z');
}

}  // namespace
