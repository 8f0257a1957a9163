// A reporter that keeps every record, for tests that check what the library
// reports. Install it with Install() before the code under test runs.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/reporter/kreporter.h"

namespace KIVO {
namespace testing {

class RecordingReporter : public kreporter::Reporter {
  public:
    uint32_t Init(const kreporter::ReporterConfig& config) override {
        std::lock_guard<std::mutex> lock(mutex_);
        configs_.push_back(config);
        return kreporter::NextSequence();
    }
    // Answers at once with success through the installed callback.
    uint32_t Uninit() override {
        const uint32_t seq = kreporter::NextSequence();
        kreporter::ReporterCallback callback;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++uninits_;
            callback = callback_;
        }
        if (callback) {
            kreporter::kreporterContext context;
            context.seq = seq;
            context.cbid = kreporter::kCallbackUninit;
            callback(context);
        }
        return seq;
    }
    int SetCommonInfo(const std::map<std::string, std::string>& common) override {
        std::lock_guard<std::mutex> lock(mutex_);
        commons_.push_back(common);
        return 0;
    }
    uint32_t Report(std::shared_ptr<std::string> record, int priority) override {
        return Report(record ? *record : std::string(), priority);
    }
    uint32_t Report(const std::string& record, int priority) override {
        return Report(std::string(record), priority);
    }
    uint32_t Report(std::string&& record, int priority) override {
        std::lock_guard<std::mutex> lock(mutex_);
        records_.push_back(std::move(record));
        options_.push_back(priority);
        return kreporter::NextSequence();
    }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int SetSpeedLimit(int) override { return 0; }
    int ResetSpeedLimit() override { return 0; }
    void SetDefaultSpeed(int) override {}
    int SetCallback(kreporter::ReporterCallback callback) override {
        std::lock_guard<std::mutex> lock(mutex_);
        callback_ = std::move(callback);
        return 0;
    }

    std::vector<std::string> Records() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return records_;
    }
    std::vector<int> Options() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return options_;
    }
    std::vector<kreporter::ReporterConfig> Configs() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return configs_;
    }
    std::vector<std::map<std::string, std::string>> CommonInfos() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return commons_;
    }
    int Uninits() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return uninits_;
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
    std::vector<kreporter::ReporterConfig> configs_;
    std::vector<std::map<std::string, std::string>> commons_;
    int uninits_ = 0;
    kreporter::ReporterCallback callback_;
};

}  // namespace testing
}  // namespace KIVO
