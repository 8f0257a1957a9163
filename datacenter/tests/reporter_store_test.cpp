#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <leveldb/db.h>

#include "datacenter/kernel/reporter/report_key.h"
#include "datacenter/kernel/reporter/report_store.h"
#include "datacenter/kernel/reporter/report_value_scramble.h"
#include "datacenter/kernel/reporter/reporter_settings.h"
#include "datacenter/tests/reporter_interface_support.h"

namespace kreporter {
namespace {

using testing::ScratchDir;

std::string Noise(size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text(length, '\0');
    for (char& c : text)
        c = static_cast<char>('!' + random() % 90);
    return text;
}

// The raw stored bytes, read with the store closed.
bool ReadRaw(const std::string& path, const std::string& key, std::string* value) {
    leveldb::DB* db = nullptr;
    leveldb::Options options;
    if (!leveldb::DB::Open(options, path, &db).ok())
        return false;
    const bool found = db->Get(leveldb::ReadOptions(), key, value).ok();
    delete db;
    return found;
}

void WriteRaw(const std::string& path, const std::string& key, const std::string& value) {
    leveldb::DB* db = nullptr;
    leveldb::Options options;
    options.create_if_missing = true;
    ASSERT_TRUE(leveldb::DB::Open(options, path, &db).ok());
    ASSERT_TRUE(db->Put(leveldb::WriteOptions(), key, value).ok());
    delete db;
}

class ReportStoreTest : public ::testing::Test {
  protected:
    std::string Path() const { return dir_.path() + "/db"; }

    ScratchDir dir_;
    ReportStore store_;
};

TEST_F(ReportStoreTest, EverythingIsEmptyUntilOpened) {
    std::string value;
    uint64_t taken = 7;
    uint64_t dropped = 7;
    EXPECT_FALSE(store_.IsOpen());
    EXPECT_EQ(store_.Size(), 0u);
    EXPECT_FLOAT_EQ(store_.Ratio(), 1.0f);
    EXPECT_FALSE(store_.Put("k", "v"));
    EXPECT_FALSE(store_.Get("k", &value));
    EXPECT_FALSE(store_.Delete("k"));
    EXPECT_EQ(store_.DeleteKeys({"k"}), 0u);
    EXPECT_EQ(store_.Trim(0, &dropped), 0u);
    EXPECT_EQ(dropped, 0u);
    EXPECT_TRUE(store_.Load(100, &taken).empty());
    EXPECT_EQ(taken, 0u);
    EXPECT_TRUE(store_.ScanPriority(0).empty());
    EXPECT_FALSE(store_.Reopen(Path()));

    ASSERT_TRUE(store_.Open(Path()));
    EXPECT_FLOAT_EQ(store_.Ratio(), 0.5f);
    EXPECT_EQ(store_.Size(), 0u);
}

TEST_F(ReportStoreTest, ValuesAreScrambledOnDiskAndReadBackUnchanged) {
    const std::string key = CurrentReporterBuiltins()->store_scramble_key;
    const std::vector<std::string> values = {
        "{\"report_type\":\"Execute\",\"api\":\"/room/attend\"}",
        key + key + key,         // every byte equals its key character
        "line\nfeeds\n\nand\n",  // line feeds stay put
        std::string("nul\0inside", 10),
        std::string(1, static_cast<char>(key[0] ^ '\n')),  // would scramble into a line feed
    };
    ASSERT_TRUE(store_.Open(Path()));
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(store_.Put("0-1-" + std::to_string(i), values[i])) << i;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string read;
        ASSERT_TRUE(store_.Get("0-1-" + std::to_string(i), &read)) << i;
        EXPECT_EQ(read, values[i]) << i;
    }
    store_.Close();

    std::string raw;
    ASSERT_TRUE(ReadRaw(Path(), "0-1-0", &raw));
    EXPECT_EQ(raw.size(), values[0].size());
    EXPECT_NE(raw, values[0]);
    EXPECT_EQ(raw.find("report_type"), std::string::npos);
    ASSERT_TRUE(ReadRaw(Path(), "0-1-2", &raw));
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\n'), 4);
}

TEST(ReportValueScramble, IsItsOwnInverseForEveryByte) {
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 256; ++c)
            all.push_back(static_cast<char>(c));
    const std::string key = CurrentReporterBuiltins()->store_scramble_key;
    ASSERT_EQ(key.size(), 3u);
    const std::string scrambled = ScrambleValue(all, key);
    ASSERT_EQ(scrambled.size(), all.size());
    EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '\n'),
              std::count(all.begin(), all.end(), '\n'));
    EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '\0'),
              std::count(all.begin(), all.end(), '\0'));
    EXPECT_EQ(ScrambleValue(scrambled, key), all);
}

TEST_F(ReportStoreTest, RefusesEmptyKeysAndValues) {
    ASSERT_TRUE(store_.Open(Path()));
    EXPECT_FALSE(store_.Put("", "v"));
    EXPECT_FALSE(store_.Put("k", ""));
    EXPECT_FALSE(store_.Delete(""));
    EXPECT_EQ(store_.DeleteKeys({}), 0u);
}

TEST_F(ReportStoreTest, AnEntryStoredEmptyIsDeletedOnRead) {
    WriteRaw(Path(), "0-1-1", "");
    ASSERT_TRUE(store_.Open(Path()));
    std::string value = "unchanged";
    EXPECT_FALSE(store_.Get("0-1-1", &value));
    EXPECT_EQ(value, "unchanged");
    store_.Close();
    std::string raw;
    EXPECT_FALSE(ReadRaw(Path(), "0-1-1", &raw));
}

TEST_F(ReportStoreTest, OpeningThePathAgainReusesTheHandle) {
    ASSERT_TRUE(store_.Open(Path()));
    ASSERT_TRUE(store_.Put("1-1-1", "kept"));
    ASSERT_TRUE(store_.Open(Path()));  // a second leveldb open would fail on its lock
    std::string value;
    EXPECT_TRUE(store_.Get("1-1-1", &value));
    EXPECT_EQ(value, "kept");
}

TEST_F(ReportStoreTest, LoadStopsWithTheEntryThatReachesTheBudget) {
    ASSERT_TRUE(store_.Open(Path()));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(store_.Put("1-100-" + std::to_string(i), Noise(10000, i)));
    uint64_t taken = 0;
    StoreEntries entries = store_.Load(15000, &taken);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(taken, 20000u);
    EXPECT_EQ(entries[0].first, "1-100-0");
    EXPECT_EQ(entries[0].second, Noise(10000, 0));
    EXPECT_EQ(entries[1].first, "1-100-1");
}

TEST_F(ReportStoreTest, KeysSortByThePriorityText) {
    ASSERT_TRUE(store_.Open(Path()));
    ASSERT_TRUE(store_.Put(MakeItemKey(2, 1000, 1), "two"));
    ASSERT_TRUE(store_.Put(MakeItemKey(10, 2000, 2), "ten"));
    uint64_t taken = 0;
    StoreEntries entries = store_.Load(100, &taken);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, "ten");
    EXPECT_EQ(entries[1].second, "two");
}

TEST_F(ReportStoreTest, ScanPriorityGivesAtMostThirtyKeysOfThatPriority) {
    ASSERT_TRUE(store_.Open(Path()));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store_.Put(MakeItemKey(1, 1000 + i, i + 1), "x"));
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(store_.Put(MakeItemKey(11, 1000 + i, i + 1), "x"));
        ASSERT_TRUE(store_.Put(MakeItemKey(2, 1000 + i, i + 1), "x"));
    }
    std::vector<std::string> keys = store_.ScanPriority(1);
    ASSERT_EQ(keys.size(), 30u);
    for (const std::string& key : keys)
        EXPECT_EQ(key.rfind("1-", 0), 0u) << key;
    EXPECT_EQ(keys.front(), MakeItemKey(1, 1000, 1));
    EXPECT_EQ(store_.ScanPriority(2).size(), 5u);
}

TEST_F(ReportStoreTest, DeleteKeysRemovesThemInOneBatch) {
    ASSERT_TRUE(store_.Open(Path()));
    ASSERT_TRUE(store_.Put("1-1-1", "a"));
    ASSERT_TRUE(store_.Put("1-1-2", "b"));
    ASSERT_TRUE(store_.Put("1-1-3", "c"));
    EXPECT_GT(store_.DeleteKeys({"1-1-1", "1-1-3"}), 0u);
    std::string value;
    EXPECT_FALSE(store_.Get("1-1-1", &value));
    EXPECT_TRUE(store_.Get("1-1-2", &value));
    EXPECT_FALSE(store_.Get("1-1-3", &value));
}

TEST_F(ReportStoreTest, TrimWithinTheTargetDeletesNothing) {
    ASSERT_TRUE(store_.Open(Path()));
    ASSERT_TRUE(store_.Put("1-1-1", Noise(5000, 1)));
    const uint64_t size = store_.Compact();
    uint64_t dropped = 99;
    EXPECT_EQ(store_.Trim(size + 1000, &dropped), size);
    EXPECT_EQ(dropped, 0u);
    std::string value;
    EXPECT_TRUE(store_.Get("1-1-1", &value));
}

TEST_F(ReportStoreTest, TrimDropsTheLastKeysUntilTheStoreFitsAndMeasuresTheResult) {
    ASSERT_TRUE(store_.Open(Path()));
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(store_.Put(MakeItemKey(1, 1000 + i, i + 1), Noise(10000, i)));
    const uint64_t before = store_.Compact();
    ASSERT_GT(before, 300000u);
    const uint64_t target = before / 2;

    uint64_t dropped = 0;
    const uint64_t after = store_.Trim(target, &dropped);
    EXPECT_GE(dropped, before - target);
    EXPECT_LT(dropped, before - target + 20000);
    // The measured size shows the deletions, so a caller's next check does not trim again.
    EXPECT_LE(after, target + 20000);
    EXPECT_EQ(store_.Size(), after);
    EXPECT_LT(store_.Ratio(), 0.5f);  // deletions cost only their keys

    std::string value;
    EXPECT_TRUE(store_.Get(MakeItemKey(1, 1000, 1), &value));
    EXPECT_FALSE(store_.Get(MakeItemKey(1, 1039, 40), &value));
    uint64_t again = 0;
    store_.Trim(after, &again);
    EXPECT_EQ(again, 0u);
}

TEST_F(ReportStoreTest, TrimDoesNotDropLiveRecordsForSpaceThatDeletionsAlreadyFreed) {
    ASSERT_TRUE(store_.Open(Path()));
    std::vector<std::string> acknowledged;
    for (int i = 0; i < 40; ++i) {
        const std::string key = MakeItemKey(1, 1000 + i, i + 1);
        ASSERT_TRUE(store_.Put(key, Noise(10000, i)));
        if (i != 0 && i != 39)  // the live ones span the whole range
            acknowledged.push_back(key);
    }
    store_.Compact();
    store_.DeleteKeys(acknowledged);  // only tombstones until the next compaction
    ASSERT_GT(store_.Size(), 300000u);

    uint64_t dropped = 99;
    EXPECT_LT(store_.Trim(100000, &dropped), 100000u);
    EXPECT_EQ(dropped, 0u);
    std::string value;
    EXPECT_TRUE(store_.Get(MakeItemKey(1, 1000, 1), &value));
    EXPECT_TRUE(store_.Get(MakeItemKey(1, 1039, 40), &value));
}

TEST_F(ReportStoreTest, ACorruptedManifestIsRepairedOnOpen) {
    ASSERT_TRUE(store_.Open(Path()));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store_.Put(MakeItemKey(0, 1000 + i, i + 1), Noise(2000, i)));
    store_.Compact();
    store_.Close();
    std::string manifest;
    for (const auto& entry : std::filesystem::directory_iterator(Path()))
        if (entry.path().filename().string().rfind("MANIFEST-", 0) == 0)
            manifest = entry.path().string();
    ASSERT_FALSE(manifest.empty());
    std::ofstream(manifest, std::ios::binary | std::ios::trunc) << "not a manifest";

    ReportStore reopened;
    ASSERT_TRUE(reopened.Open(Path()));
    std::string value;
    EXPECT_TRUE(reopened.Get(MakeItemKey(0, 1002, 3), &value));
    EXPECT_EQ(value, Noise(2000, 2));
}

TEST_F(ReportStoreTest, ReopenStartsAFreshDatabase) {
    ASSERT_TRUE(store_.Open(Path()));
    ASSERT_TRUE(store_.Put("1-1-1", "old"));
    ASSERT_TRUE(store_.Reopen(Path()));
    std::string value;
    EXPECT_FALSE(store_.Get("1-1-1", &value));
    EXPECT_TRUE(store_.Put("1-1-1", "new"));
}

TEST(ReportKey, PriorityIsReadBackFromTheFirstPart) {
    struct {
        std::string key;
        uint32_t priority;
    } cases[] = {
        {MakeItemKey(3, 1700000000123ull, 9), 3},
        {MakeItemKey(10, 1, 1), 10},
        {MakeItemKey(4294967295u, 1, 1), 4294967295u},
        {"0-0-0", 0},
        {"abc", 0},
        {"x-1-2", 0},
        {"1-2", 0},
        {"-1-2", 0},
        {"99999999999-1-2", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PriorityFromKey(c.key), c.priority) << c.key;
    EXPECT_EQ(MakeItemKey(3, 1700000000123ull, 9), "3-1700000000123-9");
}

}  // namespace
}  // namespace kreporter
