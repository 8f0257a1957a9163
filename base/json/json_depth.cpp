#include "base/json/json_depth.h"

#include <cstring>
#include <memory>

#include <rapidjson/reader.h>

#include "base/json/json_depth_handler.h"

namespace KIVO {
namespace UTILS {

bool ParseWithDepthLimit(const char* text,
                         int max_depth,
                         rapidjson::Document& doc,
                         bool& too_deep) {
    // Parsed in place on a scratch copy: the reader then hands over numbers
    // as they stand in the text instead of gathering each one character by
    // character; strings are copied into the document all the same.
    const std::size_t size = std::strlen(text) + 1;
    const std::unique_ptr<char[]> scratch(new char[size]);
    std::memcpy(scratch.get(), text, size);
    DepthLimitedHandler handler(doc, max_depth, true);
    bool parsed = false;
    auto generate = [&](rapidjson::Document&) {
        rapidjson::Reader reader;
        rapidjson::InsituStringStream stream(scratch.get());
        constexpr unsigned kFlags =
            rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseInsituFlag | kJsonReaderFlags;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    doc.Populate(generate);
    too_deep = handler.too_deep();
    return parsed;
}

}  // namespace UTILS
}  // namespace KIVO
