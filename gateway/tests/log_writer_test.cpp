// The gateway log writer: file choice, rolling, level limit, scrambling and
// the static line writer's standard-output path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/io/kivo_file.h"
#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "gateway/core/gateway_builtins.h"
#include "gateway/log/kivo_logger.h"
#include "testing/fake_service.h"

namespace {

using KIVO::KivoLogger;

void WriteFile(const std::string& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LogWriterTest : public ::testing::Test {
  protected:
    LogWriterTest() : task_(new CKIVOTaskIO("gw_log_test", 1, 1)) { task_->Start(); }
    ~LogWriterTest() override {
        writer_.reset();
        task_->Release();
    }
    // Waits until the writer's posted file work has run.
    void Drain() {
        runner_.sync_job([] {}, task_);
    }
    KivoLogger& Writer() {
        if (!writer_)
            writer_ = std::make_unique<KivoLogger>(task_);
        return *writer_;
    }

    CKIVOTaskIO* task_;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::unique_ptr<KivoLogger> writer_;
    std::string folder_ = kivo::testing::MakeTempDirectory("gw_log");
};

TEST_F(LogWriterTest, InitStoresOneTrailingSlashAndChoosesTheFirstFile) {
    Writer().Init(folder_ + "/", "gw.log", 100, 3);
    EXPECT_EQ(Writer().folder(), folder_ + "/");
    EXPECT_EQ(Writer().FilePath(1), folder_ + "/gw1.log");
    Drain();
    EXPECT_EQ(Writer().file_index(), 1);
    EXPECT_TRUE(kivo::io::CFile::IsExisted((folder_ + "/gw1.log").c_str()));
}

TEST_F(LogWriterTest, BackslashesBecomeSlashesAndMissingFoldersAreCreated) {
    const std::string nested = folder_ + "\\sub";
    Writer().Init(nested, "a.txt", 100, 3);
    EXPECT_EQ(Writer().folder(), folder_ + "/sub/");
}

TEST_F(LogWriterTest, ChoosesTheFirstFileBelowTheMaximum) {
    WriteFile(folder_ + "/gw1.log", 100);
    WriteFile(folder_ + "/gw2.log", 150);
    Writer().Init(folder_, "gw.log", 100, 3);
    EXPECT_EQ(Writer().file_index(), 3);
    EXPECT_EQ(Writer().current_size(), 0u);
}

TEST_F(LogWriterTest, KeepsIndexOneWhenEveryFileIsFull) {
    for (int i = 1; i <= 3; ++i)
        WriteFile(folder_ + "/gw" + std::to_string(i) + ".log", 100);
    Writer().Init(folder_, "gw.log", 100, 3);
    EXPECT_EQ(Writer().file_index(), 1);
    EXPECT_EQ(Writer().current_size(), 100u);
}

TEST_F(LogWriterTest, RollsFromTheLastFileToTheFirstDeletingItFirst) {
    WriteFile(folder_ + "/gw1.log", 100);
    WriteFile(folder_ + "/gw2.log", 100);
    WriteFile(folder_ + "/gw3.log", 99);
    Writer().Init(folder_, "gw.log", 100, 3);
    ASSERT_EQ(Writer().file_index(), 3);
    Writer().Write("first", 2);   // 99 + 6: now beyond the maximum
    Writer().Write("second", 2);  // rolls to file 1, emptied
    Drain();
    EXPECT_EQ(Writer().file_index(), 1);
    const std::string rolled = ReadFile(folder_ + "/gw1.log");
    const std::string version =
        KivoLogger::sym_encrypt(std::string("*** SDK Version: ") + KIVO::GATEWAY::kSdkVersion);
    EXPECT_EQ(rolled, version + "\n" + KivoLogger::sym_encrypt(std::string("second")) + "\n");
    EXPECT_EQ(ReadFile(folder_ + "/gw3.log"),
              std::string(99, 'x') + KivoLogger::sym_encrypt(std::string("first")) + "\n");
}

TEST_F(LogWriterTest, LinesAboveTheLevelLimitAreDropped) {
    Writer().Init(folder_, "gw.log", 1000, 3);
    Writer().Write("five", 5);
    Drain();
    EXPECT_EQ(ReadFile(folder_ + "/gw1.log"), "");
    Writer().set_level_limit(5);
    Writer().Write("five", 5);
    Drain();
    writer_.reset();  // closes and flushes
    EXPECT_EQ(ReadFile(folder_ + "/gw1.log"), KivoLogger::sym_encrypt(std::string("five")) + "\n");
}

TEST_F(LogWriterTest, NothingIsWrittenBeforeInit) {
    Writer().Write("early", 2);
    Drain();
    EXPECT_EQ(Writer().current_size(), 0u);
}

TEST(LogScramble, NeverProducesNulOrNewlineAndIsItsOwnInverse) {
    std::string all;
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    for (const std::string& text : {all, all + all + all}) {
        const std::string scrambled = KivoLogger::sym_encrypt(text);
        ASSERT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\n') {
                EXPECT_NE(scrambled[i], '\n') << i;
            }
        }
        EXPECT_EQ(KivoLogger::sym_encrypt(scrambled), text);
        EXPECT_NE(scrambled, text);
    }
    EXPECT_EQ(KivoLogger::sym_encrypt(std::string("\n\n\n")), "\n\n\n");
    char in_place[] = "abc\ndef";
    KivoLogger::sym_encrypt_in_place(in_place);
    EXPECT_EQ(std::string(in_place), KivoLogger::sym_encrypt(std::string("abc\ndef")));
}

TEST(LogStaticWrite, OtherLevelsGoToStandardOutput) {
    testing::internal::CaptureStdout();
    KivoLogger::Write(1, "Init", 26, "abc");
    KivoLogger::WriteTagged(0, "GatewayImpl", "Fn", 7, "[%s], n: %d", "Fn", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Init(26): abc\nFn(7): [GatewayImpl][Fn], n: 3\n");
    EXPECT_STREQ(KivoLogger::GetAppLogGUID(), "[sorvel_{3B3E3E06-6C4A-4E51-BE9F-B22547B31D1B}]");
}

}  // namespace
