// A reporter that keeps every record, for tests that check what the library
// reports. Install it with Install() before the code under test runs.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/reporter/kreporter.h"

namespace KIVO {
namespace testing {

class RecordingReporter : public kreporter::Reporter {
  public:
    uint32_t Report(std::string&& record, int option) override {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(std::move(record));
        options_.push_back(option);
        return NextReportNumber();
    }

    std::vector<std::string> Records() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }
    std::vector<int> Options() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return options_;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.clear();
        options_.clear();
    }

    // Registers a recording reporter as "halla_native" and lets the singleton
    // take it, as a successful start-up does.
    static std::shared_ptr<RecordingReporter> Install() {
        auto reporter = std::make_shared<RecordingReporter>();
        kreporter::SetReporter("halla_native", reporter);
        KivoHallaDCImpl::Instance().AttachReporter();
        return reporter;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> records_;
    std::vector<int> options_;
};

}  // namespace testing
}  // namespace KIVO
