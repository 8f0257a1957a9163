// Collects the lines the data-centre library writes into one of its logs in a
// test program: a logger whose sink keeps every message, installed in the
// singleton. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>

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

  private:
    class Sink : public spdlog::sinks::base_sink<std::mutex> {
      public:
        explicit Sink(CapturedLines* lines) : lines_(lines) {}

      protected:
        void sink_it_(const spdlog::details::log_msg& msg) override {
            lines_->Add(std::string(msg.payload.data(), msg.payload.size()));
        }
        void flush_() override {}

      private:
        CapturedLines* lines_;
    };

    LogCapture()
        : logger_(std::make_shared<spdlog::logger>(
              "capture_" + std::to_string(static_cast<int>(kType)), std::make_shared<Sink>(this))) {
        logger_->set_level(spdlog::level::trace);
    }

    std::shared_ptr<spdlog::logger> logger_;
};

// The library log.
using LibraryLogCapture = LogCapture<KIVO::LoggerType::Library>;

}  // namespace dc_test
