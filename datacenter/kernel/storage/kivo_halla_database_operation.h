// KIVO::KivoHallaDataBaseOperation: one leveldb database with its values
// scrambled by a fixed key (keys are stored as they are).
//
// Not thread-safe: its owner runs every call on one task. Errors are
// results and log lines; nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace leveldb {
class Cache;
class DB;
class Slice;
}  // namespace leveldb

namespace KIVO {

class KivoHallaDataBaseOperation {
  public:
    explicit KivoHallaDataBaseOperation(const std::string& valueKey);
    ~KivoHallaDataBaseOperation();
    KivoHallaDataBaseOperation(const KivoHallaDataBaseOperation&) = delete;
    KivoHallaDataBaseOperation& operator=(const KivoHallaDataBaseOperation&) = delete;

    // Up to 5 tries, repairing between tries when leveldb reports
    // corruption. Only a corruption that repair did not mend destroys the
    // database; other failures (lock held, permissions, disk full) leave the
    // files and answer false.
    bool OpenDB(const std::string& path);
    bool IsOpen() const { return db_ != nullptr; }
    // Closes and destroys the database at `path`.
    void DeleteDB(const std::string& path);
    bool AddData(const std::string& key, const std::string& value);
    // False for a missing key (out untouched) and for an empty stored value,
    // which is deleted.
    bool ReadData(const std::string& key, std::string& value);
    // True also for a key that did not exist.
    bool DeleteData(const std::string& key);
    // Raw key and still-scrambled value of every record, in key order.
    void IteratorDB(const std::function<void(const leveldb::Slice&, const leveldb::Slice&)>& fn);
    // Its own inverse; NUL and newline bytes never appear where there were
    // none. An empty value key falls back to the built-in default key.
    std::string EncryptData(const std::string& text) const;
    static bool ShouldEncrypt(char c);

  private:
    // EncryptData in place, eight bytes at a time.
    void ApplyValueKey(std::string& text) const;
    // 0xff in each byte of `word` that ShouldEncrypt refuses, else 0.
    static uint64_t ReservedBytes(uint64_t word);
    void Close();

    std::string value_key_;
    leveldb::DB* db_ = nullptr;
    leveldb::Cache* cache_ = nullptr;
};

}  // namespace KIVO
