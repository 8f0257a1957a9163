// The field object of a feedback request: members written in ascending name
// order with their own value types, as the service's signature check reads them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace KIVO {
namespace UPLOAD {

class UploadFields {
  public:
    void SetInt(const std::string& name, int64_t value);
    void SetUint(const std::string& name, uint64_t value);
    void SetText(const std::string& name, const std::string& value);
    std::string ToJson() const;

  private:
    struct Value {
        enum Kind { kInt, kUint, kText } kind = kInt;
        int64_t i = 0;
        uint64_t u = 0;
        std::string text;
    };
    std::map<std::string, Value> values_;
};

}  // namespace UPLOAD
}  // namespace KIVO
