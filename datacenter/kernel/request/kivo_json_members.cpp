#include "datacenter/kernel/request/kivo_json_members.h"

#include <cstdint>
#include <list>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace KIVO {

namespace {

using Allocator = rapidjson::Document::AllocatorType;

// Where a value stands decides which held types are written.
enum class Position { kTopMap, kNestedMap, kPair };

template <class T>
const T* As(const Poco::Any& any) {
    return Poco::AnyCast<T>(&any);
}

rapidjson::Value Text(const char* data, size_t len, Allocator& allocator) {
    return rapidjson::Value(data, static_cast<rapidjson::SizeType>(len), allocator);
}

void WriteMap(rapidjson::Value& object,
              const VariantMap& map,
              Allocator& allocator,
              Position position);

rapidjson::Value ObjectOf(const VariantMap& map, Allocator& allocator) {
    rapidjson::Value object(rapidjson::kObjectType);
    WriteMap(object, map, allocator, Position::kNestedMap);
    return object;
}

template <class Container>
rapidjson::Value ArrayOfMaps(const Container& maps, Allocator& allocator) {
    rapidjson::Value array(rapidjson::kArrayType);
    for (const VariantMap& map : maps)
        array.PushBack(ObjectOf(map, allocator), allocator);
    return array;
}

// False when the held type is not written at this position.
bool ToJson(const Poco::Any& any, Position position, Allocator& allocator, rapidjson::Value& out) {
    if (auto v = As<int>(any)) {
        out.SetInt(*v);
    } else if (auto v = As<unsigned int>(any)) {
        out.SetUint(*v);
    } else if (auto v = As<unsigned long long>(any)) {
        out.SetUint64(*v);
    } else if (auto v = As<unsigned long>(any)) {
        out.SetUint64(*v);
    } else if (auto v = As<long long>(any)) {
        out.SetInt64(*v);
    } else if (auto v = As<long>(any)) {
        out.SetInt64(*v);
    } else if (auto v = As<bool>(any)) {
        out.SetBool(*v);
    } else if (auto v = As<std::string>(any)) {
        out = Text(v->data(), v->size(), allocator);
    } else if (auto v = As<VariantMap>(any)) {
        out = ObjectOf(*v, allocator);
    } else if (auto v = As<std::vector<VariantMap>>(any)) {
        out = ArrayOfMaps(*v, allocator);
    } else if (auto v = As<std::list<VariantMap>>(any)) {
        if (position == Position::kPair)
            return false;
        out = ArrayOfMaps(*v, allocator);
    } else if (auto v = As<kivo::strutf8>(any)) {
        if (position != Position::kTopMap)
            return false;
        out = Text(v->c_str(), v->size(), allocator);
    } else if (auto v = As<std::vector<unsigned long long>>(any)) {
        if (position != Position::kTopMap)
            return false;
        out.SetArray();
        for (unsigned long long n : *v)
            out.PushBack(rapidjson::Value(static_cast<uint64_t>(n)), allocator);
    } else {
        return false;
    }
    return true;
}

bool AddOne(rapidjson::Value& object,
            const std::string& name,
            const Poco::Any& any,
            Allocator& allocator,
            Position position) {
    rapidjson::Value value;
    if (!ToJson(any, position, allocator, value))
        return false;
    object.AddMember(Text(name.data(), name.size(), allocator), value, allocator);
    return true;
}

void WriteMap(rapidjson::Value& object,
              const VariantMap& map,
              Allocator& allocator,
              Position position) {
    for (const auto& entry : map)
        AddOne(object, entry.first, entry.second, allocator, position);
}

}  // namespace

bool AddMembers(rapidjson::Document& doc, const VariantMap& map) {
    if (!doc.IsObject())
        return false;
    size_t added = 0;
    for (const auto& entry : map) {
        if (AddOne(doc, entry.first, entry.second, doc.GetAllocator(), Position::kTopMap))
            ++added;
    }
    return added == map.size();
}

bool AddMembers(rapidjson::Document& doc, const VariantPair& pair) {
    if (doc.IsObject())
        AddOne(doc, pair.first, pair.second, doc.GetAllocator(), Position::kPair);
    return true;
}

void AddValues(rapidjson::Value& value, const VariantMap& map, rapidjson::Document& doc) {
    if (value.IsObject())
        WriteMap(value, map, doc.GetAllocator(), Position::kNestedMap);
}

kivo::strutf8 GetStringFromJson(rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return kivo::strutf8(buffer.GetString(), static_cast<unsigned>(buffer.GetSize()));
}

}  // namespace KIVO
