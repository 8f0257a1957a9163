// Collects the lines the data-centre library writes into its gateway log,
// where every gateway line ends up. Thread-safe.
#pragma once

#include "datacenter/tests/library_log_capture.h"

namespace gateway_test {

using GatewayLogCapture = dc_test::LogCapture<KIVO::LoggerType::Gateway>;

}  // namespace gateway_test
