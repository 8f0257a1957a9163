// Collects the lines the data-centre library writes into its gateway log,
// where every gateway line ends up. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "testing/captured_lines.h"

namespace gateway_test {

class GatewayLogCapture : public kivo::testing::CapturedLines {
  public:
    static GatewayLogCapture& Install() {
        static GatewayLogCapture* capture = new GatewayLogCapture();
        KIVO::KivoHallaDCImpl::Instance().SetLogger(KIVO::LoggerType::Gateway, capture->logger_);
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

    GatewayLogCapture()
        : logger_(std::make_shared<spdlog::logger>("gw_capture", std::make_shared<Sink>(this))) {
        logger_->set_level(spdlog::level::trace);
    }

    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace gateway_test
