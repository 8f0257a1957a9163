// Collects the lines of the data-centre library log in a test program: a
// library logger whose sink keeps every message. Thread-safe.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

namespace dc_test {

class LibraryLogCapture {
  public:
    // Installs the capture as the library logger of the singleton.
    static LibraryLogCapture& Install() {
        static LibraryLogCapture* capture = new LibraryLogCapture();
        KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, capture->logger_);
        return *capture;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(sink_->mutex_lines);
        sink_->lines.clear();
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> lock(sink_->mutex_lines);
        return sink_->lines;
    }
    bool Contains(const std::string& text) {
        for (const std::string& line : Lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    bool WaitFor(const std::string& text, int timeout_ms = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Contains(text))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Contains(text);
    }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        std::mutex mutex_lines;
        std::vector<std::string> lines;

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::lock_guard<std::mutex> lock(mutex_lines);
            lines.emplace_back(msg.payload.data(), msg.payload.size());
        }
        void flush_() override {}
    };

    LibraryLogCapture()
        : sink_(std::make_shared<Sink>()),
          logger_(std::make_shared<spdlog::logger>("capture", sink_)) {
        logger_->set_level(spdlog::level::trace);
    }

    std::shared_ptr<Sink> sink_;
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace dc_test
