#include "gateway/modules/room_record.h"

namespace KIVO {

RoomRecord::RoomRecord(const std::vector<RecordField>& fields) {
    for (const RecordField& field : fields) {
        Value value;
        value.field = field;
        value.number = field.initial;
        value.unsignedNumber = static_cast<unsigned long long>(field.initial);
        values_.push_back(value);
    }
}

void RoomRecord::Fill(const UTILS::KivoJsonParser& node) {
    for (Value& value : values_) {
        if (!node.HasMember(value.field.key))
            continue;
        UTILS::KivoJsonParser member = node[value.field.key];
        switch (value.field.kind) {
            case RecordFieldKind::kInt32:
                value.number = static_cast<int>(member);
                break;
            case RecordFieldKind::kInt64:
                value.number = static_cast<long long>(member);
                break;
            case RecordFieldKind::kUint64:
                value.unsignedNumber = static_cast<unsigned long long>(member);
                break;
            case RecordFieldKind::kText:
                value.text = static_cast<std::string>(member);
                break;
        }
    }
}

VariantMap RoomRecord::ToMap() const {
    VariantMap map;
    for (const Value& value : values_) {
        switch (value.field.kind) {
            case RecordFieldKind::kInt32:
                map[value.field.key] = static_cast<int>(value.number);
                break;
            case RecordFieldKind::kInt64:
                map[value.field.key] = value.number;
                break;
            case RecordFieldKind::kUint64:
                map[value.field.key] = value.unsignedNumber;
                break;
            case RecordFieldKind::kText:
                map[value.field.key] = value.text;
                break;
        }
    }
    return map;
}

const RoomRecord::Value* RoomRecord::Find(const std::string& key) const {
    for (const Value& value : values_) {
        if (key == value.field.key)
            return &value;
    }
    return nullptr;
}

long long RoomRecord::Number(const std::string& key) const {
    const Value* value = Find(key);
    if (!value)
        return 0;
    return value->field.kind == RecordFieldKind::kUint64
               ? static_cast<long long>(value->unsignedNumber)
               : value->number;
}

unsigned long long RoomRecord::Unsigned(const std::string& key) const {
    const Value* value = Find(key);
    if (!value)
        return 0;
    return value->field.kind == RecordFieldKind::kUint64
               ? value->unsignedNumber
               : static_cast<unsigned long long>(value->number);
}

std::string RoomRecord::Text(const std::string& key) const {
    const Value* value = Find(key);
    return value ? value->text : std::string();
}

}  // namespace KIVO
