#include "docsview/sdk/kivo_docs_local_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "base/log/kivo_log.h"

namespace KIVO {

void DocsLocalLog(int level, const char* function, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(needed > 0 ? needed + 1 : 1, '\0');
    if (needed > 0)
        std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    syslog(static_cast<esyslog_type>(level), "KEY_LOCAL", line, "[KEY_LOCAL][%s][%d]:%s",
           function ? function : "", line, text.data());
}

}  // namespace KIVO
