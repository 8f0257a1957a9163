/*
 * Builds the JSON text of a call's arguments piece by piece and owns the log that stores it. Each
 * Args method appends one value and returns the object, so calls chain in argument order; Json
 * adds the brackets at the end.
 */
#include "platform/screen_capture/src/call_log.h"

#include <cstdio>

namespace kivo {
namespace capture {

Args& Args::Add(const std::string& json) {
    if (!body_.empty()) {
        body_ += ",";
    }
    body_ += json;
    return *this;
}

Args& Args::Int(long long value) {
    return Add(std::to_string(value));
}

Args& Args::Bool(bool value) {
    return Add(value ? "true" : "false");
}

Args& Args::Pointer(const void* value) {
    return Add(value ? "true" : "null");
}

Args& Args::Text(const char* text) {
    if (!text) {
        return Add("null");
    }
    std::string json = "\"";
    // Read as unsigned, since bytes from 0x80 up could be negative as char and would pass for
    // control characters; this way UTF-8 goes through unchanged.
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c == '"' || *c == '\\') {
            json += '\\';
            json += static_cast<char>(*c);
        } else if (*c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", *c);
            json += escaped;
        } else {
            json += static_cast<char>(*c);
        }
    }
    return Add(json + "\"");
}

stand_in::CallLog& Calls() {
    static stand_in::CallLog* log = new stand_in::CallLog;  // outlives every thread at exit
    return *log;
}

}  // namespace capture
}  // namespace kivo
