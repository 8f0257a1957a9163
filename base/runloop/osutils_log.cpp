/*
 * Passes formatted log calls to a replaceable function that prints to standard output by default;
 * a null function silences logging.
 */
#include "base/runloop/osutils_log.h"

#include <cstdio>

namespace {

void PrintToStandardOutput(int, const char* format, va_list args) {
    vprintf(format, args);
    fflush(stdout);
}

}  // namespace

extern "C" {
osutils_logger osutils_log_logger = {&PrintToStandardOutput};
}

void osutils_log(int level, const char* format, ...) {
    if (osutils_log_logger.log == nullptr) {
        return;
    }
    va_list args;
    va_start(args, format);
    osutils_log_logger.log(level, format, args);
    va_end(args);
}
