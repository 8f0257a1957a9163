/*
 * Formats a message on the stack and passes it to the library's log with its tag, function and
 * line.
 */
#include "docsview/transfer/kivo_transfer_log.h"

#include <cstdarg>
#include <cstdio>

#include "base/log/kivo_log.h"

namespace KIVO {

void TransferLog(int level, const char* tag, const char* function, int line, const char* format,
                 ...) {
    // Longer messages are cut to 2047 bytes plus the terminator.
    char message[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    syslog_ex(1, static_cast<esyslog_type>(level), tag, line, "[%s][%s][%d]:%s", tag, function,
              line, message);
}

}  // namespace KIVO
