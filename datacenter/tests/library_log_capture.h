// Collects the lines of the data-centre library log in a test program: a
// library logger whose sink keeps every message. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "testing/captured_lines.h"

namespace dc_test {

class LibraryLogCapture : public kivo::testing::CapturedLines {
  public:
    // Installs the capture as the library logger of the singleton.
    static LibraryLogCapture& Install() {
        static LibraryLogCapture* capture = new LibraryLogCapture();
        KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Library, capture->logger_);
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

    LibraryLogCapture()
        : logger_(std::make_shared<spdlog::logger>("capture", std::make_shared<Sink>(this))) {
        logger_->set_level(spdlog::level::trace);
    }

    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace dc_test
