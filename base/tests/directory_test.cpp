/*
 * Tests creating, checking and opening folders through kivo::io::CDirectory on the real file
 * system. The fixture gives each test a fresh folder and clears the shared log capture, so that a
 * test can tell apart failures with the same return value by the message logged. std::filesystem
 * then confirms what was really made on disk.
 */
#include "base/io/kivo_directory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "base/string/kivo_strutf8.h"
#include "base/tests/log_capture.h"

namespace fs = std::filesystem;

namespace {

class DirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The capture is shared by the whole process; without clearing, Logged could match a line
        // from an earlier test.
        kivo_test::LogCapture::Instance().Clear();
        // Process id and test name keep parallel runs apart. Leftovers from an earlier run with
        // the same id are removed first.
        dir_ = fs::temp_directory_path() /
               ("kivo_dir_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static bool Logged(const std::string& text) {
        return kivo_test::LogCapture::Instance().Contains(text);
    }

    fs::path dir_;
};

TEST_F(DirectoryTest, CreateMakesMissingParentsAndRefusesAnExistingPath) {
    // Only a exists beforehand, so Create has to make both b and c.
    fs::create_directory(Path("a"));
    const std::string path = Path("a/b/c");
    EXPECT_TRUE(kivo::io::CDirectory::Create(path.c_str()));
    EXPECT_TRUE(fs::is_directory(Path("a/b")));
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_FALSE(kivo::io::CDirectory::Create(path.c_str()));
    EXPECT_TRUE(Logged("path [" + path + "] is aready existed!"));
}

TEST_F(DirectoryTest, CreateHandlesTrailingAndBackwardSeparators) {
    EXPECT_TRUE(kivo::io::CDirectory::Create((Path("x/y") + "/").c_str()));
    EXPECT_TRUE(fs::is_directory(Path("x/y")));
    // Doubled separators count as one, so this makes x/z beside the y from before.
    EXPECT_TRUE(kivo::io::CDirectory::Create((Path("x") + "//z//").c_str()));
    EXPECT_TRUE(fs::is_directory(Path("x/z")));
    // A relative path with no separator has no parent to make.
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the results are
    // checked.
    fs::current_path(dir_);
    EXPECT_TRUE(kivo::io::CDirectory::Create("plain"));
    EXPECT_TRUE(kivo::io::CDirectory::Create("rel/deeper"));
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_directory(Path("plain")));
    EXPECT_TRUE(fs::is_directory(Path("rel/deeper")));
}

TEST_F(DirectoryTest, CreateUnderTheRootTakesTheRootAsParent) {
    // "/" is never created: its existence ends the walk up.
    EXPECT_FALSE(kivo::io::CDirectory::Create("/"));
    EXPECT_TRUE(Logged("path [/] is aready existed!"));
    EXPECT_FALSE(Logged("failed to create path"));
}

TEST_F(DirectoryTest, CreateFailuresAreReported) {
    EXPECT_FALSE(kivo::io::CDirectory::Create(nullptr));
    EXPECT_TRUE(Logged("illegal agurment!"));
    std::ofstream(Path("file")) << "not a folder";
    // Paths under a file cannot be checked (ENOTDIR), so they count as
    // existing and nothing is made.
    const std::string blocked = Path("file") + "/sub/leaf";
    EXPECT_FALSE(kivo::io::CDirectory::Create(blocked.c_str()));
    EXPECT_TRUE(Logged("path [" + blocked + "] is aready existed!"));
    EXPECT_FALSE(fs::exists(Path("file") + "/sub"));
    // /proc refuses new folders even to root.
    EXPECT_FALSE(kivo::io::CDirectory::Create("/proc/kivo_no_such/leaf"));
    // The message names the parent, not the leaf, because the parent is made first and its failure
    // ends the work.
    EXPECT_TRUE(Logged("failed to create path [/proc/kivo_no_such]!"));
}

TEST_F(DirectoryTest, IsExistedAndOpen) {
    EXPECT_TRUE(kivo::io::CDirectory::IsExisted(dir_.c_str()));
    EXPECT_FALSE(kivo::io::CDirectory::IsExisted(Path("none").c_str()));
    EXPECT_FALSE(kivo::io::CDirectory::IsExisted(nullptr));

    kivo::io::CDirectory folder;
    EXPECT_EQ(folder.GetFolderName(), nullptr);
    EXPECT_FALSE(folder.Open(Path("none").c_str(), "r"));
    EXPECT_TRUE(Logged("failed to open folder [" + Path("none") + "]!"));
    // The failed Open above leaves the object usable. Once this one succeeds, further calls are
    // refused and the folder name is no longer null.
    ASSERT_TRUE(folder.Open(dir_.c_str(), "r"));
    EXPECT_EQ(std::string(kivo::strutf8(folder.GetFolderName()).c_str()), dir_.string());
    EXPECT_FALSE(folder.Open(dir_.c_str(), "r"));
    EXPECT_TRUE(Logged("CFile object is under used!"));
    EXPECT_FALSE(folder.Open(nullptr, "r"));
}

}  // namespace
