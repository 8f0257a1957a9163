// A reporter's store: the records that must survive memory pressure or a
// restart, in a leveldb database of its own. Values are kept scrambled.
//
// The database wrapper is created by the first Open and dropped by Close.
// Every operation gives 0, false or an empty result while the store is not
// open (or its open failed). Not thread-safe: used only on the reporter's task.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kreporter {

class ReportDB;

using StoreEntries = std::vector<std::pair<std::string, std::string>>;

class ReportStore {
  public:
    ReportStore();
    ~ReportStore();
    ReportStore(const ReportStore&) = delete;
    ReportStore& operator=(const ReportStore&) = delete;

    // Creates the folder when missing; repairs, and as a last resort erases,
    // a database that does not open.
    bool Open(const std::string& path);
    bool IsOpen() const;
    // Approximate bytes of the whole key range; 0 when empty.
    uint64_t Size();
    // Store bytes per record byte; 1 while there is no wrapper.
    float Ratio() const;
    // Refused for an empty key or value.
    bool Put(const std::string& key, const std::string& value);
    // An entry stored with an empty value is deleted and reported as not found.
    bool Get(const std::string& key, std::string* value);
    bool Delete(const std::string& key);
    // One write batch; returns its approximate size (taken as the bytes freed).
    uint64_t DeleteKeys(const std::vector<std::string>& keys);
    // Deletes entries from the end of the key order until the store is
    // expected to fit `target`; returns the size then, with the value bytes
    // deleted in `dropped`.
    uint64_t Trim(uint64_t target, uint64_t* dropped);
    // Entries from the first key on until their value bytes reach the budget
    // (the last one may pass it), in key order.
    StoreEntries Load(uint64_t budget, uint64_t* taken);
    uint64_t Compact();
    void Close();
    // Destroys the database at the path and opens a fresh one; false when
    // the store was never opened.
    bool Reopen(const std::string& path);
    std::vector<std::string> ScanPrefix(const std::string& prefix, size_t max_count);
    // Keys of one priority, at most 30.
    std::vector<std::string> ScanPriority(uint32_t priority);

  private:
    std::unique_ptr<ReportDB> db_;
};

}  // namespace kreporter
