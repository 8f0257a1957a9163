#include "docsview/conversion/kivo_doc_request.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "docsview/sdk/kivo_settings.h"

namespace KIVO {

const char kLoginKeyAppID[] = "app_id";
const char kKeyDeviceID[] = "device_id";
const char kKeyPlatform[] = "platform";
const char kVersion[] = "version";
const char kTimestamp[] = "timestamp";
const char kDocumentSignature[] = "sign";
const char kDocumentToken[] = "doc_token";
const char kDocumentFileName[] = "file_name";
const char kDocumentFileHash[] = "file_hash";
const char kDocumentFileType[] = "file_type";
const char kDocumentFileSize[] = "file_size";
const char kDocumentExpectFileType[] = "expect_file_type";
const char kDocumentTaskID[] = "task_id";
const char kDocumentStatus[] = "status";
const char kDocumentOss[] = "oss";
const char kDocumentSfs[] = "sfs";
const char kDocumentEstCvtTime[] = "est_cvt_time";
const char kDocumentFileID[] = "file_id";
const char KDocumentQueryInterval[] = "query_interval";
const char kDocumentDynamicPptHD[] = "export_high_quality_images";
const char kDocumentAuthKey[] = "auth_key";

DocParams CommonDocParams(KivoSettings& settings) {
    DocParams params;
    params[kLoginKeyAppID] = settings.GetAppID(true);
    params[kKeyDeviceID] = settings.GetDeviceID();
    params[kKeyPlatform] = static_cast<uint32_t>(settings.GetPlatformType());
    return params;
}

namespace {

struct ValueWriter {
    rapidjson::Writer<rapidjson::StringBuffer>& out;
    void operator()(uint32_t v) const { out.Uint(v); }
    void operator()(int32_t v) const { out.Int(v); }
    void operator()(uint64_t v) const { out.Uint64(v); }
    void operator()(bool v) const { out.Bool(v); }
    void operator()(const std::string& v) const {
        out.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
    }
};

}  // namespace

std::string DocParamsToJson(const DocParams& params) {
    if (params.empty())
        return std::string();
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& entry : params) {
        writer.Key(entry.first.data(), static_cast<rapidjson::SizeType>(entry.first.size()));
        std::visit(ValueWriter{writer}, entry.second);
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string DocParamsToBody(const DocParams& params) {
    const std::string json = DocParamsToJson(params);
    if (json.empty())
        return json;
    return EncryptJSONBody(json, kSorvelGeneralCryptoIndex);
}

}  // namespace KIVO
