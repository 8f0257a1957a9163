/*
 * Exercises the file loggers and sinks on real files: rotation and numbering, head-info lines,
 * scrambling, raw records, failures on opening and renaming, and asynchronous writing. The fixture
 * gives each test an empty folder and removes it afterwards. Tests log through a logger or
 * straight into a sink, flush, and then compare whole file contents, so patterns are kept short
 * and record sizes can be counted by hand. The asynchronous test gives up its logger before the
 * end and has to poll the file instead of flushing.
 */
#include "base/logfile/logger.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/null_sink.h>

namespace fs = std::filesystem;

namespace {

// The process id and test name make the folder unique, so test processes running side by side do
// not share files. SetUp clears the folder as well, because an aborted run never reaches TearDown.
class LogFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("kivo_logfile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // Binary mode keeps the bytes as they are on disk, which the size and scrambling checks need.
    // A file that cannot be opened gives an empty string, just like an empty file.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    fs::path dir_;
};

// Scrambling is its own inverse, so the same call decodes. The text is taken by value and the
// caller's copy stays as it was.
std::string Unscrambled(std::string text, const std::string& key) {
    klogger::scramble(text.data(), text.size(), key);
    return text;
}

TEST_F(LogFileTest, RotatedFilesAreNumberedFromOneWithoutSeparator) {
    using Sink = klogger::sinks::rotating_file_sink_mt;
    // The index counts from zero and the file number from one, so index 0 is the current file
    // app1.log. The number goes before the extension; a dot in a folder name or at the start of
    // the file name does not begin an extension.
    EXPECT_EQ(Sink::calc_filename("/x/app.log", 0), "/x/app1.log");
    EXPECT_EQ(Sink::calc_filename("/x/app.log", 2), "/x/app3.log");
    EXPECT_EQ(Sink::calc_filename("/x/app", 1), "/x/app2");
    EXPECT_EQ(Sink::calc_filename("/x.d/.app", 0), "/x.d/.app1");
}

// 60-byte records against a 100-byte limit: the second record rotates, and
// the new current file starts with a head-info line although none was set.
TEST_F(LogFileTest, RotationPutsHeadInfoLineOnTopOfEachNewFile) {
    auto log = klogger::make_rotating_logger("lib", Path("app.log"), 100, 3);
    log->set_pattern("%n|%l|%v");
    const std::string first(59 - 9, 'a');  // "lib|info|" is 9 bytes, +1 line feed
    const std::string second(59 - 9, 'b');
    log->info(first);
    // Records may still sit in a buffer, so each read of a file follows a flush.
    log->flush();
    EXPECT_EQ(Read(Path("app1.log")), "lib|info|" + first + "\n");
    log->info(second);
    log->flush();
    // The new file holds 15 bytes of head info and a 60-byte record, 75 in all, and stays below
    // the limit of 100. The head line carries the name headinfo in place of the logger's.
    EXPECT_EQ(Read(Path("app1.log")), "headinfo|info|\nlib|info|" + second + "\n");
    EXPECT_EQ(Read(Path("app2.log")), "lib|info|" + first + "\n");
    EXPECT_FALSE(fs::exists(Path("app3.log")));
}

TEST_F(LogFileTest, HeadInfoIsWrittenAtOnceAndRepeatedAfterEveryRotation) {
    auto log = klogger::make_rotating_logger("lib", Path("app.log"), 120, 3);
    log->set_pattern("%n:%v");
    log->set_headinfo("version 1.2");
    // The head line takes 21 bytes and each record 45. Two records make 111 bytes and a third
    // would pass 120, so six records fill three files: the newest pair is in app1.log and the
    // oldest in app3.log.
    for (int i = 0; i < 6; ++i) {
        log->info(std::string(40, static_cast<char>('a' + i)));
    }
    log->flush();
    for (int index = 1; index <= 3; ++index) {
        const std::string content = Read(Path("app" + std::to_string(index) + ".log"));
        EXPECT_EQ(content.rfind("headinfo:version 1.2\n", 0), 0u) << index << ": " << content;
    }
}

TEST_F(LogFileTest, ManyRotationsKeepExactlyTheConfiguredBackups) {
    auto log = klogger::make_rotating_logger("lib", Path("app.log"), 200, 3);
    for (int i = 0; i < 500; ++i) {
        log->info("line {} with some padding text", i);
    }
    log->flush();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    // Three backups plus the current file make four. Older content is dropped however often the
    // log rotates.
    EXPECT_EQ(names, (std::vector<std::string>{"app1.log", "app2.log", "app3.log", "app4.log"}));
    for (const std::string& name : names) {
        // Rotation comes before the write that would pass the limit, so no file grows beyond 200
        // bytes.
        EXPECT_LE(fs::file_size(dir_ / name), 200u) << name;
    }
}

TEST_F(LogFileTest, RotateAtOpenMovesANonEmptyFileAside) {
    { std::ofstream(Path("app1.log")) << "old\n"; }
    { std::ofstream(Path("empty1.log")); }
    // The last argument asks for rotation at open. The old content must move to app2.log, while an
    // empty file is left alone and makes no backup. The braces above close the streams, so the
    // text is on disk by now.
    auto sink = klogger::make_rotating_file_sink(Path("app.log"), 1000, 2, true);
    auto untouched = klogger::make_rotating_file_sink(Path("empty.log"), 1000, 2, true);
    EXPECT_EQ(Read(Path("app1.log")), "");
    EXPECT_EQ(Read(Path("app2.log")), "old\n");
    EXPECT_FALSE(fs::exists(Path("empty2.log")));
}

TEST_F(LogFileTest, ScramblingTwiceIsTheIdentityAndKeepsLineFeeds) {
    const std::string key = "k\x0bZ";  // 'k' ^ '\n' and 0x0b ^ '\n' occur below
    std::string all_bytes;
    // As 256 leaves a remainder of 1 when divided by the key length of 3, each round starts one
    // key byte further on, so a key that cycles by position meets the byte values in new pairings.
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int b = 0; b < 256; ++b) {
            all_bytes.push_back(static_cast<char>(b));
        }
    }
    std::string scrambled = all_bytes;
    klogger::scramble(scrambled.data(), scrambled.size(), key);
    EXPECT_NE(scrambled, all_bytes);
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        const bool kept = all_bytes[i] == '\0' || all_bytes[i] == '\n';
        if (kept) {
            EXPECT_EQ(scrambled[i], all_bytes[i]) << i;
        }
        // Zero and line feed must appear in the output exactly where they stood in the input. A
        // bare XOR breaks this: 'a' (0x61) with 'k' (0x6B) gives 0x0A, a line feed that would
        // split a record.
        EXPECT_NE(scrambled[i] == '\0' || scrambled[i] == '\n', !kept) << i;
    }
    EXPECT_EQ(Unscrambled(scrambled, key), all_bytes);

    std::string untouched = all_bytes;
    klogger::scramble(untouched.data(), untouched.size(), "");
    EXPECT_EQ(untouched, all_bytes);
}

TEST_F(LogFileTest, ScrambledFileReadsBackLineByLine) {
    const std::string key = "abc";
    auto log = klogger::make_rotating_logger("lib", Path("app.log"), 1 << 20, 3);
    log->set_pattern("%v");
    // The key has to be set before the head info, which is written at once and would otherwise
    // reach the file unscrambled.
    log->set_scramble_key(key);
    log->set_headinfo("head");
    log->info("first line");
    log->log_raw(klogger::level::info, "raw line");
    log->flush();
    const std::string content = Read(Path("app1.log"));
    // Line feeds survive scrambling, so the three records can be counted and split without the
    // key.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 3);
    EXPECT_EQ(content.find("first"), std::string::npos);
    // Each record is scrambled from its own first byte.
    std::istringstream lines(content);
    std::vector<std::string> plain;
    for (std::string line; std::getline(lines, line);) {
        plain.push_back(Unscrambled(line, key));
    }
    EXPECT_EQ(plain, (std::vector<std::string>{"head", "first line", "raw line"}));
}

TEST_F(LogFileTest, RawRecordIsItsPayloadAndOneLineFeed) {
    auto log = klogger::make_rotating_logger("lib", Path("app.log"), 1 << 20, 3);
    log->set_pattern("[%n] [%l] %v");
    // A raw record skips the pattern but not the level check: warn is written, while debug falls
    // below the logger's level and leaves nothing.
    log->log_raw(klogger::level::warn, "2026-01-01 12:00:00 [E] module:12 text");
    log->log_raw(klogger::level::debug, "below the level");
    log->info("patterned");
    log->flush();
    EXPECT_EQ(Read(Path("app1.log")),
              "2026-01-01 12:00:00 [E] module:12 text\n[lib] [info] patterned\n");
}

TEST_F(LogFileTest, UnwritableFolderMakesTheFactoryThrow) {
    { std::ofstream(Path("blocker")) << "a file, not a folder"; }
    // The path runs through a regular file, so the folder for the log cannot be created, whatever
    // the user's rights.
    const std::string inside = Path("blocker") + "/logs/app.log";
    try {
        klogger::make_rotating_logger("lib", inside, 1000, 3);
        FAIL() << "no exception";
    } catch (const klogger::klogger_ex& error) {
        EXPECT_NE(std::string(error.what()).find("Failed opening file"), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(klogger::make_rotating_file_sink_st(inside, 1000, 3), klogger::klogger_ex);
    // The asynchronous factory throws to its caller as well, so the file is opened during the call
    // and not later on the worker.
    EXPECT_THROW(klogger::make_async_rotating_logger("lib", inside, 1000, 3), klogger::klogger_ex);
}

TEST_F(LogFileTest, MissingFoldersAreCreated) {
    auto log = klogger::make_rotating_logger_st("lib", Path("a/b/app.log"), 1000, 3);
    log->set_pattern("%v");
    log->info("x");
    log->flush();
    EXPECT_EQ(Read(Path("a/b/app1.log")), "x\n");
}

// A rotation whose rename cannot succeed (the target is a non-empty
// folder) fails with the rename message and leaves a fresh current file.
TEST_F(LogFileTest, FailedRenameThrowsAndTruncatesTheCurrentFile) {
    fs::create_directories(Path("app2.log/keep"));
    // One record with its line feed is 41 bytes, so the second would make 82 and pass the limit of
    // 50. That forces a rename of app1.log onto the non-empty folder app2.log.
    auto sink = klogger::make_rotating_file_sink(Path("app.log"), 50, 1);
    sink->set_pattern("%v");
    const std::string record(40, 'r');
    // The message refers to the record's text without copying it, so the record must outlive it.
    // Logging straight into the sink lets the exception reach the test with no logger in between.
    spdlog::details::log_msg msg("lib", klogger::level::info, record);
    sink->log(msg);
    try {
        sink->log(msg);
        FAIL() << "no exception";
    } catch (const klogger::klogger_ex& error) {
        EXPECT_NE(std::string(error.what()).find("rotating_file_sink: failed renaming "),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Read(Path("app1.log")), "");
    // The sink stays usable after the failure. The record whose rotation failed is lost and this
    // one starts the truncated file, so exactly one record is found.
    sink->log(msg);
    sink->flush();
    EXPECT_EQ(Read(Path("app1.log")), record + "\n");
}

TEST_F(LogFileTest, PlainFileSinkWritesHeadInfoOnceAndNeverRotates) {
    auto sink = std::make_shared<klogger::sinks::file_sink_mt>(Path("plain.log"));
    klogger::logger log("plain", sink);
    log.set_pattern("%n:%v");
    log.set_headinfo("v9");
    for (int i = 0; i < 50; ++i) {
        log.info("record {}", i);
    }
    log.log_raw(klogger::level::err, "raw");
    log.flush();
    const std::string content = Read(Path("plain.log"));
    EXPECT_EQ(content.rfind("headinfo:v9\nplain:record 0\n", 0), 0u);
    // The search starts at 1 to pass the head line at offset 0; a second one would mean it was
    // repeated.
    EXPECT_EQ(content.find("headinfo", 1), std::string::npos);
    EXPECT_EQ(content.substr(content.size() - 4), "raw\n");
}

TEST_F(LogFileTest, ForwardingReachesOnlyFileSinksInOrder) {
    auto first = klogger::make_rotating_file_sink(Path("one.log"), 1000, 1);
    auto second = std::make_shared<klogger::sinks::file_sink_st>(Path("two.log"));
    // This sink cannot take head info. It stands between the two file sinks to show that
    // forwarding passes over it and goes on to the next.
    auto ostream_sink = std::make_shared<klogger::sinks::null_sink_mt>();
    klogger::logger log("multi", {first, ostream_sink, second});
    log.set_pattern("%v");
    log.set_headinfo("H");
    log.flush();
    EXPECT_EQ(Read(Path("one1.log")), "H\n");
    EXPECT_EQ(Read(Path("two.log")), "H\n");
}

TEST_F(LogFileTest, AsyncLoggerWritesEverythingFromManyThreads) {
    auto log = klogger::make_async_rotating_logger("event", Path("event.log"), 1 << 24, 3);
    log->set_pattern("%v");
    klogger::set_headinfo(*log, "head");
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The index is captured by value because the loop changes it while the threads run. The
        // logger is captured by reference, which holds as the threads are joined before it is
        // reset.
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 2000; ++i) {
                log->info("t{} n{}", t, i);
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    // Queued only after the writers have been joined, so it comes behind their records and its
    // arrival means that the file is complete.
    klogger::log_raw(*log, klogger::level::info, "last");
    // Dropping the only reference while records are queued: the worker ends
    // up holding the last one and must not join itself.
    log.reset();
    const std::string path = Path("event1.log");
    std::string content;
    // With the logger given up there is nothing left to flush or join, so the file is polled, for
    // 500 rounds of 10 ms or about five seconds at most.
    for (int wait = 0; wait < 500; ++wait) {
        content = Read(path);
        // The size check comes first, since size() - 5 would wrap around on a shorter file.
        if (content.size() >= 5 && content.compare(content.size() - 5, 5, "last\n") == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One head line, four times 2000 records and the last one make 8002. The limit of 16 MiB is
    // far above that, so no rotation splits the file.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 1 + 4 * 2000 + 1);
    EXPECT_EQ(content.rfind("head\n", 0), 0u);
}

}  // namespace
