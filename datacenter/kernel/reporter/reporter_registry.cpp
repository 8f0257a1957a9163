// The process-wide map from name to reporter. Look-up and creation happen
// under one lock, so two threads asking for a new name get the same object.
#include <map>
#include <mutex>

#include "datacenter/kernel/reporter/kreporter.h"
#include "datacenter/kernel/reporter/reporter_impl.h"

namespace kreporter {
namespace {

std::mutex& RegistryMutex() {
    static auto* mutex = new std::mutex();
    return *mutex;
}

// Never destroyed: reporters live until the process ends.
std::map<std::string, std::shared_ptr<Reporter>>& Registry() {
    static auto* registry = new std::map<std::string, std::shared_ptr<Reporter>>();
    return *registry;
}

}  // namespace

std::shared_ptr<Reporter> GetReporter(const std::string& name) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    std::shared_ptr<Reporter>& slot = Registry()[name];
    if (!slot)
        slot = std::make_shared<ReporterImpl>(name);
    return slot;
}

void SetReporter(const std::string& name, std::shared_ptr<Reporter> reporter) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry()[name] = std::move(reporter);
}

}  // namespace kreporter
