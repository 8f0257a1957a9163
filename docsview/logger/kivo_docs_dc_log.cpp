// The log lines of the data centre's shared code, as this library's copy
// writes them: into this library's log, never the data centre's.
#include <cstdarg>
#include <cstdio>

#include <spdlog/logger.h>

#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "docsview/logger/kivo_log_writer.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {

std::shared_ptr<spdlog::logger> LibraryLogger() {
    // A logger without sinks: the statements below take the line instead.
    static auto* logger = new std::shared_ptr<spdlog::logger>(
        std::make_shared<spdlog::logger>("kivodocs_shared_code"));
    return *logger;
}

void WriteLibraryLog(spdlog::logger&,
                     std::atomic<unsigned>&,
                     int level,
                     const char* function,
                     int line,
                     const char* format,
                     ...) {
    char message[4096];
    va_list args;
    va_start(args, format);
    if (format != nullptr)
        vsnprintf(message, sizeof(message), format, args);
    else
        message[0] = '\0';
    va_end(args);
    // That code's 2 info, 3 warning and 4 error.
    const int docs_level = level >= 4   ? LOGGER::kKivoLogError
                           : level == 3 ? LOGGER::kKivoLogWarn
                                        : LOGGER::kKivoLogNotice;
    KivoLogPrint(docs_level, function, static_cast<uint32_t>(line), "KEY_LOCAL", "%s", message);
}

}  // namespace KIVO
