#include "base/io/kivo_file.h"
#include "base/io/kivo_io.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/string/kivo_strutf8.h"
#include "base/tests/log_capture.h"

namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_test::LogCapture::Instance().Clear();
        dir_ = fs::temp_directory_path() /
               ("kivo_file_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    static void WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
    static std::string Utf8(const unsigned short* units) {
        return units == nullptr ? std::string("<null>") : std::string(kivo::strutf8(units).c_str());
    }
    static bool Logged(const std::string& text) {
        return kivo_test::LogCapture::Instance().Contains(text);
    }

    fs::path dir_;
};

TEST_F(FileTest, OpenStoresTheNameWithForwardSlashes) {
    kivo::io::CFile file;
    EXPECT_EQ(file.GetFileName(), nullptr);
    const std::string path = dir_.string() + "/C:\\data\\a.txt";
    ASSERT_TRUE(file.Open(path.c_str(), "wb"));
    EXPECT_EQ(Utf8(file.GetFileName()), dir_.string() + "/C:/data/a.txt");
    EXPECT_TRUE(fs::exists(path));  // the file system path itself is unchanged
}

TEST_F(FileTest, SecondOpenWarnsAndKeepsTheFirstStream) {
    WriteFile(Path("first"), "first");
    WriteFile(Path("second"), "second!");
    kivo::io::CFile file;
    ASSERT_TRUE(file.Open(Path("first").c_str(), "rb"));
    EXPECT_FALSE(file.Open(Path("second").c_str(), "rb"));
    EXPECT_TRUE(Logged("CFile object is under used!"));
    kivo::strutf16 wide(Path("second").c_str());
    EXPECT_FALSE(file.Open(wide.data(), "rb"));
    EXPECT_EQ(file.GetSize(), 5);
    EXPECT_EQ(Utf8(file.GetFileName()), Path("first"));
}

TEST_F(FileTest, Utf16OpenAndFailures) {
    const std::string name = Path("\xe6\x96\x87\xe4\xbb\xb6.txt");  // two CJK characters
    kivo::strutf16 wide(name.c_str());
    kivo::io::CFile file;
    ASSERT_TRUE(file.Open(wide.data(), "wb"));
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(Utf8(file.GetFileName()), name);

    kivo::io::CFile missing;
    EXPECT_FALSE(missing.Open(Path("no/such/file").c_str(), "rb"));
    EXPECT_TRUE(Logged("failed to open file[" + Path("no/such/file") + "]!"));
    EXPECT_FALSE(missing.Open(static_cast<const char*>(nullptr), "rb"));
    EXPECT_FALSE(missing.Open(Path("x").c_str(), nullptr));
    EXPECT_FALSE(missing.Open(static_cast<const unsigned short*>(nullptr), "rb"));
    EXPECT_TRUE(Logged("illegal agurment!"));
}

TEST_F(FileTest, ReadWriteSeekAndSize) {
    kivo::io::CFile file;
    ASSERT_TRUE(file.Open(Path("data").c_str(), "wb+"));
    const std::string text = "0123456789";
    EXPECT_EQ(file.Write(reinterpret_cast<const unsigned char*>(text.data()), 10), 10);
    EXPECT_EQ(file.GetPos(), 10);
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_TRUE(file.Seek(4, kivo::io::CFile::kSeekBegin));
    EXPECT_EQ(file.GetSize(), 10);
    EXPECT_EQ(file.GetPos(), 4);  // GetSize keeps the position
    unsigned char buffer[64] = {};
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 6);  // only up to the end
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 6), "456789");
    EXPECT_TRUE(file.SetSize(10));
    EXPECT_TRUE(file.SetSize(3));
    EXPECT_EQ(file.GetSize(), 3);
    EXPECT_TRUE(file.Seek(-1, kivo::io::CFile::kSeekEnd));
    EXPECT_EQ(file.Read(buffer, 1), 1);
    EXPECT_EQ(buffer[0], '2');
    EXPECT_FALSE(file.Seek(-100, kivo::io::CFile::kSeekBegin));
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(file.Read(nullptr, 4), -1);
    EXPECT_EQ(file.Read(buffer, 0), 0);
    file.Close();
    EXPECT_EQ(ReadFile(Path("data")), "012");
}

TEST_F(FileTest, ClosedObjectRefusesEveryOperation) {
    kivo::io::CFile file;
    unsigned char byte = 0;
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_EQ(file.GetPos(), -1);
    EXPECT_EQ(file.Read(&byte, 1), -1);
    EXPECT_EQ(file.Write(&byte, 1), -1);
    EXPECT_FALSE(file.Seek(0, kivo::io::CFile::kSeekBegin));
    EXPECT_FALSE(file.SetSize(0));
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(Logged("illegal operating!"));
    file.Close();  // harmless
}

TEST_F(FileTest, AttachAndDetachHandOverTheStream) {
    WriteFile(Path("a"), "abc");
    FILE* raw = fopen(Path("a").c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    kivo::io::CFile file;
    file.Attach(raw);
    EXPECT_TRUE(file.IsOpened());
    EXPECT_EQ(file.GetSize(), 3);
    EXPECT_EQ(file.GetFileName(), nullptr);  // the name is not touched
    EXPECT_EQ(file.Detach(), raw);
    EXPECT_FALSE(file.IsOpened());
    fclose(raw);
}

TEST_F(FileTest, StaticExistMoveRemove) {
    WriteFile(Path("a"), "x");
    EXPECT_TRUE(kivo::io::CFile::IsExisted(Path("a").c_str()));
    EXPECT_FALSE(kivo::io::CFile::IsExisted(Path("b").c_str()));
    EXPECT_FALSE(kivo::io::CFile::IsExisted(nullptr));
    // ENOTDIR is not ENOENT: a path that cannot be checked counts as existing.
    EXPECT_TRUE(kivo::io::CFile::IsExisted((Path("a") + "/inside").c_str()));
    EXPECT_TRUE(kivo::io::CFile::Move(Path("a").c_str(), Path("b").c_str()));
    EXPECT_FALSE(kivo::io::CFile::Move(Path("a").c_str(), Path("c").c_str()));
    EXPECT_TRUE(kivo::io::CFile::Remove(Path("b").c_str()));
    EXPECT_FALSE(kivo::io::CFile::Remove(Path("b").c_str()));
    EXPECT_FALSE(kivo::io::CFile::Move(nullptr, Path("c").c_str()));
}

TEST_F(FileTest, CopyFileCopiesExactlyAcrossChunks) {
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{512000}, std::size_t{1200000}}) {
        std::string content(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            content[i] = static_cast<char>((i * 131 + i / 512000) & 0xFF);
        }
        const std::string from = Path("from" + std::to_string(size));
        const std::string to = Path("to" + std::to_string(size));
        WriteFile(from, content);
        WriteFile(to, std::string(3000000, 'o'));  // longer: must be truncated
        ASSERT_TRUE(kivoio_copyfile(from.c_str(), to.c_str())) << size;
        EXPECT_EQ(fs::file_size(to), size);
        EXPECT_TRUE(ReadFile(to) == content) << size;
        EXPECT_EQ(kivoio_fsize(to.c_str()), static_cast<long long>(size));
    }
}

TEST_F(FileTest, CopyFromAMissingSourceLeavesTheDestinationAlone) {
    WriteFile(Path("keep"), "precious");
    EXPECT_FALSE(kivoio_copyfile(Path("missing").c_str(), Path("keep").c_str()));
    EXPECT_EQ(ReadFile(Path("keep")), "precious");
    EXPECT_FALSE(kivoio_copyfile(Path("missing").c_str(), Path("new").c_str()));
    EXPECT_FALSE(fs::exists(Path("new")));
    EXPECT_FALSE(kivoio_copyfile(nullptr, Path("new").c_str()));
    EXPECT_FALSE(kivoio_copyfile(Path("keep").c_str(), nullptr));
    EXPECT_FALSE(kivoio_copyfile(Path("keep").c_str(), Path("no/dir/x").c_str()));
}

TEST_F(FileTest, FileSizeAndFileSystemSpace) {
    EXPECT_EQ(kivoio_fsize(Path("missing").c_str()), 0);
    EXPECT_EQ(kivoio_fsize(nullptr), 0);
    WriteFile(Path("seven"), "1234567");
    EXPECT_EQ(kivoio_fsize(Path("seven").c_str()), 7);

    unsigned long long total = 0;
    const long long free_bytes = kivoio_fsinfo(dir_.c_str(), &total);
    EXPECT_GT(total, 0u);
    EXPECT_GT(free_bytes, 0);
    EXPECT_LE(static_cast<unsigned long long>(free_bytes), total);
    EXPECT_GT(kivoio_fsinfo(dir_.c_str(), nullptr), 0);
    EXPECT_EQ(kivoio_fsinfo(Path("missing/x").c_str(), &total), 0);
    EXPECT_EQ(kivoio_fsinfo(nullptr, &total), 0);
    EXPECT_TRUE(Logged("fsinfo illegal argument!"));
}

TEST_F(FileTest, ProgramFoldersComeFromTheExecutablePath) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    const std::string expected_install = exe.substr(0, exe.rfind('/') + 1);
    ASSERT_NE(kivoio_getinstalldir(), nullptr);
    EXPECT_EQ(std::string(kivoio_getinstalldir()), expected_install);
    EXPECT_EQ(kivoio_getappdir(), kivoio_getinstalldir());  // computed once

    std::string parent = expected_install.substr(0, expected_install.size() - 1);
    parent = parent.substr(0, parent.rfind('/') + 1);
    ASSERT_NE(kivoio_getdocdir(), nullptr);
    EXPECT_EQ(std::string(kivoio_getdocdir()), parent + "Documents/");
}

}  // namespace
