#include "datacenter/kernel/reporter/reporter_settings.h"

#include <atomic>

namespace kreporter {
namespace {

constexpr size_t kPackageKeyLength = 16;
constexpr size_t kScrambleKeyLength = 3;

std::shared_ptr<const ReporterBuiltins>& Slot() {
    static auto* slot = new std::shared_ptr<const ReporterBuiltins>(
        std::make_shared<const ReporterBuiltins>(DefaultReporterBuiltins()));
    return *slot;
}

}  // namespace

ReporterBuiltins DefaultReporterBuiltins() {
    ReporterBuiltins builtins;
    builtins.package_key = "Kr8pT4q2Lm6Zx1Wd";
    builtins.store_scramble_key = "kRp";
    return builtins;
}

std::shared_ptr<const ReporterBuiltins> CurrentReporterBuiltins() {
    return std::atomic_load(&Slot());
}

bool SetReporterBuiltins(const ReporterBuiltins& builtins) {
    if (builtins.package_key.size() != kPackageKeyLength ||
        builtins.store_scramble_key.size() != kScrambleKeyLength)
        return false;
    std::atomic_store(&Slot(), std::make_shared<const ReporterBuiltins>(builtins));
    return true;
}

}  // namespace kreporter
