// The log of calls into the engine that the test header reads: every
// exported call by its full name with its arguments as a JSON array, counts
// that never lose a call, and forced results ("next result per function").
// Thread-safe.
#pragma once

#include <string>

#include "platform/stand_in_log/call_log.h"
#include "platform/strata_engine/kivo_strata_engine.h"

namespace kivo {
namespace strata {

// {"user_id":...,"user_name":...}
std::string UserJson(const kivo_user& user);

// Builds the JSON array of one call's arguments.
class ArgList {
  public:
    ArgList& Text(const char* text);  // NULL stays null
    ArgList& Str(const std::string& text);
    ArgList& Int(long long value);
    ArgList& Bool(bool value);
    ArgList& Double(double value);
    ArgList& Pointer(const void* pointer);  // true or null
    ArgList& User(const kivo_user& user);
    ArgList& Raw(const std::string& json);
    std::string Json() const { return "[" + body_ + "]"; }

  private:
    ArgList& Add(const std::string& json);
    std::string body_;
};

class CallLog : public stand_in::CallLog {
  public:
    static CallLog& Get();

    bool Record(const char* name, const ArgList& args, int* forced) {
        return stand_in::CallLog::Record(name, args.Json(), forced);
    }
    void Record(const char* name, const ArgList& args) { stand_in::CallLog::Record(name, args.Json()); }
};

}  // namespace strata
}  // namespace kivo
