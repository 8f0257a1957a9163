#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/log/kivo_log.h"
#include "base/logfile/logger.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/log/kivo_halla_logger.h"
#include "datacenter/kernel/log/kivo_log_utils.h"
#include "datacenter/kernel/log/kivo_pending_lines.h"
#include "datacenter/tests/dc_test_support.h"

namespace KIVO {
namespace {

using testing::KeepingSink;

std::string MakeTempDir() {
    char pattern[] = "/tmp/halladc_log_XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

// The current file of a rotating set, unscrambled.
std::string ReadLog(const std::string& folder, const std::string& file_name) {
    const std::string path =
        klogger::sinks::rotating_file_sink_mt::calc_filename(folder + "/" + file_name, 0);
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // Each record is scrambled from its own first byte.
    std::string text = content.str();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        klogger::scramble(&text[start], end - start, KivoHallaLogger::kKivoLogPass);
        start = end + 1;
    }
    return text;
}

bool FileExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The whole life of the process-wide loggers, in order: lines before the
// folder is set, the files, base-runtime lines and the flush rules.
TEST(HallaLogger, SetupWritesFourFilesAndKeepsEarlyLinesInOrder) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    ASSERT_EQ(impl.GetLogger(LoggerType::App), nullptr);
    KivoHallaLogger::writeAppLog(2, "early one");
    KivoHallaLogger::writeAppLog(3, "early two");
    KivoHallaLogger::writeAppLog(4, "early three");
    KivoHallaLogger::writeGatewayLog(2, "gateway early", "gw.cpp", 12);

    const std::string folder = MakeTempDir();
    ASSERT_FALSE(folder.empty());
    ASSERT_EQ(impl.SetLogFolder(folder.c_str(), 0, false), 0);
    for (const char* name :
         {"kivoapplog.txt", "kivohalladclog.txt", "kivogatewaylog.txt", "kivoconnection.txt"}) {
        EXPECT_TRUE(FileExists(
            klogger::sinks::rotating_file_sink_mt::calc_filename(folder + "/" + name, 0)))
            << name;
    }
    EXPECT_EQ(impl.GetLogFolder(), folder);

    KivoHallaLogger::writeAppLog(2, "after setup");
    KivoHallaLogger::writeGatewayLog(3, "gateway after", "gw.cpp", 13);
    syslog(kivolog_error, "conn", __LINE__, "base error line %d", 7);
    syslog_ex(1, kivolog_warn, "conn", __LINE__, "base warning line");
    syslog_ex(1, kivolog_debug, "conn", __LINE__, "base debug line");
    HALLADC_INFO("library line %d", 42);
    for (LoggerType type :
         {LoggerType::App, LoggerType::Gateway, LoggerType::Connection, LoggerType::Library}) {
        impl.GetLogger(type)->flush();
    }

    const std::string app = ReadLog(folder, "kivoapplog.txt");
    const size_t one = app.find("early one");
    const size_t two = app.find("early two");
    const size_t three = app.find("early three");
    const size_t after = app.find("after setup");
    ASSERT_NE(one, std::string::npos) << app;
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
    EXPECT_LT(three, after);
    EXPECT_NE(after, std::string::npos);

    const std::string gateway = ReadLog(folder, "kivogatewaylog.txt");
    EXPECT_LT(gateway.find("[gw.cpp:12] gateway early"), gateway.find("[gw.cpp:13] gateway after"));

    const std::string connection = ReadLog(folder, "kivoconnection.txt");
    const size_t error_line = connection.find("base error line 7");
    ASSERT_NE(error_line, std::string::npos) << connection;
    const std::string error_row = connection.substr(
        connection.rfind('\n', error_line) + 1, error_line - connection.rfind('\n', error_line));
    EXPECT_NE(error_row.find("[error]"), std::string::npos) << error_row;
    const size_t warn_line = connection.find("base warning line");
    ASSERT_NE(warn_line, std::string::npos);
    const std::string warn_row = connection.substr(connection.rfind('\n', warn_line) + 1,
                                                   warn_line - connection.rfind('\n', warn_line));
    EXPECT_NE(warn_row.find("[warning]"), std::string::npos) << warn_row;
    EXPECT_EQ(connection.find("base debug line"), std::string::npos);

    const std::string library = ReadLog(folder, "kivohalladclog.txt");
    EXPECT_NE(library.find("210628_171116-heads_master-0-gba5a49aeb5-bn185"), std::string::npos);
    EXPECT_NE(library.find("library line 42"), std::string::npos);
    EXPECT_NE(library.find("SetLogFolder, folder: " + folder + ", limit size: 5242880"),
              std::string::npos);

    // Once initialised the folder stays.
    impl.SetInited(true);
    const std::string other = MakeTempDir();
    EXPECT_EQ(impl.SetLogFolder(other.c_str(), 0, false), 0);
    EXPECT_EQ(impl.GetLogFolder(), folder);
    EXPECT_FALSE(FileExists(
        klogger::sinks::rotating_file_sink_mt::calc_filename(other + "/kivoapplog.txt", 0)));
    impl.SetInited(false);
}

TEST(HallaLogger, SizeLimitIsClampedAndTheSeparatorAddedOnce) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    struct {
        unsigned size;
        unsigned limit;
    } cases[] = {{0, 5242880},
                 {5242880, 5242880},
                 {5242881, 5242881},
                 {104857600, 104857600},
                 {200000000, 104857600}};
    for (const auto& entry : cases) {
        const std::string folder = MakeTempDir();
        const std::string given = folder + "/";
        ASSERT_EQ(impl.SetLogFolder(given.c_str(), entry.size, false), 0);
        impl.GetLogger(LoggerType::Library)->flush();
        const std::string library = ReadLog(folder, "kivohalladclog.txt");
        EXPECT_NE(library.find("folder: " + given + ", limit size: " + std::to_string(entry.limit)),
                  std::string::npos)
            << entry.size << "\n"
            << library;
    }
}

TEST(HallaLogger, UnwritableFolderFailsAndKeepsTheLoggers) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    auto before = impl.GetLogger(LoggerType::App);
    EXPECT_EQ(impl.SetLogFolder("/proc/halladc_no_such_place", 0, false), -1);
    EXPECT_EQ(impl.GetLogger(LoggerType::App), before);
}

TEST(HallaLogger, AppFlushLevelFollowsErrorsAndEveryFourthLine) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    auto saved = impl.GetLogger(LoggerType::App);
    auto sink = std::make_shared<KeepingSink>();
    auto logger = std::make_shared<spdlog::logger>("app", sink);
    impl.SetLogger(LoggerType::App, logger);
    // Align the shared count on a multiple of four first.
    for (int i = 0; i < 4; ++i)
        KivoHallaLogger::writeAppLog(2, "align");
    int aligned = -1;
    for (int i = 0; i < 4 && aligned < 0; ++i) {
        logger->flush_on(spdlog::level::off);
        KivoHallaLogger::writeAppLog(2, "probe");
        if (logger->flush_level() == spdlog::level::info)
            aligned = i;
    }
    ASSERT_GE(aligned, 0);

    logger->flush_on(spdlog::level::off);
    KivoHallaLogger::writeAppLog(4, "an error");
    EXPECT_EQ(logger->flush_level(), spdlog::level::err);
    logger->flush_on(spdlog::level::off);
    KivoHallaLogger::writeAppLog(3, "second");
    KivoHallaLogger::writeAppLog(2, "third");
    EXPECT_EQ(logger->flush_level(), spdlog::level::off);
    KivoHallaLogger::writeAppLog(3, "fourth");
    EXPECT_EQ(logger->flush_level(), spdlog::level::warn);
    KivoHallaLogger::writeAppLog(2, nullptr);  // ignored
    impl.SetLogger(LoggerType::App, saved);
}

TEST(HallaLogger, LibraryStatementSetsFlushLevelOnItsFirstFifthAndNinthRun) {
    KivoHallaDCImpl& impl = KivoHallaDCImpl::Instance();
    auto saved = impl.GetLogger(LoggerType::Library);
    auto sink = std::make_shared<KeepingSink>();
    auto logger = std::make_shared<spdlog::logger>("halladc", sink);
    impl.SetLogger(LoggerType::Library, logger);
    std::vector<int> set_on;
    for (int run = 1; run <= 9; ++run) {
        logger->flush_on(spdlog::level::off);
        HALLADC_WARN("statement run %d", run);
        if (logger->flush_level() == spdlog::level::warn)
            set_on.push_back(run);
    }
    EXPECT_EQ(set_on, (std::vector<int>{1, 5, 9}));
    EXPECT_TRUE(sink->Contains("statement run 9"));
    ASSERT_FALSE(sink->Lines().empty());
    EXPECT_NE(sink->Lines()[0].text.find("TestBody:"), std::string::npos) << sink->Lines()[0].text;

    impl.SetLogger(LoggerType::Library, nullptr);
    int evaluated = 0;
    HALLADC_INFO("never %d", ++evaluated);
    EXPECT_EQ(evaluated, 0);
    impl.SetLogger(LoggerType::Library, saved);
}

TEST(HallaLogger, BaseLevelsMapToLoggerLevels) {
    EXPECT_EQ(BaseLevelToLoggerLevel(kivolog_import), spdlog::level::info);
    EXPECT_EQ(BaseLevelToLoggerLevel(kivolog_error), spdlog::level::err);
    EXPECT_EQ(BaseLevelToLoggerLevel(kivolog_warn), spdlog::level::warn);
    EXPECT_EQ(BaseLevelToLoggerLevel(kivolog_notice), spdlog::level::info);
    EXPECT_EQ(BaseLevelToLoggerLevel(kivolog_debug), spdlog::level::debug);
}

TEST(PendingLines, CapDropsTheOldestAndReportsTheCount) {
    PendingLines pending(3);
    bool ready = false;
    std::vector<std::string> written;
    size_t dropped_seen = 0;
    auto keep = [&](const char* text) {
        PendingLine line;
        line.text = text;
        return pending.KeepOrFlush(
            line, [&] { return ready; },
            [&](const PendingLine& kept) { written.push_back(kept.text); },
            [&](size_t dropped) { dropped_seen = dropped; });
    };
    for (const char* text : {"a", "b", "c", "d", "e"})
        EXPECT_FALSE(keep(text));
    EXPECT_EQ(pending.size(), 3u);
    ready = true;
    EXPECT_TRUE(keep("f"));
    EXPECT_EQ(dropped_seen, 2u);
    EXPECT_EQ(written, (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_FALSE(pending.MaybeNonEmpty());
}

TEST(LogUtils, VerboseLineIsCutAt10240BytesWithDots) {
    ::testing::internal::CaptureStdout();
    verbose_output("%s", std::string(20000, 'x').c_str());
    std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_FALSE(out.empty());
    ASSERT_EQ(out.back(), '\n');
    out.pop_back();
    EXPECT_EQ(out.size(), kVerboseLineLimit + 3);
    EXPECT_EQ(out.substr(out.size() - 3), "...");
    EXPECT_EQ(out.find("[kivo] "), 21u);

    // A cut never splits a character.
    const std::string stamp_and_tag = LocalTimeStamp() + "[kivo] ";
    std::string wide =
        stamp_and_tag + std::string(kVerboseLineLimit - stamp_and_tag.size() - 1, 'y');
    wide += "\xE6\x97\xA5\xE6\x97\xA5";
    const std::string cut = CutVerboseLine(wide);
    EXPECT_EQ(cut, wide.substr(0, kVerboseLineLimit - 1) + "...");
    EXPECT_EQ(CutVerboseLine("short"), "short");
}

TEST(LogUtils, ReplaceNeverSearchesInsertedText) {
    struct {
        const char* text;
        const char* search;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"aaaa", "aa", "a", "aa"}, {"a", "a", "aa", "aa"},  {"C:\\x\\y", "\\", "/", "C:/x/y"},
        {"ab", "abc", "z", "ab"},  {"abc", "", "z", "abc"},
    };
    for (const auto& entry : cases) {
        std::string text = entry.text;
        EXPECT_EQ(Replace(text, entry.search, entry.replacement), entry.result);
        EXPECT_EQ(text, entry.result);
        kivo::strutf8 utf8(entry.text);
        kivo::strutf8 copy =
            Replace(utf8, kivo::strutf8(entry.search), kivo::strutf8(entry.replacement));
        EXPECT_STREQ(copy.c_str(), entry.result);
        EXPECT_STREQ(utf8.c_str(), entry.result);
    }
}

}  // namespace
}  // namespace KIVO
