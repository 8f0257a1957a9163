#include "docsview/logger/kivo_log_scramble.h"

#include "base/logfile/scramble.h"
#include "docsview/sdk/kivo_docs_builtins.h"

namespace KIVO {
namespace LOGGER {

std::string ScrambleLogText(const std::string& text) {
    std::string out = text;
    ScrambleLogTextInPlace(out);
    return out;
}

void ScrambleLogTextInPlace(std::string& text) {
    if (!text.empty())
        klogger::scramble(&text[0], text.size(), DocsBuiltins()->log_scramble_key);
}

}  // namespace LOGGER
}  // namespace KIVO
