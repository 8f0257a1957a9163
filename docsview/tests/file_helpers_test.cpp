#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/crypto/kivo_crypto.h"
#include "docsview/tests/docs_log_lines.h"
#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "docsview/tests/page_files_fixture.h"
#include "testing/temp_directory.h"

namespace {

using kivo_docs_testing::PageFilePath;
using kivo_docs_testing::PageFilesCache;

using kivo_docs_testing::Log;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

TEST(DocsFileHelpers, TypeComesFromTheLastExtensionInAnyCase) {
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"slides.PDF", 8},   {"a.tar.gz", 0},    {"README", 0},      {"deck.pptx", 1},
        {"old.ppt", 1},      {"memo.Docx", 2},   {"sheet.xls", 4},   {"photo.JPEG", 16},
        {"notes.md", 32},    {"main.cpp", 32},   {"archive.zip", 0}, {"dir.pdf/file", 0},
        {"", 0},             {".pdf", 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::GetFileType(c.name), c.type) << c.name;
    EXPECT_EQ(KIVO::GetFileType(nullptr), 0);
}

TEST(DocsFileHelpers, FileNameFollowsTheLastBackslashFirst) {
    EXPECT_STREQ(KIVO::GetFileName("C:\\docs\\sub/x.pdf"), "sub/x.pdf");
    EXPECT_STREQ(KIVO::GetFileName("/cache/id/x.pdf"), "x.pdf");
    EXPECT_STREQ(KIVO::GetFileName("x.pdf"), "");
    EXPECT_STREQ(KIVO::GetFileName(nullptr), "");
}

TEST(DocsFileHelpers, LocalPathAddsOneFolderLevelForASlash) {
    kivo::testing::TempDirectory cache("docs_paths");
    KIVO::SetDocsCacheDirectory(cache.path().c_str());

    EXPECT_STREQ(KIVO::GetLocalFilePath("F", "P/N.pdf").c_str(),
                 (cache.path() + "/F/P/N.pdf").c_str());
    EXPECT_TRUE(IsDirectory(cache.path() + "/F/P"));
    EXPECT_STREQ(KIVO::GetLocalFilePath("F", "N.pdf").c_str(), (cache.path() + "/F/N.pdf").c_str());
    EXPECT_FALSE(KIVO::IsFileExist("F", "N.pdf"));
    std::ofstream(cache.path() + "/F/N.pdf") << "x";
    EXPECT_TRUE(KIVO::IsFileExist("F", "N.pdf"));
}

TEST(DocsFileHelpers, LocalPathRefusesNamesThatLeaveTheirFolder) {
    kivo::testing::TempDirectory cache("docs_traversal");
    const std::string inner = cache.path() + "/cache";
    KIVO::SetDocsCacheDirectory(inner.c_str());

    const struct {
        kivo::strutf8 id;
        kivo::strutf8 name;
    } refused[] = {
        {"F", "../x.pdf"},      {"F", "P/../x.pdf"},   {"F", "../../x.pdf"}, {"F", "/etc/x.pdf"},
        {"F", "P/Q/x.pdf"},     {"F", "P\\x.pdf"},     {"F", "..\\x.pdf"},   {"F", "P/"},
        {"F", "./x.pdf"},       {"F", ".."},           {"F", ""},            {"..", "x.pdf"},
        {"F/G", "x.pdf"},       {"", "x.pdf"},         {"F", kivo::strutf8("a\0/../b", 7)},
        {kivo::strutf8("F\0..", 4), "x.pdf"},
    };
    for (const auto& c : refused) {
        EXPECT_TRUE(KIVO::GetLocalFilePath(c.id, c.name).empty())
            << std::string(c.id.c_str(), c.id.size()) << " | "
            << std::string(c.name.c_str(), c.name.size());
        EXPECT_FALSE(KIVO::IsFileExist(c.id, c.name));
    }
    // Nothing was created on the way, inside the cache or beside it.
    EXPECT_FALSE(IsDirectory(inner + "/F/P"));
    EXPECT_FALSE(IsDirectory(cache.path() + "/x.pdf"));
    EXPECT_FALSE(IsDirectory(inner + "/F/G"));
}

TEST(DocsFileHelpers, SignedAddressExpiresOnceItsTimeIsMoreThan100SecondsBack) {
    const long long now = static_cast<long long>(std::time(nullptr));
    auto url = [](const std::string& stamp) {
        return kivo::strutf8(("https://files.test/sub/1.pdf?auth_key=" + stamp + "-0-0-abc").c_str());
    };
    char hex_old[32];
    std::snprintf(hex_old, sizeof(hex_old), "0x%llx", now - 101);
    const struct {
        kivo::strutf8 url;
        bool expired;
    } cases[] = {
        {url(std::to_string(now - 101)), true},
        {url(std::to_string(now - 99)), false},
        {url(hex_old), true},
        {url(std::to_string(now + 3600)), false},
        {url("99999999999999999999999"), false},
        {"https://files.test/sub/1.pdf", false},
        {"https://files.test/1.pdf?auth_key=-0-abc", false},
        {"https://files.test/1.pdf?auth_key=12345", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KIVO::IsUrlTimeExpire(c.url), c.expired) << c.url.c_str();
}

TEST(DocsFileHelpers, BaseUrlIsTheHostWithoutItsPort) {
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"https://docs.test:8443/a/b?x=1", "docs.test"},
        {"http://docs.test/a", "docs.test"},
        {"https://docs.test", "docs.test"},
        {"https:///a", ""},
        {"docs.test/a", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(KIVO::DOC::GetBaseUrl(c.url).c_str(), c.host) << c.url;

    Log().Clear();
    KIVO::DOC::GetBaseUrl("docs.test/1.pdf?auth_key=1-secretsignature");
    EXPECT_TRUE(Log().Contains("GetBaseUrl, invalid url: docs.test/1.pdf"));
    EXPECT_FALSE(Log().Contains("secretsignature"));
}

TEST(DocsFileHelpers, HeadDecryptionRestoresWholeBlocksAndRefusesTheRest) {
    std::vector<unsigned char> plain(100);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 7 + 1);
    const kivo::strutf8 key = KIVO::DocsBuiltins()->file_key.c_str();
    const kivo::strutf8 iv = KIVO::DocsBuiltins()->file_iv.c_str();
    std::vector<unsigned char> file = plain;
    ASSERT_EQ(KIVO::UTILS::kivo_aes_encrypt_cbc(
                  reinterpret_cast<const char*>(plain.data()), 64, reinterpret_cast<char*>(file.data()),
                  reinterpret_cast<const unsigned char*>(key.c_str()), 16,
                  reinterpret_cast<const unsigned char*>(iv.c_str())),
              1);

    const struct {
        uint64_t head;
        uint64_t length;
        kivo::strutf8 key;
    } refused[] = {
        {0, 100, key},          {112, 100, key},  {60, 100, key},
        {64, 100, "short key"},
    };
    for (const auto& c : refused) {
        std::vector<unsigned char> buffer = file;
        const KIVO::EncryptInfo info{c.head};
        EXPECT_FALSE(KIVO::DecyptFile(buffer.data(), &info, c.length, c.key, iv)) << c.head;
        EXPECT_EQ(buffer, file) << c.head;
    }
    EXPECT_FALSE(KIVO::DecyptFile(file.data(), nullptr, 100, key, iv));

    const KIVO::EncryptInfo info{64};
    EXPECT_TRUE(KIVO::DecyptFile(file.data(), &info, 100, key, iv));
    EXPECT_EQ(file, plain);
}

TEST(DocsFileHelpers, FileContentsArePlainInMemoryAndUnchangedOnDisk) {
    ASSERT_FALSE(PageFilesCache().empty());
    const std::string path = PageFilePath("sub/1.pdf");
    const std::string on_disk = ReadAll(path);
    const std::string plain = ReadAll(PageFilePath("plain/1.pdf"));
    ASSERT_GT(plain.size(), 1024u);
    ASSERT_NE(on_disk.substr(0, 1024), plain.substr(0, 1024));

    uint64_t length = 0;
    const KIVO::EncryptInfo info{1024};
    auto memory = KIVO::GetFileContents(path.c_str(), length, &info);
    ASSERT_TRUE(memory);
    EXPECT_EQ(length, plain.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory->begin()), memory->size()), plain);
    memory.reset();
    EXPECT_EQ(ReadAll(path), on_disk);

    // A file enciphered to its last byte.
    kivo::testing::TempDirectory folder("docs_whole");
    const std::string whole = folder.path() + "/whole.bin";
    const kivo::strutf8 key = KIVO::DocsBuiltins()->file_key.c_str();
    const kivo::strutf8 iv = KIVO::DocsBuiltins()->file_iv.c_str();
    std::string cipher(64, '\0');
    ASSERT_EQ(KIVO::UTILS::kivo_aes_encrypt_cbc(plain.data(), 64, &cipher[0],
                                                reinterpret_cast<const unsigned char*>(key.c_str()),
                                                16, reinterpret_cast<const unsigned char*>(iv.c_str())),
              1);
    std::ofstream(whole, std::ios::binary) << cipher;
    const KIVO::EncryptInfo all{64};
    memory = KIVO::GetFileContents(whole.c_str(), length, &all);
    ASSERT_TRUE(memory);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory->begin()), 64), plain.substr(0, 64));
}

TEST(DocsFileHelpers, FileContentsRefuseWhatCannotBeDeciphered) {
    ASSERT_FALSE(PageFilesCache().empty());
    kivo::testing::TempDirectory folder("docs_contents");
    const std::string empty = folder.path() + "/empty.pdf";
    std::ofstream(empty).close();
    const std::string path = PageFilePath("sub/1.pdf");
    // A head whose low 32 bits alone would fit is still longer than the file.
    const KIVO::EncryptInfo head{1024}, too_long{4096}, none{0}, ragged{1000},
        wrapped{16 + (1ULL << 32)};
    const struct {
        std::string path;
        const KIVO::EncryptInfo* info;
    } refused[] = {
        {path, nullptr},   {path, &too_long}, {path, &none}, {path, &ragged}, {path, &wrapped},
        {empty, &head},    {folder.path() + "/missing.pdf", &head}, {"", &head},
    };
    for (const auto& c : refused) {
        uint64_t length = 0;
        EXPECT_FALSE(KIVO::GetFileContents(c.path.c_str(), length, c.info)) << c.path;
    }
    uint64_t length = 0;
    EXPECT_FALSE(KIVO::GetFileContents(nullptr, length, &head));
}

}  // namespace
