#include "datacenter/kernel/serializer/kivo_halla_sequence_serializer.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/task/kivo_queue_runner.h"
#include "base/task/kivo_task.h"

namespace {

using KIVO::KivoHallaSequenceSerializer;

std::string Note(unsigned long long seq) {
    return "{\"seq\":" + std::to_string(seq) + "}";
}

// A serializer with recording hooks, fed on its own main task like the
// room modules do.
class SerializerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ = new CKIVOTaskBase("halladc_mt", 10, 1);
        ASSERT_TRUE(main_->Start());
        serializer_ = std::make_unique<KivoHallaSequenceSerializer>(1, "serializer_test");
        serializer_->SetMainTask(main_);
        auto seq_of = [](const KIVO::UTILS::KivoJsonParser& p) {
            return static_cast<unsigned long long>(p["seq"]);
        };
        serializer_->m_cbNotifySeq = seq_of;
        serializer_->m_cbFetchSeq = seq_of;
        serializer_->m_cbNotify = [this](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            delivered_.push_back(KIVO::UTILS::KivoJsonParser(text.c_str())["seq"]);
            changed_.notify_all();
        };
        serializer_->m_cbFetchResult = [this](const std::string& text, bool flag) {
            std::lock_guard<std::mutex> lock(mutex_);
            fetched_.push_back(KIVO::UTILS::KivoJsonParser(text.c_str())["seq"]);
            last_flag_ = flag;
        };
        serializer_->m_cbFetch = [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++fetches_;
            changed_.notify_all();
        };
    }
    void TearDown() override {
        if (serializer_)
            OnMain([this] { serializer_.reset(); });
        main_->Stop();
        main_->Release();
    }

    void OnMain(const std::function<void()>& job) { runner_.sync_job(job, main_); }
    void Notify(unsigned long long seq) {
        OnMain([&] { serializer_->RemoteNotify(Note(seq)); });
    }
    void Fetch(unsigned long long seq) {
        OnMain([&] { serializer_->RemoteFetch(Note(seq), true); });
    }
    bool HeartBeat(unsigned int seq) {
        bool asked = false;
        OnMain([&] { asked = serializer_->RemoteHeartBeat(seq); });
        return asked;
    }
    // Local seq 10 through a fetch.
    void StartAt10() {
        Fetch(10);
        ASSERT_EQ(serializer_->LocalSeq(), 10u);
    }
    std::vector<unsigned long long> Delivered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return delivered_;
    }
    int Fetches() {
        std::lock_guard<std::mutex> lock(mutex_);
        return fetches_;
    }
    bool WaitForFetches(int count, int ms = 5000) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(ms),
                                 [&] { return fetches_ >= count; });
    }

    CKIVOTaskBase* main_ = nullptr;
    KIVO::UTILS::CKivoQueueRunner runner_;
    std::unique_ptr<KivoHallaSequenceSerializer> serializer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<unsigned long long> delivered_;
    std::vector<unsigned long long> fetched_;
    bool last_flag_ = false;
    int fetches_ = 0;
};

TEST_F(SerializerTest, FreshStreamHandsOnZeroOrOneAndCachesOthers) {
    Notify(1);
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{1}));
    EXPECT_EQ(serializer_->LocalSeq(), 1u);
}

TEST_F(SerializerTest, GapClosedByMissingNotificationFlushesInOrderWithoutTimer) {
    StartAt10();
    Notify(12);
    EXPECT_TRUE(Delivered().empty());
    Notify(11);
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12}));
    EXPECT_EQ(serializer_->LocalSeq(), 12u);
    // The cancelled timer must not flush or fetch later.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Fetches(), 0);
}

TEST_F(SerializerTest, EntriesLeftAfterAFlushKeepTheTimerArmed) {
    StartAt10();
    Notify(12);
    Notify(14);
    Notify(11);
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12}));
    EXPECT_FALSE(HeartBeat(20));  // cache not empty: no fetch from heartbeats
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12, 14}));
    EXPECT_EQ(serializer_->LocalSeq(), 12u);
}

TEST_F(SerializerTest, UnclosedGapIsFlushedByTheTimerThenFetched) {
    StartAt10();
    Notify(13);
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{13}));
    EXPECT_EQ(serializer_->LocalSeq(), 10u);
    Fetch(13);
    EXPECT_EQ(serializer_->LocalSeq(), 13u);
    EXPECT_EQ(fetched_.back(), 13u);
    EXPECT_TRUE(last_flag_);
}

TEST_F(SerializerTest, BehindIsDroppedAndTheLastSeqIsHandedOnAgain) {
    StartAt10();
    Notify(9);
    EXPECT_TRUE(Delivered().empty());
    Notify(10);
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{10}));
    EXPECT_EQ(serializer_->LocalSeq(), 10u);
}

TEST_F(SerializerTest, HeartBeatAsksForAFetchOnlyWhenBehindWithAnEmptyCache) {
    StartAt10();
    EXPECT_FALSE(HeartBeat(10));
    EXPECT_EQ(Fetches(), 0);
    EXPECT_TRUE(HeartBeat(11));
    EXPECT_EQ(Fetches(), 1);
    Notify(15);
    EXPECT_FALSE(HeartBeat(11));
    EXPECT_EQ(Fetches(), 1);
}

TEST_F(SerializerTest, FetchHandsOnCachedUpToItsSeqAndRearmsForTheRest) {
    StartAt10();
    Notify(12);
    Notify(25);
    Notify(11);  // 11 and 12 out; 25 stays with the timer armed
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12}));
    Fetch(20);
    EXPECT_EQ(serializer_->LocalSeq(), 20u);
    EXPECT_EQ(fetched_.back(), 20u);
    ASSERT_TRUE(WaitForFetches(1));
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12, 25}));
}

TEST_F(SerializerTest, FetchStopsAtTheFirstEntryThatDoesNotContinue) {
    StartAt10();
    Notify(13);
    Notify(16);
    Fetch(20);  // 13 does not continue 10: nothing handed on, both stay cached
    EXPECT_TRUE(Delivered().empty());
    EXPECT_EQ(serializer_->LocalSeq(), 20u);
    ASSERT_TRUE(WaitForFetches(1));  // the timer drops both, being behind 20
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(SerializerTest, ChainedGapsCloseOneAfterAnother) {
    StartAt10();
    Notify(13);
    Notify(11);  // 11 out, 13 remains
    Notify(12);  // 12 and 13 out
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{11, 12, 13}));
    EXPECT_EQ(serializer_->LocalSeq(), 13u);
}

TEST_F(SerializerTest, StaleFetchIsDropped) {
    StartAt10();
    Fetch(5);
    EXPECT_EQ(serializer_->LocalSeq(), 10u);
    EXPECT_EQ(fetched_.size(), 1u);
}

TEST_F(SerializerTest, ResetEmptiesTheCacheAndStopsTheTimer) {
    StartAt10();
    Notify(14);
    OnMain([&] { serializer_->Reset(); });
    EXPECT_EQ(serializer_->LocalSeq(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(Fetches(), 0);
    EXPECT_TRUE(Delivered().empty());
    // Fresh again: 1 goes straight through.
    Notify(1);
    EXPECT_EQ(Delivered(), (std::vector<unsigned long long>{1}));
}

TEST_F(SerializerTest, DestroyedWithAPendingFlushDoesNotRunIt) {
    StartAt10();
    Notify(14);
    // Hold the main task so the timer's flush queues behind us, then destroy
    // the serializer before the flush gets its turn.
    OnMain([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1400));
        serializer_.reset();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Fetches(), 0);
    EXPECT_TRUE(Delivered().empty());
}

}  // namespace
