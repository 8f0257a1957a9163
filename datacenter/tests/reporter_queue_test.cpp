#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/reporter/report_buffer.h"
#include "datacenter/kernel/reporter/report_key.h"
#include "datacenter/kernel/reporter/report_queues.h"
#include "datacenter/kernel/reporter/report_store.h"
#include "datacenter/kernel/reporter/reporter_impl.h"
#include "datacenter/tests/reporter_interface_support.h"

namespace kreporter {
namespace {

using testing::Answer;
using testing::AnswerRecorder;
using testing::ScratchDir;

std::shared_ptr<std::string> Text(size_t length, char fill = 'x') {
    return std::make_shared<std::string>(length, fill);
}

std::string Noise(size_t length, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text(length, '\0');
    for (char& c : text)
        c = static_cast<char>('!' + random() % 90);
    return text;
}

ReportItem Item(uint32_t priority, uint32_t sequence, size_t length) {
    ReportItem item;
    item.priority = priority;
    item.sequence = sequence;
    item.value = Text(length);
    return item;
}

TEST(ReportQueues, HighestPriorityNumberLeavesFirstForDumpsLowestFirstForPackages) {
    ReportQueues queues;
    queues.Push(Item(5, 1, 10));
    queues.Push(Item(1, 2, 20));
    queues.Push(Item(5, 3, 30));
    queues.Push(Item(4294967295u, 4, 40));  // compared as unsigned
    EXPECT_EQ(queues.Bytes(), 100u);

    ReportItem item;
    ASSERT_TRUE(queues.TakeOldestOfHighest(&item));
    EXPECT_EQ(item.sequence, 4u);
    ASSERT_TRUE(queues.TakeOldestOfHighest(&item));
    EXPECT_EQ(item.sequence, 1u);
    EXPECT_EQ(queues.Bytes(), 50u);

    std::vector<ReportItem> taken;
    EXPECT_EQ(queues.TakeUpTo(21, &taken), 50u);  // the record that passes the budget goes too
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].sequence, 2u);
    EXPECT_EQ(taken[1].sequence, 3u);
    EXPECT_TRUE(queues.Empty());
    EXPECT_FALSE(queues.TakeOldestOfHighest(&item));
    EXPECT_EQ(queues.TakeUpTo(100, &taken), 0u);
}

class ReportBufferTest : public ::testing::Test {
  protected:
    ReportBufferTest() : buffer_(&store_) {
        store_.Open(dir_.path() + "/db");
        buffer_.SetTrafficCounter(
            [this](TraceType kind, uint64_t bytes) { counted_[kind] += bytes; });
        // A dump budget of 1024 bytes.
        buffer_.Configure(16384, 100ull << 20, 0);
    }

    std::vector<std::string> StoredKeys() {
        uint64_t taken = 0;
        std::vector<std::string> keys;
        for (auto& entry : store_.Load(1ull << 30, &taken))
            keys.push_back(entry.first);
        return keys;
    }

    ScratchDir dir_;
    ReportStore store_;
    ReportBuffer buffer_;
    std::map<TraceType, uint64_t> counted_;
};

TEST_F(ReportBufferTest, RecordsOfLowPriorityNumbersAreStoredOnArrival) {
    struct {
        uint32_t priority;
        uint32_t backup_priority;
        bool stored;
    } cases[] = {{0, 0, true},  {1, 0, false}, {1, 1, true},
                 {2, 1, false}, {0, 3, true},  {3, 3, true}};
    uint32_t sequence = 0;
    for (const auto& c : cases) {
        buffer_.Configure(16384, 100ull << 20, c.backup_priority);
        buffer_.Add(Text(10), ++sequence, c.priority);
        const std::vector<std::string> keys =
            store_.ScanPrefix(std::to_string(c.priority) + "-", 100);
        bool found = false;
        for (const std::string& key : keys)
            found = found || key.substr(key.rfind('-') + 1) == std::to_string(sequence);
        EXPECT_EQ(found, c.stored) << "priority " << c.priority << " backup " << c.backup_priority;
    }
    EXPECT_EQ(buffer_.QueuedCount(), 6u);  // stored records stay queued
    EXPECT_EQ(buffer_.QueuedBytes(), 60u);
    EXPECT_EQ(counted_[TRACE_TYPE_MEM_I_API], 60u);
    EXPECT_EQ(counted_[TRACE_TYPE_DB_I_BACKUP], 40u);
    EXPECT_EQ(buffer_.EstimatedStoreBytes(), 20u);  // half of each stored text
}

TEST_F(ReportBufferTest, DumpMovesTheOldestOfTheHighestPriorityUpToASixteenthOfTheThreshold) {
    buffer_.Configure(16384, 100ull << 20, 0);
    for (uint32_t i = 1; i <= 3; ++i)
        buffer_.Add(Text(300), i, 1);
    for (uint32_t i = 4; i <= 8; ++i)
        buffer_.Add(Text(300), i, 5);
    ASSERT_EQ(buffer_.QueuedBytes(), 2400u);

    const DumpOutcome dumped = buffer_.CheckDump(false);
    EXPECT_EQ(dumped.items, 4u);  // 300, 600, 900, then 1200 passes 1024
    EXPECT_EQ(dumped.bytes, 1200u);
    EXPECT_EQ(buffer_.QueuedBytes(), 1200u);
    EXPECT_EQ(counted_[TRACE_TYPE_MEM_O_DUMP], 1200u);
    const std::vector<std::string> keys = StoredKeys();
    ASSERT_EQ(keys.size(), 4u);
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(PriorityFromKey(keys[i]), 5u);
        EXPECT_EQ(keys[i].substr(keys[i].rfind('-') + 1), std::to_string(4 + i));
    }
}

TEST_F(ReportBufferTest, NoDumpAtOrBelowAThousandBytesNorWhileUploadsCanRunBelowTheThreshold) {
    buffer_.Add(Text(1000), 1, 7);
    EXPECT_EQ(buffer_.CheckDump(false).items, 0u);
    buffer_.Add(Text(1), 2, 7);
    EXPECT_EQ(buffer_.CheckDump(true).items, 0u);  // can upload, 1001 < 16384
    EXPECT_EQ(buffer_.CheckDump(false).items, 2u);

    buffer_.Configure(2048, 100ull << 20, 0);
    buffer_.Add(Text(2048), 3, 7);
    EXPECT_EQ(buffer_.CheckDump(true).items, 1u);  // the threshold is reached
}

TEST_F(ReportBufferTest, LoadsBringDumpedRecordsBackWithTheirKeyPriorityAndNoSequence) {
    for (uint32_t i = 1; i <= 6; ++i)
        buffer_.Add(std::make_shared<std::string>(Noise(400, i)), i, 3);
    buffer_.Configure(1 << 20, 100ull << 20, 0);  // a dump budget of 64 KiB takes all
    ASSERT_EQ(buffer_.CheckDump(false).items, 6u);
    ASSERT_EQ(buffer_.QueuedBytes(), 0u);

    const LoadOutcome loaded = buffer_.LoadFromStore(false);
    EXPECT_EQ(loaded.entries, 6u);
    EXPECT_EQ(loaded.queued, 6u);
    EXPECT_EQ(loaded.bytes, 2400u);
    EXPECT_EQ(counted_[TRACE_TYPE_MEM_I_LOAD], 2400u);
    std::vector<ReportItem> records;
    EXPECT_EQ(buffer_.TakeForPackage(100000, &records), 2400u);
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].priority, 3u);
        EXPECT_EQ(records[i].sequence, 0u);
        EXPECT_TRUE(records[i].HasKey());
        EXPECT_EQ(*records[i].value, Noise(400, i + 1));
    }
}

TEST_F(ReportBufferTest, LoadBudgetIsLargerWhileSpeedLimitedAndNothingLoadsWhenHalfFull) {
    for (uint32_t i = 1; i <= 10; ++i)
        ASSERT_TRUE(store_.Put(MakeItemKey(1, 1000 + i, i), Noise(10000, i)));
    buffer_.Configure(1 << 20, 100ull << 20, 0);
    EXPECT_EQ(buffer_.LoadFromStore(false).queued, 2u);  // 15000 bytes
    ReportBuffer limited(&store_);
    limited.Configure(1 << 20, 100ull << 20, 0);
    EXPECT_EQ(limited.LoadFromStore(true).queued, 3u);  // 30000 bytes

    ReportBuffer full(&store_);
    full.Configure(40000, 100ull << 20, 0);
    full.Add(Text(20000), 1, 9);  // half the threshold queued
    EXPECT_EQ(full.LoadFromStore(false).entries, 0u);
}

TEST_F(ReportBufferTest, ARecordStillInMemoryIsNotLoadedTwice) {
    buffer_.Add(Text(100), 1, 0);  // stored on arrival and queued
    LoadOutcome loaded = buffer_.LoadFromStore(false);
    EXPECT_EQ(loaded.entries, 1u);
    EXPECT_EQ(loaded.queued, 0u);
    EXPECT_EQ(buffer_.QueuedCount(), 1u);

    std::vector<ReportItem> records;
    buffer_.TakeForPackage(3000, &records);
    EXPECT_EQ(buffer_.LoadFromStore(false).queued, 0u);  // in flight counts as in memory
    buffer_.Requeue(&records, 100);
    EXPECT_EQ(buffer_.LoadFromStore(false).queued, 0u);
    EXPECT_EQ(buffer_.QueuedCount(), 1u);
}

TEST_F(ReportBufferTest, PackagesMoveBytesToFlightAndAcknowledgementsDeleteStoredRecords) {
    buffer_.Add(Text(100), 1, 0);  // stored
    buffer_.Add(Text(200), 2, 4);  // memory only
    buffer_.Add(Text(300), 3, 0);  // stored, left behind
    const uint64_t estimate = buffer_.EstimatedStoreBytes();
    ASSERT_GT(estimate, 0u);

    std::vector<ReportItem> records;
    EXPECT_EQ(buffer_.TakeForPackage(150, &records), 400u);  // priority 0 first, then 4
    EXPECT_EQ(buffer_.InFlightBytes(), 400);
    EXPECT_EQ(buffer_.QueuedBytes(), 200u);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sequence, 1u);
    EXPECT_EQ(records[1].sequence, 3u);

    buffer_.Acknowledge(records, 400);
    EXPECT_EQ(buffer_.InFlightBytes(), 0);
    EXPECT_EQ(counted_[TRACE_TYPE_MEM_O_DONE], 400u);
    EXPECT_EQ(counted_[TRACE_TYPE_DB_O_DONE], 400u);
    EXPECT_TRUE(StoredKeys().empty());
    EXPECT_LT(buffer_.EstimatedStoreBytes(), estimate);
}

TEST_F(ReportBufferTest, AcknowledgementNeverTakesTheEstimateBelowZero) {
    buffer_.Add(Text(10), 1, 0);
    std::vector<ReportItem> records;
    buffer_.TakeForPackage(3000, &records);
    buffer_.ClearStoreEstimate();
    buffer_.Acknowledge(records, 10);
    EXPECT_EQ(buffer_.EstimatedStoreBytes(), 0u);
}

TEST_F(ReportBufferTest, RequeuedRecordsKeepTheirKeysAndGoBehindTheirQueue) {
    buffer_.Add(Text(100), 1, 0);
    buffer_.Add(Text(100), 2, 0);
    std::vector<ReportItem> records;
    ASSERT_EQ(buffer_.TakeForPackage(1, &records), 100u);
    const std::string key = *records[0].key;
    buffer_.Requeue(&records, 100);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(buffer_.InFlightBytes(), 0);
    EXPECT_EQ(buffer_.QueuedBytes(), 200u);
    buffer_.TakeForPackage(1000, &records);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sequence, 2u);
    EXPECT_EQ(*records[1].key, key);
}

TEST_F(ReportBufferTest, PassingTheStoreLimitTrimsOnceDownToFifteenSixteenths) {
    const uint64_t limit = 200000;
    buffer_.Configure(100ull << 20, limit, 0);
    for (uint32_t i = 1; i <= 60; ++i)
        buffer_.Add(std::make_shared<std::string>(Noise(10000, i)), i, 0);
    store_.Compact();
    ASSERT_GT(buffer_.EstimatedStoreBytes(), limit);  // 300000 estimated

    const uint64_t dropped = buffer_.CheckStoreLimit();
    EXPECT_GT(dropped, 0u);
    EXPECT_EQ(counted_[TRACE_TYPE_DB_O_DROP], dropped);
    EXPECT_LE(buffer_.EstimatedStoreBytes(), limit);
    EXPECT_EQ(buffer_.CheckStoreLimit(), 0u);  // the measured estimate fits now
    // The newest records went first.
    ASSERT_FALSE(StoredKeys().empty());
    EXPECT_EQ(PriorityFromKey(StoredKeys().front()), 0u);
    EXPECT_EQ(StoredKeys().front().substr(StoredKeys().front().rfind('-') + 1), "1");
}

TEST_F(ReportBufferTest, WithinTheStoreLimitNothingIsTrimmed) {
    buffer_.Add(Text(1000), 1, 0);
    EXPECT_EQ(buffer_.CheckStoreLimit(), 0u);
    EXPECT_EQ(StoredKeys().size(), 1u);
}

TEST(ReportBufferClosedStore, WorksFromMemoryOnly) {
    ReportStore store;  // never opened
    ReportBuffer buffer(&store);
    buffer.Configure(16384, 100ull << 20, 0);
    buffer.Add(Text(2000), 1, 0);
    EXPECT_EQ(buffer.EstimatedStoreBytes(), 0u);  // nothing was written
    EXPECT_EQ(buffer.LoadFromStore(false).entries, 0u);
    EXPECT_EQ(buffer.CheckDump(false).items, 0u);  // dumping would only lose the record
    EXPECT_EQ(buffer.QueuedBytes(), 2000u);
}

class ReporterQueueTest : public ::testing::Test {
  protected:
    ReporterQueueTest() {
        static int count = 0;
        reporter_ = std::make_shared<ReporterImpl>("queue" + std::to_string(++count));
        reporter_->SetCallback(answers_.Callback());
        config_.base_dir = dir_.path();
        config_.device_id = "device";
        config_.speed_kbps = 50;
    }
    size_t CountOf(uint32_t cbid) {
        size_t count = 0;
        for (const Answer& answer : answers_.Answers())
            count += answer.cbid == cbid;
        return count;
    }

    ScratchDir dir_;
    AnswerRecorder answers_;
    ReporterConfig config_;
    std::shared_ptr<ReporterImpl> reporter_;
};

TEST_F(ReporterQueueTest, AnEmptyStoreWhileSpeedLimitedCallsBackOnceAndEndsTheLimit) {
    reporter_->Init(config_);
    reporter_->SyncOnTask([] {});                // the fallback reads the installed configuration
    ASSERT_EQ(reporter_->SetCommonInfo({}), 0);  // ready, with the configured device id
    reporter_->SetSpeedLimit(5);
    reporter_->Resume();  // runs the scheduler, which loads from the empty store
    ASSERT_TRUE(answers_.WaitForAnswer({kCallbackStoreEmpty, 0, 0}));
    reporter_->SyncOnTask([] {});
    EXPECT_FALSE(reporter_->IsSpeedLimited());
    EXPECT_EQ(reporter_->Scheduler().Limiter().rate(), 50 * 1024);
    reporter_->Resume();
    reporter_->SyncOnTask([] {});
    EXPECT_EQ(CountOf(kCallbackStoreEmpty), 1u);
}

TEST_F(ReporterQueueTest, PassingTheStoreLimitDropsRecordsAndCallsBack) {
    config_.store_limit_mb = 1;
    reporter_->Init(config_);
    for (uint32_t i = 0; i < 48; ++i)
        reporter_->Report(Noise(65536, i), 0);
    ASSERT_TRUE(answers_.WaitForAnswer({kCallbackStoreLimit, kErrorStoreDropped, 0}));
    uint64_t estimate = 0;
    reporter_->SyncOnTask([&] { estimate = reporter_->Buffer().EstimatedStoreBytes(); });
    EXPECT_LE(estimate, 1u << 20);
}

TEST_F(ReporterQueueTest, WhileNotReadyQueuedRecordsMoveToTheStore) {
    config_.dump_threshold_mb = 1;  // dumps of 64 KiB
    reporter_->Init(config_);
    for (uint32_t i = 0; i < 4; ++i)
        reporter_->Report(Noise(40000, i), 7);  // memory only
    uint32_t queued = 1;
    reporter_->SyncOnTask([&] { queued = reporter_->Buffer().QueuedBytes(); });
    EXPECT_EQ(queued, 0u);  // every check found more than 1000 bytes queued
    // The next Init loads them back, 15000 bytes at a time: one record here.
    reporter_->Uninit();
    reporter_->Init(config_);
    size_t count = 0;
    reporter_->SyncOnTask([&] { count = reporter_->Buffer().QueuedCount(); });
    EXPECT_EQ(count, 1u);
}

}  // namespace
}  // namespace kreporter
