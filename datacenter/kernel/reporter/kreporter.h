// The named event reporters: records queued for the report service.
//
// This is the interface the library codes against; the reporter that stores,
// batches and posts records lives behind it. Until that one is registered,
// GetReporter hands out a reporter that keeps nothing. Threads: any thread;
// the registry is guarded by a mutex, reporters guard themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kreporter {

struct kreporterContext {
    int code = 0;  // 0 means no error
};

class Reporter {
  public:
    virtual ~Reporter() = default;

    // Takes the record and returns its report number at once (never 0).
    virtual uint32_t Report(std::string&& record, int option);
    virtual void SetStatusCallback(std::function<void(const kreporterContext&)> status);
    // Stops pending work; the outcome goes to the status function.
    virtual uint32_t Uninit();

  protected:
    static uint32_t NextReportNumber();
    std::function<void(const kreporterContext&)> StatusCallback() const;

  private:
    mutable std::shared_ptr<std::function<void(const kreporterContext&)>> status_;
};

// The reporter registered under the name, created on first use.
std::shared_ptr<Reporter> GetReporter(const std::string& name);
// Registers `reporter` under the name, replacing the one held before.
void SetReporter(const std::string& name, std::shared_ptr<Reporter> reporter);

}  // namespace kreporter
