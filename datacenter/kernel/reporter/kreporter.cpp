#include "datacenter/kernel/reporter/kreporter.h"

#include <atomic>
#include <map>
#include <mutex>

namespace kreporter {
namespace {

std::mutex& RegistryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::shared_ptr<Reporter>>& Registry() {
    static auto* registry = new std::map<std::string, std::shared_ptr<Reporter>>();
    return *registry;
}

}  // namespace

uint32_t Reporter::NextReportNumber() {
    static std::atomic<uint32_t> counter{0};
    uint32_t number = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    while (number == 0)
        number = counter.fetch_add(1, std::memory_order_relaxed) + 1;
    return number;
}

uint32_t Reporter::Report(std::string&& record, int option) {
    (void)option;
    std::string dropped = std::move(record);
    return NextReportNumber();
}

void Reporter::SetStatusCallback(std::function<void(const kreporterContext&)> status) {
    std::atomic_store(&status_, std::make_shared<std::function<void(const kreporterContext&)>>(
                                    std::move(status)));
}

std::function<void(const kreporterContext&)> Reporter::StatusCallback() const {
    auto status = std::atomic_load(&status_);
    return status ? *status : std::function<void(const kreporterContext&)>();
}

uint32_t Reporter::Uninit() {
    if (auto status = StatusCallback())
        status(kreporterContext{});
    return NextReportNumber();
}

std::shared_ptr<Reporter> GetReporter(const std::string& name) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    std::shared_ptr<Reporter>& slot = Registry()[name];
    if (!slot)
        slot = std::make_shared<Reporter>();
    return slot;
}

void SetReporter(const std::string& name, std::shared_ptr<Reporter> reporter) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[name] = std::move(reporter);
}

}  // namespace kreporter
