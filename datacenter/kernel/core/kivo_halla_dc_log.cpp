/*
 * Finds the library logger through g_pImpl and writes printf-style statements to it as single
 * lines.
 */
#include "datacenter/kernel/core/kivo_halla_dc_log.h"

#include <cstdarg>

#include "datacenter/kernel/core/kivo_format_text.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"

namespace KIVO {

std::shared_ptr<spdlog::logger> LibraryLogger() {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    return impl ? impl->GetLogger(LoggerType::Library) : nullptr;
}

void WriteLibraryLog(spdlog::logger& logger,
                     std::atomic<unsigned>& statement_count,
                     int level,
                     const char* function,
                     int line,
                     const char* format,
                     ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    // The values 2, 3 and 4 equal spdlog's info, warn and err.
    const auto spd_level = static_cast<spdlog::level::level_enum>(level);
    // The finished text is passed as an argument, so braces inside it are not parsed as
    // placeholders.
    logger.log(spd_level, "[{}:{}] {}", function ? function : "", line, text);
    if (statement_count.fetch_add(1, std::memory_order_relaxed) % 4 == 0)
        logger.flush_on(spd_level);
}

}  // namespace KIVO
