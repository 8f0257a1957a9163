// The engine's log writer: lines into kivowhiteboardviewlog.txt, rotated by
// size into ...1.txt to ...3.txt, levels kept for the test header.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/kivo_whiteboard.h"

namespace {

// Gives each test its own empty temporary folder and a reset engine, then resets again and deletes
// the folder with whatever was logged there. The tests point the logger at that folder, write
// lines through the public call, and judge the result from the files on disk or from the fake's
// count of kept lines.
class ApiLoggerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        // mkdtemp replaces the X's in place, so this has to be a writable array and is copied into
        // the member only after the call succeeds.
        char pattern[] = "/tmp/kivo_api_log_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        kivo_strata_fake_reset();
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    // A file that cannot be opened reads as an empty string, so a test that must tell missing from
    // empty asks Exists first.
    std::string Read(const std::string& name) const {
        std::ifstream file(folder_ + "/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    bool Exists(const std::string& name) const {
        struct stat info;
        return stat((folder_ + "/" + name).c_str(), &info) == 0;
    }

    std::string folder_;
};

TEST_F(ApiLoggerTest, LinesRotateBySizeIntoThreeOlderFiles) {
    ASSERT_EQ(kivo_api_logger_set_folder(folder_.c_str(), 3, 1024), 0);
    const std::string filler(90, 'x');
    for (int i = 0; i < 60; ++i) {
        kivo_api_logger_write(3, ("line " + std::to_string(i) + " " + filler).c_str());
    }
    const char* names[] = {"kivowhiteboardviewlog.txt", "kivowhiteboardviewlog1.txt",
                           "kivowhiteboardviewlog2.txt", "kivowhiteboardviewlog3.txt"};
    for (const char* name : names) {
        ASSERT_TRUE(Exists(name)) << name;
        const std::string text = Read(name);
        EXPECT_LE(text.size(), 1024u) << name;
        EXPECT_GT(text.size(), 900u) << name;  // a file is full before the next begins
    }
    EXPECT_FALSE(Exists("kivowhiteboardviewlog4.txt"));
    const std::string newest = Read(names[0]);
    EXPECT_NE(newest.find("line 59 "), std::string::npos);
    EXPECT_EQ(newest.back(), '\n');
    // Ten lines a file: the first file rotated out holds the ten before the newest.
    EXPECT_NE(Read(names[1]).find("line 49 "), std::string::npos);
    EXPECT_EQ(Read(names[3]).find("line 0 "), std::string::npos);
}

TEST_F(ApiLoggerTest, AMissingFolderIsRefusedAndLevelsAreKept) {
    EXPECT_EQ(kivo_api_logger_set_folder((folder_ + "/missing").c_str(), 3, 524288),
              KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivo_api_logger_set_folder("", 3, 524288), KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivo_api_logger_set_folder(nullptr, 3, 524288),
              KIVO_WHITEBOARD_ERROR_INVALID_PARAMETER);
    // No folder has been accepted yet, so these lines can be found only through the fake's count.
    kivo_api_logger_write(1, "critical thing");
    kivo_api_logger_write(2, "a warning thing");
    kivo_api_logger_write(3, nullptr);
    EXPECT_EQ(kivo_strata_fake_api_log_count(1, "thing"), 1);
    EXPECT_EQ(kivo_strata_fake_api_log_count(2, "thing"), 1);
    // Level 0 counts across levels: one critical line plus one warning. The null message adds
    // nothing.
    EXPECT_EQ(kivo_strata_fake_api_log_count(0, "thing"), 2);
    EXPECT_FALSE(Exists("kivowhiteboardviewlog.txt"));

    ASSERT_EQ(kivo_api_logger_set_folder(folder_.c_str(), 3, 524288), 0);
    kivo_api_logger_write(2, "now in the file");
    // The exact match shows that a line is written without any prefix and that lines logged before
    // the folder was set are not written afterwards.
    EXPECT_EQ(Read("kivowhiteboardviewlog.txt"), "now in the file\n");
}

}  // namespace
