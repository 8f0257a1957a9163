/*
 * Checks the logging layer from the choice of category down to the channel a finished line lands
 * in. Two routes are covered: streamed statements, which a category's minimum type can silence and
 * which build their text item by item, and printf-style lines, which carry a tag and function
 * prefix and are routed by the mark they start with. Most checks hold a LogCapture while they log
 * and then read back the lines it took per channel. The installed channels are shared by the whole
 * process, so a test that replaces them puts the defaults back before it ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QDebug>
#include <QSize>

#include "common/log/kivo_logging_category.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "support/log_capture.h"

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// A type is enabled when its number is at least the category's minimum. Qt numbers debug 0,
// warning 1, critical 2, fatal 3 and info 4.
TEST(LoggingCategoryTest, EnablementFollowsTheMinimumType) {
    const Log::KivoLoggingCategory all(QStringLiteral("all"));
    EXPECT_TRUE(all.isDebugEnabled());
    EXPECT_TRUE(all.isWarningEnabled());
    EXPECT_TRUE(all.isCriticalEnabled());
    EXPECT_TRUE(all.isFatalEnabled());
    EXPECT_TRUE(all.isInfoEnabled());

    // Info is numbered above fatal, so it survives a minimum of 4.
    const Log::KivoLoggingCategory onlyInfo(QStringLiteral("x"), 4);
    EXPECT_FALSE(onlyInfo.isDebugEnabled());
    EXPECT_FALSE(onlyInfo.isWarningEnabled());
    EXPECT_FALSE(onlyInfo.isCriticalEnabled());
    EXPECT_FALSE(onlyInfo.isFatalEnabled());
    EXPECT_TRUE(onlyInfo.isInfoEnabled());

    // A minimum of 5 lies above info's 4, the highest number, so it turns off even info.
    EXPECT_FALSE(Log::KivoLoggingCategory(QStringLiteral("x"), 5).isInfoEnabled());

    // Assignment has to carry both the name and the minimum, replacing what the default
    // constructor set.
    Log::KivoLoggingCategory copy;
    copy = onlyInfo;
    EXPECT_EQ(copy.categoryName(), QStringLiteral("x"));
    EXPECT_EQ(copy.minimumType(), 4);
}

TEST(LoggingCategoryTest, LibraryCategoryIsOneInstanceNamedHalla) {
    const Log::KivoLoggingCategory* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        // The reference captured is to the array element itself, not to the loop variable, so it
        // stays good after the iteration ends. Each thread writes its own element, which needs no
        // lock, and the joins come before the elements are read.
        threads.emplace_back([&slot] { slot = &Log::Halla(); });
    }
    for (auto& thread : threads)
        thread.join();
    for (auto* category : seen)
        EXPECT_EQ(category, &Log::Halla());
    EXPECT_EQ(Log::Halla().categoryName(), QStringLiteral("Halla"));
    EXPECT_EQ(Log::Halla().minimumType(), 0);
}

TEST(LogStreamTest, EachTypeReachesItsChannel) {
    LogCapture capture;
    HALLA_DEBUG << "debug line";
    HALLA_INFO << "info line";
    HALLA_WARNING << "warn line";
    HALLA_CRITICAL << "critical line";
    HALLA_FATAL << "fatal line";  // written only: the process goes on

    // Debug shares the notice channel with info, and fatal shares the error channel with critical.
    // Within a channel the lines keep the order of the statements.
    EXPECT_EQ(capture.lines(LogChannel::kNotice),
              (std::vector<std::string>{"Halla: debug line", "Halla: info line"}));
    EXPECT_EQ(capture.lines(LogChannel::kWarn), (std::vector<std::string>{"Halla: warn line"}));
    EXPECT_EQ(capture.lines(LogChannel::kError),
              (std::vector<std::string>{"Halla: critical line", "Halla: fatal line"}));
}

TEST(LogStreamTest, ItemsFollowQtDebugStreamRules) {
    // One space between items; QString items are quoted, C strings are not.
    LogCapture capture;
    HALLA_INFO << "errorCode:" << 7 << ", response:" << QStringLiteral("ok") << true;
    ASSERT_EQ(capture.lines(LogChannel::kNotice).size(), 1u);
    // The space before the comma is the separator added after 7, not part of the text. No
    // separator is left after the last item.
    EXPECT_EQ(capture.lines(LogChannel::kNotice)[0], "Halla: errorCode: 7 , response: \"ok\" true");
}

// Every kind of item, alone and after others, reads as a QDebug on a text
// would write it.
TEST(LogStreamTest, ItemsReadAsQDebugWritesThem) {
    // The same items written twice, once to the log stream and once to a plain QDebug, whose
    // output is the expected text.
    struct Case {
        const char* what;
        std::function<void(Log::LogStream&)> stream;
        std::function<void(QDebug&)> reference;
    };
    // Mixes what quoting has to escape or keep: a quote, a backslash, a newline, a two-byte
    // letter, a character that takes a surrogate pair in UTF-16, and a control character.
    const QString tricky = QStringLiteral("a\"b\\c\nd\u00e9\U0001F600\x01");
    // Both lambdas of a case must stream identical items, or the comparison means nothing. The
    // cast on nullptr picks the const char* overload; a bare nullptr would pick QDebug's overload
    // for std::nullptr_t.
    const Case cases[] = {
        {"ascii and utf-8 C strings", [](Log::LogStream& s) { s << "plain" << "caf\xc3\xa9" << static_cast<const char*>(nullptr) << "end"; },
         [](QDebug& d) { d << "plain" << "caf\xc3\xa9" << static_cast<const char*>(nullptr) << "end"; }},
        {"texts", [&](Log::LogStream& s) { s << QStringLiteral("ok") << QString() << tricky << QStringLiteral("after"); },
         [&](QDebug& d) { d << QStringLiteral("ok") << QString() << tricky << QStringLiteral("after"); }},
        {"numbers and booleans", [](Log::LogStream& s) { s << -7 << 7u << -9000000000LL << 18446744073709551615ULL << 5L << 6UL << true << false; },
         [](QDebug& d) { d << -7 << 7u << -9000000000LL << 18446744073709551615ULL << 5L << 6UL << true << false; }},
        {"other types", [](Log::LogStream& s) { s << 1.5 << QByteArray("b\"y") << QChar('q') << 'c' << QSize(2, 3); },
         [](QDebug& d) { d << 1.5 << QByteArray("b\"y") << QChar('q') << 'c' << QSize(2, 3); }},
        {"a manipulator reaches later numbers", [](Log::LogStream& s) { s << "v" << Qt::hex << 255 << "w"; },
         [](QDebug& d) { d << "v" << Qt::hex << 255 << "w"; }},
        {"no quotes, no spaces", [&](Log::LogStream& s) { s.noquote() << tricky << "x"; s.nospace() << QStringLiteral("y") << 3; s.space().quote() << QStringLiteral("z"); },
         [&](QDebug& d) { d.noquote() << tricky << "x"; d.nospace() << QStringLiteral("y") << 3; d.space().quote() << QStringLiteral("z"); }},
        {"switches after a QDebug item", [](Log::LogStream& s) { s << 1.5; s.nospace().noquote() << QStringLiteral("t") << 4; },
         [](QDebug& d) { d << 1.5; d.nospace().noquote() << QStringLiteral("t") << 4; }},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that exactly one line is expected in it.
        LogCapture capture;
        {
            // The inner block ends the stream before the capture is read, so the line is complete
            // by then.
            Log::LogStream stream(__FILE__, __LINE__, Q_FUNC_INFO);
            c.stream(stream.info(Log::Halla()));
        }
        QString expected;
        {
            QDebug debug(&expected);
            c.reference(debug);
        }
        // QDebug on a string leaves its separator after the last item, while the log line has
        // none. The test is needed because a case that ends in nospace mode leaves no such space.
        if (expected.endsWith(QLatin1Char(' ')))
            expected.chop(1);
        ASSERT_EQ(capture.lines(LogChannel::kNotice).size(), 1u) << c.what;
        EXPECT_EQ(capture.lines(LogChannel::kNotice)[0], "Halla: " + expected.toStdString())
            << c.what;
    }
}

TEST(LogStreamTest, DisabledTypeWritesNothing) {
    LogCapture capture;
    // With a minimum of 2, debug (0) and warning (1) are dropped, and critical (2) is kept because
    // the minimum itself counts as enabled.
    const Log::KivoLoggingCategory quiet(QStringLiteral("quiet"), 2);
    Log::LogStream(__FILE__, __LINE__, Q_FUNC_INFO).warning(quiet) << "dropped";
    Log::LogStream(__FILE__, __LINE__, Q_FUNC_INFO).debug(quiet) << "dropped";
    Log::LogStream(__FILE__, __LINE__, Q_FUNC_INFO).critical(quiet) << "kept";
    EXPECT_EQ(capture.lines(LogChannel::kWarn).size(), 0u);
    // The prefix is the name of the category passed in, not the library's own.
    EXPECT_EQ(capture.lines(LogChannel::kError), (std::vector<std::string>{"quiet: kept"}));
    EXPECT_EQ(capture.lines(LogChannel::kNotice).size(), 0u);
}

TEST(LogStreamTest, ADisabledChoiceIsNeverReenabled) {
    LogCapture capture;
    {
        // Declared before the stream and so destroyed after it: the category outlives the stream
        // it was passed to.
        const Log::KivoLoggingCategory quiet(QStringLiteral("quiet"), 2);
        Log::LogStream stream(__FILE__, __LINE__, Q_FUNC_INFO);
        stream.warning(quiet) << "a";
        // Halla would let this critical item through, but the stream was already silenced by its
        // first choice, so neither "a" nor "b" is written.
        stream.critical(Log::Halla()) << "b";
    }
    EXPECT_TRUE(capture.lines().empty());
}

TEST(LogStreamTest, StatementsFromSeveralThreadsAllArrive) {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) {
                HALLA_WARNING << "thread" << t << "line" << i;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(capture.lines(LogChannel::kWarn).size(), 400u);
    // The total of 400 (4 threads of 100 lines) shows that none is lost; this shows that a
    // statement's items stay together on one line. The order between threads is left open.
    EXPECT_EQ(capture.count(LogChannel::kWarn, "Halla: thread 3 line 99"), 1);
}

// No capture is used here: it would take the line before the installed channels were reached, and
// the unset one would go untested.
TEST(LogStreamTest, AnUnsetChannelDropsItsLines) {
    Log::Channels onlyNotice;
    onlyNotice.notice = [](const char*) {};
    Log::setChannels(onlyNotice);
    HALLA_WARNING << "nowhere";  // must not crash with a null channel
    Log::setChannels(Log::defaultChannels());
    SUCCEED();
}

TEST(LogStreamTest, ACaptureSeesLinesWhateverChannelsAreInstalled) {
    // Static, so that the lambda can count without capturing anything.
    static int installed = 0;
    Log::Channels counting;
    counting.notice = [](const char*) { ++installed; };
    {
        LogCapture capture;
        // Installed while the capture is alive, these channels get nothing until it ends. They are
        // not lost with it either: the next line after the block raises the count to 1.
        Log::setChannels(counting);
        HALLA_LINE("Tag", "captured");
        EXPECT_EQ(capture.count(LogChannel::kNotice, "captured"), 1);
        EXPECT_EQ(installed, 0);
    }
    HALLA_LINE("Tag", "installed");
    EXPECT_EQ(installed, 1);
    Log::setChannels(Log::defaultChannels());
}

// Declared apart from its definition because GCC does not accept the attribute in this place on a
// definition. It has the compiler check the arguments from the fourth on against the format, the
// third.
std::string formatLine(const char* tag, const char* function, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
std::string formatLine(const char* tag, const char* function, const char* format, ...) {
    char buffer[Log::kPreformattedBufferSize];
    va_list args;
    va_start(args, format);
    const size_t length = Log::formatPreformattedLine(buffer, tag, function, format, args);
    va_end(args);
    // The returned length leaves out the terminating null and must match the text actually in the
    // buffer, also after a cut.
    EXPECT_EQ(length, std::string(buffer).size());
    return std::string(buffer);
}

// Decoding replaces malformed bytes with U+FFFD, so a broken text does not survive the round trip.
// A lone C3, half of a two-byte character, comes back as EF BF BD.
bool isValidUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size())).toUtf8() ==
           QByteArray(text.data(), static_cast<int>(text.size()));
}

TEST(PreformattedLineTest, HasTagAndFunctionPrefix) {
    EXPECT_EQ(formatLine("AppEntry", "void f()", "value %d", 3), "[AppEntry][void f()] value 3");
}

TEST(PreformattedLineTest, MessageTextIsNeverAFormat) {
    LogCapture capture;
    // If the finished message were formatted a second time, these would read arguments that were
    // not passed, and %n would write to memory. The leading "] " in the search shows that the text
    // follows the prefix unchanged.
    const char* outside = "%s%n%s%x";
    HALLA_LINE("AppEntry", "%s", outside);
    ASSERT_EQ(capture.lines(LogChannel::kNotice).size(), 1u);
    EXPECT_NE(capture.lines(LogChannel::kNotice)[0].find("] %s%n%s%x"), std::string::npos);
}

TEST(PreformattedLineTest, LongLinesAreCutAtACharacterBoundary) {
    // Cut points inside a 2-, 3- and 4-byte character, and an ASCII-only line.
    const std::vector<std::string> characters = {"\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",
                                                 "a"};
    for (const std::string& character : characters) {
        // Each leading x moves the cut by one byte within the repeated character, so four shifts
        // reach each offset of even a 4-byte one.
        for (size_t shift = 0; shift < 4; ++shift) {
            std::string message(shift, 'x');
            while (message.size() < 9000 * character.size())
                message += character;
            const std::string line = formatLine("T", "f", "%s", message.c_str());
            // Names the failing pair as one number: 32 is a 3-byte character with a shift of 2.
            SCOPED_TRACE(character.size() * 10 + shift);
            EXPECT_LE(line.size(), Log::kPreformattedLineLimit);
            // A cut may give up only the bytes of one incomplete character: at most 3 below the
            // limit for a 4-byte character, and none for ASCII, where the line fills the limit
            // exactly.
            EXPECT_GT(line.size(), Log::kPreformattedLineLimit - character.size());
            EXPECT_TRUE(isValidUtf8(line));
        }
    }
}

TEST(PreformattedLineTest, NineThousandCharacterLineIsCutAndStillRouted) {
    LogCapture capture;
    const std::string message(9000, 'a');
    HALLA_LINE("AppEntry", "%s", message.c_str());
    HALLA_ERROR_LINE("AppEntry", "%s", message.c_str());
    ASSERT_EQ(capture.lines(LogChannel::kNotice).size(), 1u);
    ASSERT_EQ(capture.lines(LogChannel::kError).size(), 1u);
    EXPECT_EQ(capture.lines(LogChannel::kNotice)[0].size(), Log::kPreformattedLineLimit);
    EXPECT_EQ(capture.lines(LogChannel::kError)[0].size(), Log::kPreformattedLineLimit);
    // rfind from position 0 is a starts-with check. The cut takes the end of the line, so the mark
    // that routes it survives, and the whole prefix counts towards the limit.
    EXPECT_EQ(capture.lines(LogChannel::kError)[0].rfind("[ERROR][AppEntry][", 0), 0u);
}

TEST(PreformattedLineTest, RoutingByErrorAndWarnMark) {
    LogCapture capture;
    Log::writeFormattedLine("[ERROR][AppEntry][f] bad");
    Log::writeFormattedLine("[WARN][AppEntry][f] odd");
    // A mark counts only at the start of the line, so this one goes to notice despite its ending.
    Log::writeFormattedLine("[AppEntry][f] fine [WARN]");
    // A null line is ignored: the lists below hold no entry for it.
    Log::writeFormattedLine(nullptr);
    HALLA_WARN_LINE("Settings", "value %d", 7);
    EXPECT_EQ(capture.lines(LogChannel::kError),
              (std::vector<std::string>{"[ERROR][AppEntry][f] bad"}));
    const std::vector<std::string> warnings = capture.lines(LogChannel::kWarn);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[WARN][AppEntry][f] odd");
    EXPECT_EQ(warnings[1].rfind("[WARN][Settings][", 0), 0u);
    EXPECT_NE(warnings[1].find("] value 7"), std::string::npos);
    EXPECT_EQ(capture.lines(LogChannel::kNotice),
              (std::vector<std::string>{"[AppEntry][f] fine [WARN]"}));
}

}  // namespace
