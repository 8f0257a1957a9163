/*
 * Formats the arguments of one call as the body of a JSON array and holds the one process-wide
 * log. The typed adders turn a value into JSON text and pass it to Add, which returns the same
 * list, so chained calls keep argument order.
 */
#include "platform/strata_engine/src/call_log.h"

#include <cstdio>

#include "platform/strata_engine/src/text.h"

namespace kivo {
namespace strata {

ArgList& ArgList::Add(const std::string& json) {
    if (!body_.empty()) {
        body_ += ",";
    }
    body_ += json;
    return *this;
}

ArgList& ArgList::Text(const char* text) {
    return Add(text ? JsonQuote(text) : "null");
}

ArgList& ArgList::Str(const std::string& text) {
    return Add(JsonQuote(text));
}

ArgList& ArgList::Int(long long value) {
    return Add(std::to_string(value));
}

ArgList& ArgList::Bool(bool value) {
    return Add(value ? "true" : "false");
}

// %g keeps six significant digits, so 1234567.0 is logged as 1.23457e+06.
ArgList& ArgList::Double(double value) {
    char text[32];
    snprintf(text, sizeof(text), "%g", value);
    return Add(text);
}

ArgList& ArgList::Pointer(const void* pointer) {
    return Add(pointer ? "true" : "null");
}

std::string UserJson(const kivo_user& user) {
    return "{\"user_id\":" + JsonQuote(FieldText(user.user_id)) +
           ",\"user_name\":" + JsonQuote(FieldText(user.user_name)) + "}";
}

ArgList& ArgList::User(const kivo_user& user) {
    return Add(UserJson(user));
}

// The text goes in unquoted, so it must already be valid JSON.
ArgList& ArgList::Raw(const std::string& json) {
    return Add(json);
}

CallLog& CallLog::Get() {
    static CallLog* log = new CallLog();  // used by threads until exit
    return *log;
}

}  // namespace strata
}  // namespace kivo
