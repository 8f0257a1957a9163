// The document library's log writer: file choice and rotation, the scrambled
// record format, levels, folders and concurrent writers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_scramble.h"
#include "docsview/logger/kivo_log_writer_impl.h"
#include "testing/temp_directory.h"

namespace {

using KIVO::LOGGER::KivoLogWriterImpl;
using KIVO::LOGGER::ScrambleLogText;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool Exists(const std::string& path) {
    return std::ifstream(path).good();
}

// The plain records of a log file, line feeds removed.
std::vector<std::string> Records(const std::string& path) {
    std::vector<std::string> out;
    const std::string raw = ReadFile(path);
    size_t start = 0;
    for (size_t end; (end = raw.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(ScrambleLogText(raw.substr(start, end - start)));
    EXPECT_EQ(start, raw.size()) << "a record without its line feed in " << path;
    return out;
}

// A line of `length` bytes (line feed excluded) that names itself.
std::string Line(int n, size_t length = 59) {
    std::string text = "line-" + std::to_string(n) + "-";
    text.resize(length, 'a' + n % 26);
    return text;
}

class LogWriterTest : public ::testing::Test {
  protected:
    // Every test its own module name: the manager keeps writers for good.
    KivoLogWriterImpl& Writer() {
        if (!writer_) {
            writer_ = std::make_unique<KivoLogWriterImpl>(
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        }
        return *writer_;
    }
    std::string Path(int i) const { return dir_.path() + "/kivodocslog" + std::to_string(i) + ".txt"; }

    kivo::testing::TempDirectory dir_{"docs_log"};
    std::unique_ptr<KivoLogWriterImpl> writer_;
};

TEST_F(LogWriterTest, FilesAreUsedOneTwoThreeOneAndEachRotationEmptiesItsTarget) {
    WriteFile(Path(2), "stale second file\n");
    WriteFile(Path(3), "stale third file\n");
    // Each 60-byte line counts 61: two lines fit under 100, the third rotates.
    Writer().Init(dir_.path(), "kivodocslog.txt", 100, 3);
    for (int n = 1; n <= 8; ++n)
        Writer().Write(4, Line(n), false);
    Writer().Uninit();

    const std::string head = "[***  ***]";
    EXPECT_EQ(Records(Path(1)), (std::vector<std::string>{head, Line(7), Line(8)}));
    EXPECT_EQ(Records(Path(2)), (std::vector<std::string>{head, Line(3), Line(4)}));
    EXPECT_EQ(Records(Path(3)), (std::vector<std::string>{head, Line(5), Line(6)}));
}

TEST_F(LogWriterTest, AFileExactlyAtTheMaximumStaysCurrentUntilItGrowsPastIt) {
    for (int i = 1; i <= 3; ++i)
        WriteFile(Path(i), std::string(99, 'x') + "\n");
    Writer().Init(dir_.path(), "kivodocslog.txt", 100, 3);
    Writer().Write(4, Line(1), false);
    Writer().Write(4, Line(2), false);
    Writer().Uninit();

    const std::string first = ReadFile(Path(1));
    EXPECT_EQ(first.substr(0, 100), std::string(99, 'x') + "\n");
    const std::vector<std::string> records = Records(Path(1));
    ASSERT_EQ(records.size(), 3u);  // the old line, the head, line 1
    EXPECT_EQ(records[2], Line(1));
    EXPECT_EQ(Records(Path(2)), (std::vector<std::string>{"[***  ***]", Line(2)}));
    EXPECT_EQ(ReadFile(Path(3)), std::string(99, 'x') + "\n");
}

TEST_F(LogWriterTest, InitTakesTheFirstFileBelowTheMaximumOrMissing) {
    struct Case {
        std::vector<size_t> sizes;  // of files 1..3 before Init; 0: missing
        int chosen;
    };
    const std::vector<Case> cases = {
        {{100, 0, 0}, 2},    // exactly at the maximum is full for the choice
        {{99, 0, 0}, 1},     // below it the file goes on
        {{150, 150, 0}, 3},  // the last number is a choice like the others
        {{150, 20, 150}, 2},
    };
    for (const Case& c : cases) {
        kivo::testing::TempDirectory dir("docs_log_choice");
        auto path = [&](int i) { return dir.path() + "/kivodocslog" + std::to_string(i) + ".txt"; };
        for (int i = 1; i <= 3; ++i) {
            if (c.sizes[i - 1] > 0)
                WriteFile(path(i), std::string(c.sizes[i - 1] - 1, 'x') + "\n");
        }
        KivoLogWriterImpl writer("choice");
        writer.Init(dir.path(), "kivodocslog.txt", 100, 3);
        writer.Write(4, "first", false);
        writer.Uninit();
        for (int i = 1; i <= 3; ++i) {
            const std::vector<std::string> records = Records(path(i));
            EXPECT_EQ(!records.empty() && records.back() == "first", i == c.chosen)
                << "file " << i << " of case " << c.chosen;
        }
    }
}

TEST_F(LogWriterTest, ScramblingIsItsOwnInverseAndNeverMakesOrRemovesALineFeed) {
    const std::string key = "kDv";
    const std::vector<std::string> texts = {
        "",
        "plain ascii text",
        key + key + "k",  // bytes equal to the key scramble to NUL: kept
        std::string("\n\n\0\n", 4),
        std::string("a\nb\0c\x0a\xff\x80", 8),
        "\x6b\x61",  // 'k' ^ '\n' would be 'a' the other way
        std::string(1, 'k' ^ '\n') + std::string(1, 'D' ^ '\n'),
    };
    for (const std::string& text : texts) {
        const std::string once = ScrambleLogText(text);
        ASSERT_EQ(once.size(), text.size());
        EXPECT_EQ(ScrambleLogText(once), text) << text;
        for (size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(once[i] == '\n', text[i] == '\n') << i;
            EXPECT_EQ(once[i] == '\0', text[i] == '\0') << i;
        }
    }
    EXPECT_NE(ScrambleLogText("plain ascii text"), "plain ascii text");
    EXPECT_EQ(ScrambleLogText(std::string("\n\0\n", 3)), std::string("\n\0\n", 3));
}

TEST_F(LogWriterTest, HeadRecordsOpenEveryNewFileAndGoIntoTheCurrentOneAtOnce) {
    Writer().SetHeadInfo("before init");
    Writer().Init(dir_.path(), "kivodocslog.txt", 100, 3);
    Writer().Write(4, Line(1), false);
    Writer().SetHeadInfo("app;*** DOC SDK Version: 1.0.0");
    Writer().Write(4, Line(2), false);
    Writer().Write(4, Line(3), false);
    Writer().Uninit();
    Writer().SetHeadInfo("after uninit");

    EXPECT_EQ(Records(Path(1)),
              (std::vector<std::string>{"[*** before init ***]", Line(1),
                                        "[*** app;*** DOC SDK Version: 1.0.0 ***]", Line(2)}));
    EXPECT_EQ(Records(Path(2)),
              (std::vector<std::string>{"[*** app;*** DOC SDK Version: 1.0.0 ***]", Line(3)}));
    EXPECT_NE(ReadFile(Path(1)).find('\n'), std::string::npos);
    EXPECT_EQ(ReadFile(Path(1)).find("before init"), std::string::npos) << "stored in the clear";
}

TEST_F(LogWriterTest, LevelsAboveTheWritersAreDroppedAndThePrefixNamesLevelAndThread) {
    Writer().Init(dir_.path(), "kivodocslog.txt", 1 << 20, 3);
    EXPECT_EQ(Writer().GetLevel(), 4);
    Writer().SetLevel(2);
    Writer().SetLevel(5);
    EXPECT_EQ(Writer().GetLevel(), 2);
    for (int level = -1; level <= 4; ++level)
        Writer().Write(level, "at " + std::to_string(level), true);
    Writer().Write(3, "plain notice", false);
    Writer().Write(1, "plain error", false);
    Writer().SetLevel(4);
    Writer().Write(4, "debug again", false);
    Writer().Uninit();

    const std::vector<std::string> records = Records(Path(1));
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[6], "debug again");
    const std::regex prefix(
        R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{1,3}\]\[(\w+)\]\[[^\]:]+:-?\d+\](.*))");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"panic", "at -1"}, {"panic", "at 0"}, {"error", "at 1"}, {"warn", "at 2"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(records[i + 1], m, prefix)) << records[i + 1];
        EXPECT_EQ(m[1].str(), expected[i].first);
        EXPECT_EQ(m[2].str(), expected[i].second);
    }
    EXPECT_EQ(records[5], "plain error");
}

TEST_F(LogWriterTest, FoldersAreNormalisedAndASecondInitWhileOpenChangesNothing) {
    const std::string folder = dir_.path() + "\\logs\\day" + "//";
    Writer().Init(folder, "kivodocslog.txt", 100, 3);
    const std::string normal = dir_.path() + "/logs/day/";
    EXPECT_EQ(Writer().GetFolder(), normal);
    EXPECT_EQ(Writer().GetLogFiles(),
              (std::vector<std::string>{normal + "kivodocslog1.txt", normal + "kivodocslog2.txt",
                                        normal + "kivodocslog3.txt"}));
    Writer().Init(dir_.path(), "other.log", 10, 5);
    EXPECT_EQ(Writer().GetFolder(), normal);
    EXPECT_EQ(Writer().GetLogFiles().size(), 3u);
    Writer().Write(4, "kept", false);
    Writer().Uninit();
    EXPECT_EQ(Records(normal + "kivodocslog1.txt").back(), "kept");

    // After Uninit a new Init takes its arguments; the path list is rebuilt,
    // a count below 1 counts as 1 and a name without "." has no extension.
    Writer().Init(dir_.path(), "plainname", 100, 0);
    EXPECT_EQ(Writer().GetLogFiles(), std::vector<std::string>{dir_.path() + "/plainname1"});
    Writer().Write(4, Line(1), false);
    Writer().Write(4, Line(2), false);
    Writer().Write(4, Line(3), false);  // rotates onto the only file again
    Writer().Uninit();
    EXPECT_EQ(Records(dir_.path() + "/plainname1"),
              (std::vector<std::string>{"[***  ***]", Line(3)}));
}

TEST_F(LogWriterTest, NothingIsWrittenBeforeInitOrAfterUninit) {
    Writer().Write(0, "too early", false);
    Writer().Init(dir_.path(), "kivodocslog.txt", 100, 3);
    Writer().Write(0, "in time", false);
    Writer().Uninit();
    Writer().Write(0, "too late", false);
    Writer().Uninit();
    EXPECT_EQ(Records(Path(1)), (std::vector<std::string>{"[***  ***]", "in time"}));
}

TEST_F(LogWriterTest, EightThreadsWritingAtOnceLoseNoLine) {
    Writer().Init(dir_.path(), "kivodocslog.txt", 1 << 20, 3);
    Writer().SetLevel(2);  // flushed every fourth line
    constexpr int kThreads = 8;
    constexpr int kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kLines; ++i)
                Writer().Write(1, "t" + std::to_string(t) + "-" + std::to_string(i), false);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Writer().Uninit();

    std::vector<std::string> records = Records(Path(1));
    ASSERT_EQ(records.size(), 1u + kThreads * kLines);
    std::set<std::string> unique(records.begin() + 1, records.end());
    EXPECT_EQ(unique.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_FALSE(Exists(Path(2)));
}

TEST(LogManagerTest, WritersAreKeptByExactNameAndTheWorkerStartsOnce) {
    auto* manager = KIVO::LOGGER::KivoLogMgrImpl::Instance();
    EXPECT_FALSE(manager->HasWriter("RegistryModule"));
    auto first = KIVO::LOGGER::GetLogWriter("RegistryModule");
    EXPECT_TRUE(manager->HasWriter("RegistryModule"));
    EXPECT_EQ(first, KIVO::LOGGER::GetLogWriter("RegistryModule"));
    EXPECT_NE(first, KIVO::LOGGER::GetLogWriter("registrymodule"));

    manager->Stop();
    EXPECT_FALSE(manager->IsStarted());
    manager->Start();
    manager->Start();
    EXPECT_TRUE(manager->IsStarted());
    EXPECT_TRUE(manager->GetWorkerTask()->IsStarted());
    manager->Stop();
    EXPECT_FALSE(manager->GetWorkerTask()->IsStarted());
}

TEST(LogManagerTest, AWorkerJobAskingForAStartWhileTheWorkerStopsDoesNotHoldUpTheStop) {
    auto* manager = KIVO::LOGGER::KivoLogMgrImpl::Instance();
    manager->Start();
    CKIVOTaskBase* worker = manager->GetWorkerTask();
    std::atomic<bool> asked{false};
    // An upload step asks for the worker (as every step does) after the stop began.
    KIVO::UTILS::CKivoQueueRunner::post_job(
        manager->GetQueueRunner(),
        [&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (worker->IsStarted() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            manager->Start();
            asked = true;
        },
        worker);
    manager->Stop();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(worker->IsStarted());

    // The next request from outside brings the worker back, and its jobs run.
    manager->Start();
    EXPECT_TRUE(worker->IsStarted());
    bool ran = false;
    KIVO::UTILS::CKivoQueueRunner::sync_job(manager->GetQueueRunner(), [&] { ran = true; }, worker);
    EXPECT_TRUE(ran);
    manager->Stop();
}

}  // namespace
