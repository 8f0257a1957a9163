// The parameters of a document-service request and the body they become:
// a map ordered by key (byte-wise), so members always appear in ascending
// key order, written as compact JSON and enciphered under crypto index 1 as
// {"s":"<lower-case hex>"}. Pure; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace KIVO {

class KivoSettings;

using DocValue = std::variant<uint32_t, int32_t, uint64_t, bool, std::string>;
using DocParams = std::map<std::string, DocValue>;

extern const char kLoginKeyAppID[];
extern const char kKeyDeviceID[];
extern const char kKeyPlatform[];
extern const char kVersion[];
extern const char kTimestamp[];
extern const char kDocumentSignature[];
extern const char kDocumentToken[];
extern const char kDocumentFileName[];
extern const char kDocumentFileHash[];
extern const char kDocumentFileType[];
extern const char kDocumentFileSize[];
extern const char kDocumentExpectFileType[];
extern const char kDocumentTaskID[];
extern const char kDocumentStatus[];
extern const char kDocumentOss[];
extern const char kDocumentSfs[];
extern const char kDocumentEstCvtTime[];
extern const char kDocumentFileID[];
extern const char KDocumentQueryInterval[];
extern const char kDocumentDynamicPptHD[];
extern const char kDocumentAuthKey[];

// "app_id" (the configured ID), "device_id" and "platform".
DocParams CommonDocParams(KivoSettings& settings);
// Compact JSON; "" for an empty map.
std::string DocParamsToJson(const DocParams& params);
// The enciphered envelope; "" for an empty map.
std::string DocParamsToBody(const DocParams& params);

}  // namespace KIVO
