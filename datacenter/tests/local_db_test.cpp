/*
 * Checks the scrambled key-value store at three levels: the byte scramble alone, the database
 * wrapper over LevelDB, and the owner object that runs the wrapper on its own task. The scramble
 * is compared with a plain byte loop, and stored values are also read through LevelDB directly to
 * see what is on disk. LevelDB allows one open handle per folder, so tests that reopen a path
 * first let the earlier object go out of scope or delete the raw handle. Results of asynchronous
 * reads are waited for before the locals they write to are looked at.
 */
#include <gtest/gtest.h>

#include <leveldb/db.h>

#include <atomic>
#include <random>
#include <string>

#include "base/thread/kivo_event_object.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_database_operation.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "datacenter/tests/dcs_test_support.h"

namespace {

using KIVO::KivoHallaDataBaseOperation;
using KIVO::KivoHallaDCDataOperation;

// Reading a value back needs the key it was written with, so the tests that reopen a database use
// this one for both objects.
const std::string kKey = "0123456789abcdef";

TEST(DataBaseScramble, SelfInverseAndKeepsNulAndNewline) {
    KivoHallaDataBaseOperation db(kKey);
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 0 to 63, so empty text is covered too.
        std::string text(static_cast<size_t>(rng() % 64), '\0');
        for (char& c : text)
            c = static_cast<char>(rng());
        const std::string scrambled = db.EncryptData(text);
        // One function both scrambles and restores. This works because a byte is skipped when
        // either it or its XOR result is NUL or newline, and the second pass, starting from the
        // result, makes the same choice.
        EXPECT_EQ(db.EncryptData(scrambled), text);
        for (size_t i = 0; i < text.size(); ++i) {
            const bool was_special = text[i] == '\0' || text[i] == '\n';
            // NUL and newline must stay where they were, and no new ones may appear.
            EXPECT_EQ(scrambled[i] == '\0' || scrambled[i] == '\n', was_special);
        }
    }
    // A byte equal to its key byte, or whose XOR with it is a newline, stays.
    const std::string kept = {kKey[0], static_cast<char>(kKey[1] ^ '\n'), '\0', '\n'};
    // With this key the second byte is '1' (0x31) XOR 0x0a, which is ';' (0x3b). Scrambling it
    // would give 0x0a again, so it is left as it is.
    EXPECT_EQ(db.EncryptData(kept), kept);
    EXPECT_TRUE(KivoHallaDataBaseOperation::ShouldEncrypt('a'));
    EXPECT_FALSE(KivoHallaDataBaseOperation::ShouldEncrypt('\n'));
}

// The scramble byte by byte from its definition.
std::string ScrambledByDefinition(const std::string& text, const std::string& key) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // The key starts over at the beginning of each text and repeats, so with a 16-byte key
        // byte 17 meets key byte 1.
        const char x = static_cast<char>(out[i] ^ key[i % key.size()]);
        // Both sides are tested: the first check keeps existing NULs and newlines, the second
        // stops the XOR from making new ones. With only one of them the scramble could not be
        // undone by a second run.
        if (KivoHallaDataBaseOperation::ShouldEncrypt(out[i]) &&
            KivoHallaDataBaseOperation::ShouldEncrypt(x))
            out[i] = x;
    }
    return out;
}

// Keys of every phase against the word-wide pass, over texts dense in the
// bytes that must stay (NUL, newline, and those the key turns into them).
TEST(DataBaseScramble, EveryKeyLengthAndTailMatchesTheDefinition) {
    std::mt19937 rng(11);
    for (size_t keyLength = 1; keyLength <= 17; ++keyLength) {
        std::string key(keyLength, '\0');
        for (char& c : key)
            c = static_cast<char>('a' + rng() % 26);
        KivoHallaDataBaseOperation db(key);
        // Lengths from 0 to 41 give texts shorter than a machine word, exact multiples of it, and
        // tails of each size in between.
        for (size_t length = 0; length <= 41; ++length) {
            std::string text(length, '\0');
            for (size_t i = 0; i < length; ++i) {
                const char pick[] = {'\0', '\n', key[i % keyLength],
                                     static_cast<char>(key[i % keyLength] ^ '\n'),
                                     static_cast<char>(rng()), static_cast<char>(0x80 | rng())};
                // sizeof gives the number of choices because the elements are single bytes. Four
                // of the six picks are bytes that must stay, so skipped bytes often share a word
                // with changed ones.
                text[i] = pick[rng() % sizeof(pick)];
            }
            EXPECT_EQ(db.EncryptData(text), ScrambledByDefinition(text, key))
                << keyLength << "/" << length;
        }
    }
}

// Each test gets its own folder, and Path() stays the same within a test, so a second database
// object there opens the files the first one left.
class DataBaseTest : public ::testing::Test {
  protected:
    std::string Path() const { return dir_.File("db"); }
    dcs_test::TempDir dir_;
};

TEST_F(DataBaseTest, ValuesRoundTripAndMissesLeaveTheOutput) {
    KivoHallaDataBaseOperation db(kKey);
    ASSERT_TRUE(db.OpenDB(Path()));
    // The length is given because the text holds a NUL; built from the literal alone the value
    // would end after "a".
    const std::string value("a\0b\nc\r\xff", 7);
    ASSERT_TRUE(db.AddData("k", value));
    std::string out;
    ASSERT_TRUE(db.ReadData("k", out));
    EXPECT_EQ(out, value);

    std::string untouched = "keep";
    EXPECT_FALSE(db.ReadData("never", untouched));
    EXPECT_EQ(untouched, "keep");
    // Deleting a key that was never stored counts as success, while an empty key is refused.
    EXPECT_TRUE(db.DeleteData("never"));
    EXPECT_FALSE(db.AddData("", "x"));

    ASSERT_TRUE(db.AddData("empty", ""));
    // Storing an empty value succeeds but leaves no record, so the later read is a miss. A caller
    // cannot tell "stored empty" from "never stored".
    EXPECT_FALSE(db.ReadData("empty", out));
    int records = 0;
    db.IteratorDB([&](const leveldb::Slice& key, const leveldb::Slice&) {
        EXPECT_NE(key.ToString(), "empty");  // the empty value was deleted
        ++records;
    });
    // Only "k" is left.
    EXPECT_EQ(records, 1);

    KivoHallaDataBaseOperation closed(kKey);
    // On an object that was never opened the calls return false.
    EXPECT_FALSE(closed.AddData("k", "v"));
    EXPECT_FALSE(closed.ReadData("k", out));
    EXPECT_FALSE(closed.DeleteData("k"));
}

TEST_F(DataBaseTest, StoredBytesAreScrambled) {
    {
        KivoHallaDataBaseOperation db(kKey);
        ASSERT_TRUE(db.OpenDB(Path()));
        ASSERT_TRUE(db.AddData("name", "plain value"));
    }
    // LevelDB is opened without the wrapper here, to see the bytes as they lie on disk. The key
    // "name" is looked up as plain text, so only values are scrambled.
    leveldb::DB* raw = nullptr;
    ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), Path(), &raw).ok());
    std::string stored;
    ASSERT_TRUE(raw->Get(leveldb::ReadOptions(), "name", &stored).ok());
    delete raw;
    EXPECT_NE(stored, "plain value");
    // The scramble needs only the key, so an object with no open database can undo it.
    EXPECT_EQ(KivoHallaDataBaseOperation(kKey).EncryptData(stored), "plain value");
}

TEST_F(DataBaseTest, CorruptDatabaseIsRepaired) {
    {
        KivoHallaDataBaseOperation db(kKey);
        ASSERT_TRUE(db.OpenDB(Path()));
        ASSERT_TRUE(db.AddData("survivor", "value"));
    }
    // CURRENT names the manifest LevelDB starts from and must end in a newline, so this text makes
    // a plain open fail. The record must still be there afterwards, which rules out a fix that
    // just starts an empty database.
    ASSERT_TRUE(dcs_test::WriteFile(Path() + "/CURRENT", "garbage-without-newline"));
    KivoHallaDataBaseOperation db(kKey);
    ASSERT_TRUE(db.OpenDB(Path()));
    std::string out;
    EXPECT_TRUE(db.ReadData("survivor", out));
    EXPECT_EQ(out, "value");
}

TEST_F(DataBaseTest, LockHeldFailureKeepsTheFiles) {
    {
        KivoHallaDataBaseOperation db(kKey);
        ASSERT_TRUE(db.OpenDB(Path()));
        ASSERT_TRUE(db.AddData("k", "v"));
    }
    leveldb::DB* holder = nullptr;
    ASSERT_TRUE(leveldb::DB::Open(leveldb::Options(), Path(), &holder).ok());
    KivoHallaDataBaseOperation db(kKey);
    // The folder is locked by the other handle, which is not damage: the open must fail without
    // repairing or removing anything.
    EXPECT_FALSE(db.OpenDB(Path()));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.AddData("k2", "v"));
    delete holder;
    EXPECT_TRUE(dcs_test::Exists(Path() + "/CURRENT"));
    // The object that failed before can be opened once the lock is gone.
    ASSERT_TRUE(db.OpenDB(Path()));
    std::string out;
    EXPECT_TRUE(db.ReadData("k", out));
    EXPECT_EQ(out, "v");
    EXPECT_FALSE(KivoHallaDataBaseOperation(kKey).OpenDB(""));
}

TEST_F(DataBaseTest, OwnerRunsOnItsTaskAndNeverDeadlocks) {
    KivoHallaDCDataOperation data;
    std::string out = "x";
    // Before Init nothing waits.
    EXPECT_FALSE(data.AddData("k", "v", "local data:"));
    bool called = false;
    // The function has run by the time the call returns, which is why it may capture locals by
    // reference. The flag turns true only if it ran and was told of a miss.
    data.SyncReadData([&](bool found, const std::string&) { called = !found; }, "k");
    EXPECT_TRUE(called);

    data.Init("Halla", Path());
    EXPECT_TRUE(data.IsInited());
    ASSERT_TRUE(data.AddData("k", std::string("v\0\n", 3), "local data:"));
    std::string value;
    data.SyncReadData([&](bool found, const std::string& v) { value = found ? v : "<miss>"; }, "k");
    EXPECT_EQ(value, std::string("v\0\n", 3));

    // A result function runs on "ldc"; storing from there runs inline.
    auto done = std::make_shared<CKIVOEvent>();
    std::atomic<bool> inner{false};
    // The call returns before the result function has run, so the locals it refers to must outlive
    // the wait below.
    data.ReadData(
        [&](bool, const std::string&) {
            EXPECT_EQ(CKIVOTaskBase::GetCurrentTask(), data.GetTask());
            // If this call queued its work and waited for it, the task would be waiting for
            // itself; the wait below would then run out.
            inner = data.AddData("inner", "1", "local data:");
            done->Signal();
        },
        "k");
    ASSERT_EQ(done->Wait(5000), 0);
    EXPECT_TRUE(inner);

    std::atomic<int> ok{-1};
    auto done3 = std::make_shared<CKIVOEvent>();
    data.ReadData(
        [&](bool found, const std::string& s, const std::string& a, const std::string& u) {
            // The flag is true although "missing" has no record; that value arrives as empty text,
            // so the three-key form does not say which key was absent.
            ok = found && s == "v" + std::string("\0\n", 2) && a.empty() && u == "1";
            done3->Signal();
        },
        "k", "missing", "inner");
    ASSERT_EQ(done3->Wait(5000), 0);
    EXPECT_EQ(ok, 1);

    data.UnInit();
    EXPECT_FALSE(data.IsInited());
    EXPECT_TRUE(data.AddData("after", "1", "local data:"));  // the database stays open
}

TEST_F(DataBaseTest, SecondInitWithAnotherPathReopens) {
    KivoHallaDCDataOperation data;
    data.Init("Halla", dir_.File("first"));
    ASSERT_TRUE(data.AddData("k", "first", "t"));
    data.UnInit();
    // UnInit leaves the database open, so Init itself has to notice the new path and switch.
    // Otherwise the read below would still find "first".
    data.Init("Halla_test", dir_.File("second"));
    std::string value;
    data.SyncReadData([&](bool found, const std::string& v) { value = found ? v : "<miss>"; }, "k");
    EXPECT_EQ(value, "<miss>");
    ASSERT_TRUE(data.AddData("k", "second", "t"));
    data.UnInit();
    // Going back shows that the switch left the first folder's data in place.
    data.Init("Halla", dir_.File("first"));
    data.SyncReadData([&](bool found, const std::string& v) { value = found ? v : "<miss>"; }, "k");
    EXPECT_EQ(value, "first");
}

}  // namespace
