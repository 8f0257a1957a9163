#include "base/json/json_depth.h"

#include <rapidjson/reader.h>

#include "base/json/json_depth_handler.h"

namespace KIVO {
namespace UTILS {

bool ParseWithDepthLimit(const char* text,
                         int max_depth,
                         rapidjson::Document& doc,
                         bool& too_deep) {
    DepthLimitedHandler handler(doc, max_depth);
    bool parsed = false;
    auto generate = [&](rapidjson::Document&) {
        rapidjson::Reader reader;
        rapidjson::StringStream stream(text);
        constexpr unsigned kFlags = rapidjson::kParseStopWhenDoneFlag | kJsonReaderFlags;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    doc.Populate(generate);
    too_deep = handler.too_deep();
    return parsed;
}

}  // namespace UTILS
}  // namespace KIVO
