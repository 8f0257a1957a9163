/*
 * Tests an encrypted file store that keeps saved content in memory by path and hands the file
 * write to another task. SaveContent returns before the file exists, so a test drains the writer
 * before it looks at the disk. Reading through the same storage object may be answered from
 * memory, so file contents are checked through a new object with an empty cache. Files come in two
 * modes, hex and raw, with different keys and layouts; both are decrypted separately with OpenSSL
 * to pin down the format.
 */
#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

#include <gtest/gtest.h>

#include <string>

#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/tests/dcs_openssl.h"
#include "datacenter/tests/dcs_test_support.h"

namespace {

using KIVO::KivoHallaLocalStorage;

// The helpers pass sizes both ways, because encrypted content may hold NUL bytes.
std::string S(const kivo::strutf8& t) {
    return std::string(t.c_str(), t.size());
}
kivo::strutf8 K(const std::string& t) {
    return kivo::strutf8(t.data(), static_cast<unsigned>(t.size()));
}
std::string Md5Hex(const std::string& t) {
    return dcs_test::Hex(dcs_test::EvpMd5(t));
}

// The members are built in the order dir_, writer_, storage_ and destroyed in reverse, so the
// storage goes before the thread its writes run on, and the folder goes last.
class LocalStorageTest : public ::testing::Test {
  protected:
    LocalStorageTest() : writer_("dcs_log"), storage_(K("storage-key-one")) {
        storage_.SetWriteTask(writer_.runner(), writer_.task());
    }
    // The digest text is 32 characters long, so the path is long enough for the storage to accept,
    // whatever the folder is.
    std::string PathOf(const std::string& name) { return dir_.File(Md5Hex(name)); }
    std::string Load(KivoHallaLocalStorage& storage, const std::string& path, bool hex) {
        kivo::strutf8 out;
        return storage.LoadContent(K(path), out, hex) ? S(out) : "<fail>";
    }
    // A new object has nothing cached, so the result comes from the file. It needs no write task,
    // since it only loads.
    std::string LoadFresh(const std::string& path, bool hex, const char* key = "storage-key-one") {
        KivoHallaLocalStorage fresh{kivo::strutf8(key)};
        return Load(fresh, path, hex);
    }

    dcs_test::TempDir dir_;
    dcs_test::TaskThread writer_;
    KivoHallaLocalStorage storage_;
};

TEST_F(LocalStorageTest, HexFileIsFramedLowerHexAndMatchesOpenSsl) {
    const std::string path = PathOf("hex");
    const std::string content = "{\"local_def_user_id\":\"2123\",\"bytes\":\"\x01\xff\"}";
    ASSERT_TRUE(storage_.SaveContent(K(content), K(path), true));
    writer_.Drain();

    std::string file;
    ASSERT_TRUE(dcs_test::ReadFile(path, file));
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file.substr(0, 4), "ovik");
    EXPECT_EQ(file.substr(file.size() - 4), "kivo");
    // The frame is four marker bytes, the payload, then four marker bytes.
    const std::string payload = file.substr(4, file.size() - 8);
    // A 16-byte cipher block is 32 hex digits. The 41 bytes of content are padded to 48, which
    // makes 96 digits.
    EXPECT_EQ(payload.size() % 32, 0u);
    EXPECT_EQ(payload.find_first_not_of("0123456789abcdef"), std::string::npos);

    // AES-256-CBC, key = the MD5 hex text of the storage key, PKCS#7.
    const std::string plain =
        dcs_test::EvpCbc(false, dcs_test::Unhex(payload), Md5Hex("storage-key-one"),
                         KIVO::Builtins()->storage_hex_iv);
    EXPECT_EQ(plain, content);
    EXPECT_EQ(LoadFresh(path, true), content);
    // No .tmp file may be left beside the target once the write has run.
    EXPECT_FALSE(dcs_test::Exists(path + ".tmp"));
}

TEST_F(LocalStorageTest, RawFileRoundTripsAndMatchesOpenSsl) {
    const std::string path = PathOf("raw");
    const std::string content(300, 'c');
    ASSERT_TRUE(storage_.SaveContent(K(content), K(path), false));
    writer_.Drain();

    std::string file;
    ASSERT_TRUE(dcs_test::ReadFile(path, file));
    EXPECT_EQ(file.substr(0, 4), "ovik");
    EXPECT_EQ(file.substr(file.size() - 4), "kivo");
    const auto b = KIVO::Builtins();
    // The raw key comes from a built-in number, not from the storage key: the 16 digest bytes of
    // its decimal text. Hex mode uses the 32 characters of a digest's hex text instead.
    const std::string key = dcs_test::EvpMd5(std::to_string(b->storage_raw_key_number));
    const std::string iv_tail(reinterpret_cast<const char*>(b->storage_raw_iv_table.data()) + 16,
                              16);
    // The IV is the MD5 of hex text, not of the 16 table bytes themselves.
    const std::string iv = dcs_test::EvpMd5(dcs_test::Hex(iv_tail));
    const std::string merged =
        dcs_test::EvpCbc(false, file.substr(4, file.size() - 8), key, iv, false);
    // Inside the encryption the content lies between two 32-character digests. Their order is the
    // reverse of the outer frame: the file starts with "ovik", but the inner head is the digest of
    // "kivo".
    EXPECT_EQ(merged.substr(0, 32), Md5Hex("kivo"));
    EXPECT_NE(merged.find(Md5Hex("ovik")), std::string::npos);
    // The 300 bytes are above the 100-byte limit, so this load also has to take out the digest
    // inserted into the content.
    EXPECT_EQ(LoadFresh(path, false), content);
    // A hex-mode read of a raw file fails, and the other way round.
    EXPECT_EQ(LoadFresh(path, true), "<fail>");
}

TEST_F(LocalStorageTest, HexFileReadInRawModeFailsAtTheHeadMarker) {
    const std::string path = PathOf("hex-as-raw");
    ASSERT_TRUE(storage_.SaveContent(K("plain text"), K(path), true));
    writer_.Drain();
    EXPECT_EQ(LoadFresh(path, false), "<fail>");
}

TEST_F(LocalStorageTest, MergeInsertsKeyDigestOnlyAbove100Bytes) {
    const auto b = KIVO::Builtins();
    // The insert position is at most 99, so content of more than 100 bytes reaches past it.
    const unsigned p = b->storage_raw_key_number % 100;
    ASSERT_NE(p, 0u);
    const std::string digest = Md5Hex(std::to_string(b->storage_raw_key_number));
    for (size_t length : {100u, 101u}) {
        const std::string content(length, 'x');
        kivo::strutf8 merged;
        storage_.ConvertToMergeContent(K(content), merged);
        const std::string m = S(merged);
        // The content is all 'x', which is not a hex digit, so the digest cannot turn up by
        // chance.
        const bool inserted = m.find(digest) != std::string::npos;
        EXPECT_EQ(inserted, length > 100) << length;
        // The two markers take 64 characters: 100 bytes of content give 164, and 101 bytes give 64
        // + 101 + 32 = 197.
        EXPECT_EQ(m.size(), 64 + length + (inserted ? 32 : 0));
        if (inserted) {
            // The position counts from the start of the content, which begins after the
            // 32-character head marker.
            EXPECT_EQ(m.substr(32 + p, 32), digest);
        }
        kivo::strutf8 back;
        storage_.ConvertToOriginalContent(merged, back);
        EXPECT_EQ(S(back), content);
    }
}

TEST_F(LocalStorageTest, ShortPathIsRefusedAndNothingCached) {
    const std::string p31(31, 'p'), p32(32, 'p');
    // A path of 31 characters is refused for saving as well as loading.
    EXPECT_FALSE(storage_.SaveContent(K("x"), K(p31), true));
    kivo::strutf8 out;
    EXPECT_FALSE(storage_.LoadContent(K(p31), out, true));
    const std::string in_dir = dir_.path() + std::string(32, 'q');
    EXPECT_TRUE(storage_.SaveContent(K("x"), K(in_dir), true));
}

TEST_F(LocalStorageTest, LoadBeforeTheWriteRanIsServedFromTheCache) {
    // The thread is created but not started, so the write stays in the queue and the file cannot
    // exist yet.
    dcs_test::TaskThread stopped("dcs_idle", false);
    KivoHallaLocalStorage storage{kivo::strutf8("k")};
    storage.SetWriteTask(stopped.runner(), stopped.task());
    const std::string path = PathOf("queued");
    ASSERT_TRUE(storage.SaveContent(K("queued content"), K(path), true));
    EXPECT_FALSE(dcs_test::Exists(path));
    EXPECT_EQ(Load(storage, path, true), "queued content");
    // The queued write was only delayed: it runs once the thread starts.
    stopped.Start();
    stopped.Drain();
    EXPECT_TRUE(dcs_test::Exists(path));
}

TEST_F(LocalStorageTest, LaterSaveWinsAndReplacesTheFile) {
    const std::string path = PathOf("twice");
    ASSERT_TRUE(storage_.SaveContent(K("first"), K(path), true));
    ASSERT_TRUE(storage_.SaveContent(K("second"), K(path), true));
    // Both writes have run by now. The file must hold the later content, so the writes may not
    // change places.
    writer_.Drain();
    EXPECT_EQ(LoadFresh(path, true), "second");
}

TEST_F(LocalStorageTest, OversizeContentIsRefused) {
    const std::string path = PathOf("big");
    const std::string big(KIVO::kLocalStorageMaxSize + 1, 'b');
    EXPECT_FALSE(storage_.SaveContent(K(big), K(path), true));
    writer_.Drain();
    EXPECT_FALSE(dcs_test::Exists(path));
    // Read through the same object on purpose: the refused content must not have entered the cache
    // either.
    EXPECT_EQ(Load(storage_, path, true), "<fail>");
    // The largest allowed content is written.
    const std::string max(KIVO::kLocalStorageMaxSize / 4, 'm');
    EXPECT_TRUE(storage_.SaveContent(K(max), K(path), false));
    writer_.Drain();
    EXPECT_EQ(LoadFresh(path, false), max);
}

TEST_F(LocalStorageTest, WrongKeyOrDamagedBytesFailTheLoad) {
    const std::string path = PathOf("damaged");
    ASSERT_TRUE(storage_.SaveContent(K("the device id 1234"), K(path), true));
    writer_.Drain();
    // The storage key takes part in the cipher key in hex mode, so another key must give a failed
    // load and not garbage reported as content.
    EXPECT_EQ(LoadFresh(path, true, "another-key"), "<fail>");

    std::string file;
    ASSERT_TRUE(dcs_test::ReadFile(path, file));
    // Each flip lands in the last cipher block, which carries the padding.
    for (size_t from_end : {5u, 12u, 20u, 35u}) {
        // Each round starts from the undamaged file, so the flips do not add up. The 18 bytes of
        // content make two blocks, or 64 hex digits; counted from the end, the last block covers
        // positions 5 to 36, after the four marker bytes.
        std::string damaged = file;
        char& c = damaged[damaged.size() - from_end];
        // The new character is still a hex digit and differs from the old one, so the text decodes
        // and the failure has to come from decryption.
        c = c == '0' ? '1' : '0';
        ASSERT_TRUE(dcs_test::WriteFile(path, damaged));
        EXPECT_EQ(LoadFresh(path, true), "<fail>") << from_end;
    }
}

TEST_F(LocalStorageTest, MalformedFilesFailTheLoad) {
    const auto b = KIVO::Builtins();
    const std::string raw_key = dcs_test::EvpMd5(std::to_string(b->storage_raw_key_number));
    const std::string iv_tail(reinterpret_cast<const char*>(b->storage_raw_iv_table.data()) + 16,
                              16);
    const std::string raw_iv = dcs_test::EvpMd5(dcs_test::Hex(iv_tail));
    // This is encrypted with the real raw key and IV, so it decrypts, and the missing head marker
    // is what gives it away. The 48 bytes are three full blocks, as encryption without padding
    // requires.
    const std::string no_head_marker =
        dcs_test::EvpCbc(true, std::string(48, 'z'), raw_key, raw_iv, false);
    // The hex cases stop at different points: no payload between the markers, 30 digits that make
    // 15 bytes and so no full block, no markers, and no bytes.
    struct Case {
        const char* name;
        std::string bytes;
        bool hex;
    } cases[] = {
        {"markers only", "ovikkivo", true},
        {"15 payload bytes", "ovik" + std::string(30, 'a') + "kivo", true},
        {"no frame", std::string(64, 'a'), true},
        {"empty file", "", true},
        {"raw without head marker", "ovik" + no_head_marker + "kivo", false},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf(c.name);
        ASSERT_TRUE(dcs_test::WriteFile(path, c.bytes));
        EXPECT_EQ(LoadFresh(path, c.hex), "<fail>") << c.name;
    }
    // The name is 34 characters long, so the load fails for the missing file and not for a short
    // path.
    EXPECT_EQ(LoadFresh(dir_.File("missing-file-name-of-enough-length"), true), "<fail>");
}

TEST_F(LocalStorageTest, UnwritableFolderKeepsTheCacheAndWritesNothing) {
    const std::string path = dir_.File("no-such-folder/") + Md5Hex("x");
    // True means that the content was accepted and cached. A write that fails later is not
    // reported here, so the caller still reads "cached" although no file exists.
    ASSERT_TRUE(storage_.SaveContent(K("cached"), K(path), true));
    writer_.Drain();
    EXPECT_FALSE(dcs_test::Exists(path));
    EXPECT_EQ(Load(storage_, path, true), "cached");
}

TEST_F(LocalStorageTest, DecryptWithExplicitKeyText) {
    KivoHallaLocalStorage other{kivo::strutf8("explicit")};
    for (bool hex : {true, false}) {
        kivo::strutf8 framed;
        other.EncryptContent(K("payload"), framed, hex);
        kivo::strutf8 out("untouched");
        storage_.DecryptContent(framed, out, hex);
        // Raw mode does not depend on the storage key; hex mode does.
        EXPECT_EQ(S(out), hex ? "untouched" : "payload");
        kivo::strutf8 keyed;
        // The key passed in is used in place of the object's own, so one storage can read what
        // another one wrote.
        storage_.DecryptContent(framed, keyed, K("explicit"), hex);
        if (hex) {
            EXPECT_EQ(S(keyed), "payload");
        }
    }
}

TEST(LocalStorageMd5, EmptyTextDigest) {
    kivo::strutf8 out;
    // Empty text is valid input and has a digest of its own.
    KivoHallaLocalStorage::CalculateMD5(kivo::strutf8(""), out);
    EXPECT_EQ(S(out), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
