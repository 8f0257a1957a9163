// The log of calls into the library that the test header reads: every
// exported call by its full name with its arguments as a JSON array.
// Thread-safe.
#pragma once

#include <string>

#include "platform/stand_in_log/call_log.h"

namespace kivo {
namespace capture {

// Builds the JSON array of one call's arguments.
class Args {
  public:
    Args& Int(long long value);
    Args& Bool(bool value);
    Args& Text(const char* text);      // NULL stays null
    Args& Pointer(const void* value);  // true or null
    std::string Json() const { return "[" + body_ + "]"; }

  private:
    Args& Add(const std::string& json);
    std::string body_;
};

// The library's one call log.
stand_in::CallLog& Calls();

// Records one call.
inline void Record(const char* name, const Args& args) {
    Calls().Record(name, args.Json());
}

}  // namespace capture
}  // namespace kivo
