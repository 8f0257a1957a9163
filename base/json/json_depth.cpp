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
        // Numbers are read exactly (the handler's conversion): the writer's
        // shortest form of a number must read back as the same number, or a
        // value changes on every pass.
        constexpr unsigned kFlags =
            rapidjson::kParseStopWhenDoneFlag | DepthLimitedHandler::kNumberFlags;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    doc.Populate(generate);
    too_deep = handler.too_deep();
    return parsed;
}

}  // namespace UTILS
}  // namespace KIVO
