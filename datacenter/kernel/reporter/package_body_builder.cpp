#include "datacenter/kernel/reporter/package_body_builder.h"

#include <cstdio>
#include <ctime>

#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/reporter/reporter_log.h"
#include "datacenter/kernel/reporter/reporter_utils.h"

namespace kreporter {
namespace {

constexpr size_t kSignatureKeyLength = 32;

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Copies one record to a writer while it is parsed, refusing anything but an
// object at the top and nesting deeper than the library's limit; the fields
// go in just before the record's closing brace.
class RecordCopier {
  public:
    RecordCopier(Writer& writer, const PackageBodyInput& input) : writer_(writer), input_(input) {}

    bool Null() { return Value() && writer_.Null(); }
    bool Bool(bool b) { return Value() && writer_.Bool(b); }
    bool Int(int i) { return Value() && writer_.Int(i); }
    bool Uint(unsigned u) { return Value() && writer_.Uint(u); }
    bool Int64(int64_t i) { return Value() && writer_.Int64(i); }
    bool Uint64(uint64_t u) { return Value() && writer_.Uint64(u); }
    bool Double(double d) { return Value() && writer_.Double(d); }
    // Numbers keep their exact text.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return Value() && writer_.RawValue(text, length, rapidjson::kNumberType);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Value() && writer_.String(text, length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return writer_.Key(text, length);
    }
    bool StartObject() { return Enter() && writer_.StartObject(); }
    bool EndObject(rapidjson::SizeType) {
        if (--depth_ == 0) {
            AppendFields(input_.common_fields);
            AppendFields(input_.extra_fields);
            AppendFields(input_.version_fields);
        }
        return writer_.EndObject();
    }
    bool StartArray() { return depth_ > 0 && Enter() && writer_.StartArray(); }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return writer_.EndArray();
    }

  private:
    // A scalar at the top is not a record.
    bool Value() const { return depth_ > 0; }
    bool Enter() { return ++depth_ <= KIVO::UTILS::kMaxJsonDepth; }
    void AppendFields(const FieldMap* fields) {
        if (fields == nullptr)
            return;
        for (const auto& field : *fields) {
            if (field.first.empty())
                continue;
            writer_.Key(field.first.data(), static_cast<rapidjson::SizeType>(field.first.size()));
            writer_.String(field.second.data(),
                           static_cast<rapidjson::SizeType>(field.second.size()));
        }
    }

    Writer& writer_;
    const PackageBodyInput& input_;
    int depth_ = 0;
};

constexpr unsigned kRecordParseFlags =
    rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag;

// The record as it goes into "speed_detail", or false when it is left out.
bool CopyRecord(const std::string& text,
                const PackageBodyInput& input,
                rapidjson::StringBuffer* buffer) {
    buffer->Clear();
    Writer writer(*buffer);
    RecordCopier copier(writer, input);
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    return !reader.Parse<kRecordParseFlags>(stream, copier).IsError() && writer.IsComplete();
}

void AddString(Writer& writer, const char* name, const std::string& value) {
    writer.Key(name);
    writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

}  // namespace

std::string PackageSignature(uint32_t app_id,
                             unsigned long long now_seconds,
                             const std::string& app_signature) {
    char head[48];
    snprintf(head, sizeof(head), "%u%llu", app_id, now_seconds);
    return Md5Text(std::string(head) + app_signature.substr(0, kSignatureKeyLength));
}

std::string BuildPackageJson(const PackageBodyInput& input,
                             const std::vector<const std::string*>& records,
                             unsigned long long now_seconds) {
    rapidjson::StringBuffer inner;
    {
        Writer writer(inner);
        writer.StartObject();
        writer.Key("speed_detail");
        writer.StartArray();
        rapidjson::StringBuffer record;
        for (const std::string* text : records) {
            if (text == nullptr)
                continue;
            if (!CopyRecord(*text, input, &record)) {
                if (input.log != nullptr) {
                    input.log->Write(kLogDebug, "Package", __LINE__,
                                     "parse %s error, drop it, continue next content",
                                     text->c_str());
                }
                continue;
            }
            writer.RawValue(record.GetString(), record.GetSize(), rapidjson::kObjectType);
        }
        writer.EndArray();
        writer.EndObject();
    }

    rapidjson::StringBuffer outer;
    Writer writer(outer);
    writer.StartObject();
    AddString(writer, "appid", std::to_string(input.app_id));
    AddString(writer, "timestamp", std::to_string(now_seconds));
    AddString(writer, "signature",
              PackageSignature(input.app_id, now_seconds, input.app_signature));
    AddString(writer, "product", input.product);
    writer.Key("message_id");
    writer.Int(1);
    writer.Key("s");
    writer.String(inner.GetString(), static_cast<rapidjson::SizeType>(inner.GetSize()));
    writer.EndObject();
    return std::string(outer.GetString(), outer.GetSize());
}

std::string SealPackageJson(const std::string& json) {
    return PackageCipher(Compress(json));
}

std::string BuildPackageBody(const PackageBodyInput& input,
                             const std::vector<const std::string*>& records) {
    const unsigned long long now = static_cast<unsigned long long>(time(nullptr));
    return SealPackageJson(BuildPackageJson(input, records, now));
}

}  // namespace kreporter
