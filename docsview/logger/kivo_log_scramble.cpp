#include "docsview/logger/kivo_log_scramble.h"

#include "base/logfile/scramble.h"
#include "docsview/sdk/kivo_docs_builtins.h"

namespace KIVO {
namespace LOGGER {

std::string ScrambleLogText(const std::string& text) {
    std::string out = text;
    if (!out.empty())
        klogger::scramble(&out[0], out.size(), DocsBuiltins()->log_scramble_key);
    return out;
}

}  // namespace LOGGER
}  // namespace KIVO
