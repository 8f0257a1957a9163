#include "datacenter/kernel/reporter/report_store.h"

#include "datacenter/kernel/reporter/report_db.h"

namespace kreporter {
namespace {

constexpr size_t kPriorityScanLimit = 30;

}  // namespace

ReportStore::ReportStore() = default;
ReportStore::~ReportStore() = default;

bool ReportStore::Open(const std::string& path) {
    if (!db_)
        db_ = std::make_unique<ReportDB>();
    return db_->Open(path);
}

bool ReportStore::IsOpen() const {
    return db_ && db_->IsOpen();
}

uint64_t ReportStore::Size() {
    return IsOpen() ? db_->Size() : 0;
}

float ReportStore::Ratio() const {
    return db_ ? db_->Ratio() : 1.0f;
}

bool ReportStore::Put(const std::string& key, const std::string& value) {
    return IsOpen() && db_->Put(key, value);
}

bool ReportStore::Get(const std::string& key, std::string* value) {
    return IsOpen() && db_->Get(key, value);
}

bool ReportStore::Delete(const std::string& key) {
    return IsOpen() && db_->Delete(key);
}

uint64_t ReportStore::DeleteKeys(const std::vector<std::string>& keys) {
    return IsOpen() ? db_->DeleteKeys(keys) : 0;
}

uint64_t ReportStore::Trim(uint64_t target, uint64_t* dropped) {
    if (dropped)
        *dropped = 0;
    return IsOpen() ? db_->Trim(target, dropped) : 0;
}

StoreEntries ReportStore::Load(uint64_t budget, uint64_t* taken) {
    if (taken)
        *taken = 0;
    return IsOpen() ? db_->Load(budget, taken) : StoreEntries();
}

uint64_t ReportStore::Compact() {
    return IsOpen() ? db_->Compact() : 0;
}

void ReportStore::Close() {
    db_.reset();
}

bool ReportStore::Reopen(const std::string& path) {
    return db_ && db_->Reopen(path);
}

std::vector<std::string> ReportStore::ScanPrefix(const std::string& prefix, size_t max_count) {
    return IsOpen() ? db_->ScanPrefix(prefix, max_count) : std::vector<std::string>();
}

std::vector<std::string> ReportStore::ScanPriority(uint32_t priority) {
    return ScanPrefix(std::to_string(priority) + "-", kPriorityScanLimit);
}

}  // namespace kreporter
