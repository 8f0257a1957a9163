// Request, answer and notification texts built from JSON parameters and
// variant maps, with optional body encryption by crypto index (see
// kivo_body_crypto.h).
//
// Parameter texts must be JSON objects; an empty text counts as {}. Text that
// is not JSON, or JSON that is not an object, makes a builder return "".
// The map's entries follow the parameter members, in key order; a key given
// in both is written twice, the parameter's member first. Texts are built
// without a length cap. Reentrant; the settings store is read under its lock.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "base/string/kivo_stream.h"
#include "base/string/kivo_strutf8.h"
#include "datacenter/kernel/request/kivo_variant_map.h"

namespace KIVO {

// Serialises the document; with `log` an info line of a redacted copy; with
// crypto index 1 or 2 the {"s":hex} envelope.
kivo::strutf8 BuildReqFromJson(rapidjson::Document& doc, bool log, int cryptoIndex);
// The older envelope: space padding under the fixed envelope key (also the
// IV); {"s":"hex"} when `envelope`, else "s=hex".
kivo::strutf8 BuildReqFromJson(rapidjson::Document& doc, bool envelope, const char* tag);

// "common_data" is put into `map` (replacing an entry of that name).
kivo::strutf8 BuildReqFromVariantMap(uint32_t seq,
                                     const std::string& params,
                                     VariantMap& map,
                                     bool log,
                                     int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(uint32_t seq, VariantMap& map, bool log, int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(uint32_t seq,
                                     const std::string& params,
                                     bool log,
                                     int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(const std::string& params,
                                     VariantMap& map,
                                     bool log,
                                     int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(VariantMap& map, bool log, int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(const std::string& json, bool log, int cryptoIndex);
kivo::strutf8 BuildReqFromVariantMap(const kivo::strutf8& json, bool log, int cryptoIndex);

// {"data": map}; "" for an empty map.
kivo::strutf8 BuildNotifyFromVariantMap(VariantMap& map, bool log, int cryptoIndex);
kivo::strutf8 ConvertVariantMapToJSONCrypt(const VariantMap& map, bool log, int cryptoIndex);
// Plain, never logged.
kivo::strutf8 ConvertVariantMapToJSON(const VariantMap& map);
kivo::strutf8 ConvertVariantVectorToJSON(const VariantVector& list);

// The client description sent with every request, carrying the seq.
VariantMap BuildCommonData(uint32_t seq);

// "Mozilla/4.0 (compatible; KIVO 2.0 Mac <text>;)".
kivo::strutf8 GetUserAgent(const std::string& text);

// Appends the account fields of the older signed requests; nothing without a
// settings store.
void AddCommonFiled(rapidjson::Document& doc, bool withSecret);
// Lower-case hex MD5 of decimal app id + decimal time stamp + hex of the
// first 16 bytes of `sign`.
void CalcHttpRequestSignature(long timestamp,
                              uint64_t appId,
                              kivo::stream& sign,
                              kivo::strutf8& out);

}  // namespace KIVO
