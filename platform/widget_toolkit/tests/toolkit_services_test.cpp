// The toolkit's non-visual services: the configuration cipher and system facts.
#include <gtest/gtest.h>

#include <vector>

#include <QDir>
#include <QLocale>
#include <QFile>
#include <QTemporaryDir>

#include "platform/widget_toolkit/kivo_security.h"
#include "platform/widget_toolkit/kivo_system_info.h"

namespace {

// Like the vector below it, this is sixteen characters long, which is the AES block size and the
// shortest AES key.
constexpr char kKey[] = "0123456789abcdef";
constexpr char kIv[] = "fedcba9876543210";

// Calls the cipher twice: without an output buffer it answers the size, which dimensions the
// vector, and the second call must report the same number while filling it.
std::vector<unsigned char> encrypt(const std::string& plain) {
    const auto* input = reinterpret_cast<const unsigned char*>(plain.data());
    const int size = KIVO::Security::AES_Encrypt(input, static_cast<int>(plain.size()), nullptr,
                                                 kKey, kIv);
    std::vector<unsigned char> out(static_cast<size_t>(size));
    EXPECT_EQ(KIVO::Security::AES_Encrypt(input, static_cast<int>(plain.size()), out.data(), kKey,
                                          kIv),
              size);
    return out;
}

TEST(ToolkitSecurityTest, DecryptsWhatWasEncryptedAndReportsItsSizeFirst) {
    // The lengths are 0, 1, 16 and 33: nothing, less than a block, exactly one block, and two
    // blocks with one byte over.
    for (const std::string& plain : {std::string(), std::string("x"), std::string(16, 'a'),
                                    std::string("the record of 33 bytes, exactly!!")}) {
        const std::vector<unsigned char> cipher = encrypt(plain);
        EXPECT_EQ(cipher.size() % 16, 0u);
        const int size = KIVO::Security::AES_Decrypt(cipher.data(), static_cast<int>(cipher.size()),
                                                     nullptr, kKey, kIv);
        // Fatal, because this number sizes the buffer and ends the range read back below.
        ASSERT_EQ(size, static_cast<int>(plain.size()));
        // A guard byte after the reported size stays untouched.
        std::vector<unsigned char> out(static_cast<size_t>(size) + 1, 0xAB);
        // For the empty record the buffer still holds the guard byte, so its pointer is not null
        // and this call cannot pass for another size query.
        EXPECT_EQ(KIVO::Security::AES_Decrypt(cipher.data(), static_cast<int>(cipher.size()),
                                              out.data(), kKey, kIv),
                  size);
        EXPECT_EQ(std::string(out.begin(), out.begin() + size), plain);
        EXPECT_EQ(out.back(), 0xAB);
    }
}

// A refusal is a return of 0, which is also the size of an empty record, so the text used here is
// not empty.
TEST(ToolkitSecurityTest, RefusesBadInput) {
    const std::vector<unsigned char> cipher = encrypt("secret text");
    unsigned char out[64] = {};
    const int length = static_cast<int>(cipher.size());
    EXPECT_EQ(KIVO::Security::AES_Decrypt(cipher.data(), length - 1, out, kKey, kIv), 0);
    EXPECT_EQ(KIVO::Security::AES_Decrypt(cipher.data(), 0, out, kKey, kIv), 0);
    EXPECT_EQ(KIVO::Security::AES_Decrypt(nullptr, length, out, kKey, kIv), 0);
    EXPECT_EQ(KIVO::Security::AES_Decrypt(cipher.data(), length, out, nullptr, kIv), 0);
    // Another key leaves garbage padding.
    EXPECT_EQ(KIVO::Security::AES_Decrypt(cipher.data(), length, out, "0123456789abcdeX", kIv), 0);
    // The buffer started zeroed and served the five calls above, so one look at it covers them
    // together.
    EXPECT_EQ(out[0], 0);
}

TEST(ToolkitSystemInfoTest, DirectorySizeCountsFilesAndNotLinks) {
    QTemporaryDir dir;
    // The file closes when the lambda ends, so its bytes are written out before a size is taken.
    auto write = [&](const QString& name, int bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    };
    EXPECT_EQ(KivoSystemInfo::direcotrySize(dir.path()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    write("one", 1000);
    write("a/b/two", 24);
    // If followed, the first link would count 1000 bytes twice and the second would lead back into
    // the folder being measured.
    ASSERT_TRUE(QFile::link(dir.filePath("one"), dir.filePath("a/link")));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("a/loop")));
    EXPECT_EQ(KivoSystemInfo::direcotrySize(dir.path()), 1024);
    EXPECT_EQ(KivoSystemInfo::direcotrySize(dir.filePath("one")), 1000);
    EXPECT_EQ(KivoSystemInfo::direcotrySize(dir.filePath("missing")), 0);
}

TEST(ToolkitSystemInfoTest, SystemLanguageCanBeForcedForTests) {
    KivoSystemInfo::setSystemLanguageOverride(59);
    EXPECT_EQ(KivoSystemInfo::getSystemLanguage(), 59);
    // The override is static and outlasts the test, so -1 takes it off before the real language is
    // asked for.
    KivoSystemInfo::setSystemLanguageOverride(-1);
    const int system = KivoSystemInfo::getSystemLanguage();
    EXPECT_TRUE(system == KivoSystemInfo::kTraditionalChinese ||
                system == static_cast<int>(QLocale::system().language()));
}

}  // namespace
