// Collects the lines the data-centre library writes into one of its logs in a
// test program: a logger whose sink keeps every message, installed in the
// singleton. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "testing/captured_lines.h"

namespace dc_test {

template <KIVO::LoggerType kType>
class LogCapture : public kivo::testing::CapturedLines {
  public:
    // Installs the capture as the singleton's logger of kType.
    static LogCapture& Install() {
        static LogCapture* capture = new LogCapture();
        KIVO::KivoHallaDCImpl::Instance().SetLogger(kType, capture->logger_);
        return *capture;
    }

    // Lines holding `text` written at `level` (2 info, 3 warning, 4 error).
    int CountAt(int level, const std::string& text) {
        std::lock_guard<std::mutex> lock(leveled_mutex_);
        int n = 0;
        for (const auto& line : leveled_)
            n += line.first == level && line.second.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    void Clear() {
        CapturedLines::Clear();
        std::lock_guard<std::mutex> lock(leveled_mutex_);
        leveled_.clear();
    }

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        explicit Sink(LogCapture* capture) : capture_(capture) {}

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            std::string line(msg.payload.data(), msg.payload.size());
            {
                std::lock_guard<std::mutex> lock(capture_->leveled_mutex_);
                capture_->leveled_.emplace_back(static_cast<int>(msg.level), line);
            }
            capture_->Add(std::move(line));
        }
        void flush_() override {}

      private:
        LogCapture* capture_;
    };

    LogCapture()
        : logger_(
              std::make_shared<spdlog::logger>("capture_" + std::to_string(static_cast<int>(kType)),
                                               std::make_shared<Sink>(this))) {
        logger_->set_level(spdlog::level::trace);
    }

    std::shared_ptr<spdlog::logger> logger_;
    std::mutex leveled_mutex_;
    std::vector<std::pair<int, std::string>> leveled_;
};

// The library log.
using LibraryLogCapture = LogCapture<KIVO::LoggerType::Library>;

}  // namespace dc_test
