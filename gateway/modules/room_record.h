// The room and own-user state records of the room modules: one field per
// JSON key, each with its type and initial value, as a family's table
// fixes them. Filled from the service's JSON (each key present replaces the
// initial value; numbers may come as decimal text) and written back as a
// variant map, keys in ascending order. Not thread-safe: "gateway_mt".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

enum class RecordFieldKind { kInt32, kInt64, kUint64, kText };

struct RecordField {
    const char* key;
    RecordFieldKind kind;
    long long initial;  // numbers only; texts start empty
};

class RoomRecord {
  public:
    explicit RoomRecord(const std::vector<RecordField>& fields);

    void Fill(const UTILS::KivoJsonParser& node);
    VariantMap ToMap() const;

    // 0 or empty for a key the record lacks.
    long long Number(const std::string& key) const;
    unsigned long long Unsigned(const std::string& key) const;
    std::string Text(const std::string& key) const;

  private:
    struct Value {
        RecordField field;
        long long number = 0;
        unsigned long long unsignedNumber = 0;
        std::string text;
    };
    const Value* Find(const std::string& key) const;

    std::vector<Value> values_;
};

}  // namespace KIVO
