// The leveldb database behind a reporter's store (see report_store.h for the
// contract of each operation).
//
// Handles opened here stay open, one per path, until the wrapper is
// destroyed, so reopening a path reuses its handle. Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <leveldb/cache.h>
#include <leveldb/db.h>
#include <leveldb/options.h>

#include "datacenter/kernel/reporter/report_store.h"

namespace kreporter {

class ReportDB {
  public:
    ReportDB();
    ~ReportDB();
    ReportDB(const ReportDB&) = delete;
    ReportDB& operator=(const ReportDB&) = delete;

    bool Open(const std::string& path);
    bool IsOpen() const { return db_ != nullptr; }
    uint64_t Size();
    float Ratio() const { return ratio_; }
    bool Put(const std::string& key, const std::string& value);
    bool Get(const std::string& key, std::string* value);
    bool Delete(const std::string& key);
    uint64_t DeleteKeys(const std::vector<std::string>& keys);
    uint64_t Trim(uint64_t target, uint64_t* dropped);
    StoreEntries Load(uint64_t budget, uint64_t* taken);
    uint64_t Compact();
    bool Reopen(const std::string& path);
    std::vector<std::string> ScanPrefix(const std::string& prefix, size_t max_count);

  private:
    leveldb::DB* OpenWithRecovery(const std::string& path);
    void CloseHandle(const std::string& path);

    const std::string scramble_key_;  // taken once, so one database never mixes keys
    std::map<std::string, std::unique_ptr<leveldb::DB>> handles_;
    leveldb::DB* db_ = nullptr;
    std::string path_;
    std::unique_ptr<leveldb::Cache> cache_;
    leveldb::Options options_;
    leveldb::WriteOptions write_options_;
    leveldb::ReadOptions read_options_;
    float ratio_ = 0.5f;
};

}  // namespace kreporter
