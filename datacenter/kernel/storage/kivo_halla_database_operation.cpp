#include "datacenter/kernel/storage/kivo_halla_database_operation.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include <leveldb/cache.h>
#include <leveldb/db.h>
#include <leveldb/iterator.h>
#include <leveldb/options.h>
#include <leveldb/write_batch.h>

#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"

namespace KIVO {

namespace {

constexpr int kOpenTries = 5;
constexpr size_t kCacheBytes = 1048576;
constexpr size_t kWriteBufferBytes = 1048576;

leveldb::Options BaseOptions() {
    leveldb::Options options;
    options.create_if_missing = true;
    options.compression = leveldb::kSnappyCompression;
    return options;
}

}  // namespace

KivoHallaDataBaseOperation::KivoHallaDataBaseOperation(const std::string& valueKey)
    : value_key_(valueKey) {}

KivoHallaDataBaseOperation::~KivoHallaDataBaseOperation() {
    Close();
}

void KivoHallaDataBaseOperation::Close() {
    delete db_;
    db_ = nullptr;
    delete cache_;
    cache_ = nullptr;
}

bool KivoHallaDataBaseOperation::OpenDB(const std::string& path) {
    DCS_INFO("[DataBaseOperation::OpenDB] enter");
    if (path.empty()) {
        DCS_ERROR("[DataBaseOperation::OpenDB] dbName is empty");
        return false;
    }
    Close();
    bool corrupt = false;
    for (int attempt = 1; attempt <= kOpenTries; ++attempt) {
        leveldb::Options options = BaseOptions();
        leveldb::Cache* cache = leveldb::NewLRUCache(kCacheBytes);
        options.block_cache = cache;
        options.write_buffer_size = kWriteBufferBytes;
        leveldb::DB* db = nullptr;
        const leveldb::Status status = leveldb::DB::Open(options, path, &db);
        if (status.ok()) {
            db_ = db;
            cache_ = cache;
            return true;
        }
        delete cache;
        DCS_ERROR("[DataBaseOperation::OpenDB] open DataBase failed %s", status.ToString().c_str());
        corrupt = status.IsCorruption();
        if (corrupt) {
            DCS_INFO("[DataBaseOperation::OpenDB] try reapire db");
            leveldb::RepairDB(path, BaseOptions());
        }
    }
    if (corrupt) {
        DeleteDB(path);
    } else {
        // Not damage: the files may be fine once the cause is gone.
        DCS_ERROR("[DataBaseOperation::OpenDB] database left in place, running without it");
    }
    return false;
}

void KivoHallaDataBaseOperation::DeleteDB(const std::string& path) {
    DCS_INFO("[KivoDataBaseOperation::DeleteDB] delete db");
    if (path.empty()) {
        DCS_ERROR("[KivoDataBaseOperation::DeleteDB] dbName is empty");
        return;
    }
    Close();
    leveldb::DestroyDB(path, BaseOptions());
}

bool KivoHallaDataBaseOperation::AddData(const std::string& key, const std::string& value) {
    if (!db_) {
        DCS_INFO("[KivoDataBaseOperation::AddData] db is not opened");
        return false;
    }
    if (key.empty()) {
        DCS_INFO("[KivoDataBaseOperation::AddData] key is empty");
        return false;
    }
    const leveldb::Status status = db_->Put(leveldb::WriteOptions(), key, EncryptData(value));
    if (!status.ok()) {
        DCS_ERROR("[KivoDataBaseOperation::AddData] error %s", status.ToString().c_str());
        return false;
    }
    return true;
}

bool KivoHallaDataBaseOperation::ReadData(const std::string& key, std::string& value) {
    if (!db_) {
        DCS_INFO("[KivoDataBaseOperation::ReadData] db is not opened");
        return false;
    }
    if (key.empty()) {
        DCS_INFO("[KivoDataBaseOperation::ReadData] key is empty");
        return false;
    }
    leveldb::ReadOptions options;
    options.verify_checksums = false;
    options.fill_cache = true;
    std::string stored;
    const leveldb::Status status = db_->Get(options, key, &stored);
    if (!status.ok()) {
        DCS_ERROR("[KivoDataBaseOperation::ReadData] error %s", status.ToString().c_str());
        return false;
    }
    if (stored.empty()) {
        DCS_ERROR("[KivoDataBaseOperation::ReadData] value is empty");
        DeleteData(key);
        return false;
    }
    ApplyValueKey(stored);
    value = std::move(stored);
    return true;
}

bool KivoHallaDataBaseOperation::DeleteData(const std::string& key) {
    if (!db_) {
        DCS_INFO("[KivoDataBaseOperation::DeleteData] db is not opened");
        return false;
    }
    if (key.empty()) {
        DCS_INFO("[KivoDataBaseOperation::DeleateData] key is empty");
        return false;
    }
    const leveldb::Status status = db_->Delete(leveldb::WriteOptions(), key);
    if (!status.ok()) {
        DCS_ERROR("[KivoDataBaseOperation::DeleteData] error %s", status.ToString().c_str());
        return false;
    }
    return true;
}

void KivoHallaDataBaseOperation::IteratorDB(
    const std::function<void(const leveldb::Slice&, const leveldb::Slice&)>& fn) {
    if (!db_) {
        DCS_INFO("[KivoDataBaseOperation::IteratorDB] db is not opened");
        return;
    }
    leveldb::ReadOptions options;
    options.verify_checksums = false;
    options.fill_cache = false;
    std::unique_ptr<leveldb::Iterator> it(db_->NewIterator(options));
    for (it->SeekToFirst(); it->Valid(); it->Next()) {
        if (fn)
            fn(it->key(), it->value());
    }
}

bool KivoHallaDataBaseOperation::ShouldEncrypt(char c) {
    return c != '\0' && c != '\n';
}

std::string KivoHallaDataBaseOperation::EncryptData(const std::string& text) const {
    std::string out = text;
    ApplyValueKey(out);
    return out;
}

void KivoHallaDataBaseOperation::ApplyValueKey(std::string& text) const {
    // The built-in key is held while used; the own one is not copied.
    const std::shared_ptr<const KivoHallaBuiltins> builtins =
        value_key_.empty() ? Builtins() : nullptr;
    const std::string& key = builtins ? builtins->db_default_key : value_key_;
    const size_t n = key.size();
    if (n == 0 || text.empty())
        return;
    // The key repeated, so that any eight bytes of it from a phase below n
    // can be read at once.
    std::string stream = key;
    while (stream.size() < n + 8)
        stream += key;
    char* bytes = &text[0];
    const size_t size = text.size();
    size_t i = 0;
    size_t k = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t plain;
        uint64_t keyWord;
        std::memcpy(&plain, bytes + i, 8);
        std::memcpy(&keyWord, stream.data() + k, 8);
        const uint64_t scrambled = plain ^ keyWord;
        const uint64_t kept = ReservedBytes(plain) | ReservedBytes(scrambled);
        const uint64_t out = (scrambled & ~kept) | (plain & kept);
        std::memcpy(bytes + i, &out, 8);
        k = (k + 8) % n;
    }
    for (; i < size; ++i) {
        const char c = bytes[i];
        const char x = static_cast<char>(c ^ key[k]);
        if (ShouldEncrypt(c) && ShouldEncrypt(x))
            bytes[i] = x;
        if (++k == n)
            k = 0;
    }
}

uint64_t KivoHallaDataBaseOperation::ReservedBytes(uint64_t word) {
    // 0xff in each byte that is NUL or newline, else 0 (exact per byte).
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fULL;
    constexpr uint64_t kNewlines = 0x0a0a0a0a0a0a0a0aULL;
    const auto zeroBytes = [](uint64_t v) { return ~(((v & kLow7) + kLow7) | v | kLow7); };
    const uint64_t high = zeroBytes(word) | zeroBytes(word ^ kNewlines);
    return (high >> 7) * 0xff;
}

}  // namespace KIVO
