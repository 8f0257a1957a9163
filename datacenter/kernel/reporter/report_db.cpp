#include "datacenter/kernel/reporter/report_db.h"

#include <algorithm>

#include <leveldb/iterator.h>
#include <leveldb/write_batch.h>

#include "base/io/kivo_directory.h"
#include "datacenter/kernel/reporter/report_value_scramble.h"
#include "datacenter/kernel/reporter/reporter_settings.h"

namespace kreporter {
namespace {

constexpr int kOpenAttempts = 6;
constexpr int kDestroyAfterAttempt = 5;
constexpr size_t kBufferBytes = 1048576;

// The smallest key that sorts after `key`, so a range ending there holds `key`.
std::string KeyAfter(const std::string& key) {
    return key + std::string(1, '\0');
}

}  // namespace

ReportDB::ReportDB()
    : scramble_key_(CurrentReporterBuiltins()->store_scramble_key),
      cache_(leveldb::NewLRUCache(kBufferBytes)) {
    options_.create_if_missing = true;
    options_.write_buffer_size = kBufferBytes;
    options_.block_cache = cache_.get();
    options_.compression = leveldb::kSnappyCompression;
    options_.reuse_logs = true;
    write_options_.sync = false;
    read_options_.verify_checksums = false;
    read_options_.fill_cache = false;
}

ReportDB::~ReportDB() {
    db_ = nullptr;
    handles_.clear();  // before the block cache they use
}

leveldb::DB* ReportDB::OpenWithRecovery(const std::string& path) {
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        leveldb::DB* raw = nullptr;
        leveldb::Status status = leveldb::DB::Open(options_, path, &raw);
        if (status.ok())
            return raw;
        delete raw;
        if (status.IsCorruption())
            leveldb::RepairDB(path, options_);
        if (attempt == kDestroyAfterAttempt)
            leveldb::DestroyDB(path, options_);
    }
    return nullptr;
}

bool ReportDB::Open(const std::string& path) {
    if (!kivo::io::CDirectory::IsExisted(path.c_str()))
        kivo::io::CDirectory::Create(path.c_str());
    path_ = path;
    auto found = handles_.find(path);
    if (found != handles_.end()) {
        db_ = found->second.get();
        return true;
    }
    db_ = OpenWithRecovery(path);
    if (!db_)
        return false;
    handles_[path].reset(db_);
    return true;
}

void ReportDB::CloseHandle(const std::string& path) {
    auto found = handles_.find(path);
    if (found == handles_.end())
        return;
    if (db_ == found->second.get())
        db_ = nullptr;
    handles_.erase(found);
}

bool ReportDB::Reopen(const std::string& path) {
    if (path_.empty())
        return false;
    CloseHandle(path);
    leveldb::DestroyDB(path, options_);
    return Open(path);
}

uint64_t ReportDB::Size() {
    if (!db_)
        return 0;
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(read_options_));
    it->SeekToFirst();
    if (!it->Valid())
        return 0;
    const std::string first = it->key().ToString();
    it->SeekToLast();
    const std::string limit = KeyAfter(it->key().ToString());
    leveldb::Range range(first, limit);
    uint64_t size = 0;
    db_->GetApproximateSizes(&range, 1, &size);
    return size;
}

bool ReportDB::Put(const std::string& key, const std::string& value) {
    if (!db_ || key.empty() || value.empty())
        return false;
    return db_->Put(write_options_, key, ScrambleValue(value, scramble_key_)).ok();
}

bool ReportDB::Get(const std::string& key, std::string* value) {
    if (!db_ || key.empty())
        return false;
    std::string stored;
    if (!db_->Get(read_options_, key, &stored).ok())
        return false;
    if (stored.empty()) {
        db_->Delete(write_options_, key);
        return false;
    }
    *value = ScrambleValue(stored, scramble_key_);
    return true;
}

bool ReportDB::Delete(const std::string& key) {
    if (!db_ || key.empty())
        return false;
    return db_->Delete(write_options_, key).ok();
}

uint64_t ReportDB::DeleteKeys(const std::vector<std::string>& keys) {
    if (!db_ || keys.empty())
        return 0;
    leveldb::WriteBatch batch;
    for (const std::string& key : keys)
        batch.Delete(key);
    const uint64_t size = batch.ApproximateSize();
    db_->Write(write_options_, &batch);
    return size;
}

uint64_t ReportDB::Trim(uint64_t target, uint64_t* dropped) {
    if (dropped)
        *dropped = 0;
    if (!db_)
        return 0;
    uint64_t before = Size();
    if (before <= target)
        return before;
    // The measured size still counts entries deleted since the last
    // compaction; dropping live records against it would drop too many.
    db_->CompactRange(nullptr, nullptr);
    before = Size();
    if (before <= target)
        return before;
    leveldb::WriteBatch batch;
    uint64_t sum = 0;
    std::string lowest_deleted;
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(read_options_));
    for (it->SeekToLast(); it->Valid(); it->Prev()) {
        batch.Delete(it->key());
        sum += it->value().size();
        lowest_deleted = it->key().ToString();
        if (before - std::min(before, sum) <= target)
            break;
    }
    it.reset();
    if (sum > 0)
        ratio_ = static_cast<float>(batch.ApproximateSize()) / static_cast<float>(sum);
    db_->Write(write_options_, &batch);
    if (dropped)
        *dropped = sum;
    // Deletions only show in the measured size once compacted; an estimate
    // taken before would stay above the target and trim the store empty.
    if (!lowest_deleted.empty()) {
        leveldb::Slice begin(lowest_deleted);
        db_->CompactRange(&begin, nullptr);
    }
    return Size();
}

StoreEntries ReportDB::Load(uint64_t budget, uint64_t* taken) {
    StoreEntries entries;
    uint64_t bytes = 0;
    if (db_) {
        std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(read_options_));
        for (it->SeekToFirst(); it->Valid() && bytes < budget; it->Next()) {
            entries.emplace_back(it->key().ToString(),
                                 ScrambleValue(it->value().ToString(), scramble_key_));
            bytes += it->value().size();
        }
    }
    if (taken)
        *taken = bytes;
    return entries;
}

uint64_t ReportDB::Compact() {
    if (!db_)
        return 0;
    db_->CompactRange(nullptr, nullptr);
    return Size();
}

std::vector<std::string> ReportDB::ScanPrefix(const std::string& prefix, size_t max_count) {
    std::vector<std::string> keys;
    if (!db_)
        return keys;
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(read_options_));
    for (it->Seek(prefix); it->Valid() && keys.size() < max_count; it->Next()) {
        if (!it->key().starts_with(prefix))
            break;
        keys.push_back(it->key().ToString());
    }
    return keys;
}

}  // namespace kreporter
