// libFuzzer target of the JSON reader and writer: whatever the reader
// accepts, the writer writes as a text that reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/json/kivo_json_document.h"
#include "base/json/kivo_json_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KIVO::UTILS::KivoJsonParser parser;
    if (!parser.SetContent(text.c_str()))
        return 0;
    const std::string written = parser.GetContent();
    if (written != KIVO::UTILS::GetDocBuffer(parser.GetDoc().get()))
        std::abort();
    KIVO::UTILS::KivoJsonParser again;
    if (!again.SetContent(written.c_str()) || again.GetContent() != written)
        std::abort();
    return 0;
}
