// The body of a report package: a signed JSON document, compressed with zlib
// and enciphered under the package key.
//
// The outer object is {"appid", "timestamp", "signature", "product",
// "message_id": 1, "s"}, "s" holding the compact text of
// {"speed_detail": [records]}. Every record that parses as a JSON object is
// copied with the common, extra and version fields appended as strings (in
// that order, names that are empty skipped, duplicates kept); any other
// record is logged and left out. Reentrant; the inputs are only read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kreporter {

class ReporterLog;

using FieldMap = std::map<std::string, std::string>;

struct PackageBodyInput {
    uint32_t app_id = 0;
    // Its first 32 characters key the signature (all of it when shorter).
    std::string app_signature;
    std::string product;
    const FieldMap* common_fields = nullptr;
    const FieldMap* extra_fields = nullptr;
    const FieldMap* version_fields = nullptr;
    // Receives "parse %s error, ..." for records left out; may be null.
    ReporterLog* log = nullptr;
};

// Lower-case hex MD5 of "%u%llu" (app ID, seconds) followed by the first 32
// characters of the application signature.
std::string PackageSignature(uint32_t app_id,
                             unsigned long long now_seconds,
                             const std::string& app_signature);

// The plain outer JSON text, stamped with `now_seconds`.
std::string BuildPackageJson(const PackageBodyInput& input,
                             const std::vector<const std::string*>& records,
                             unsigned long long now_seconds);

// Compressed and enciphered JSON text: the bytes that are posted. A failed
// compression gives an empty plaintext, whose cipher is empty too.
std::string SealPackageJson(const std::string& json);

// BuildPackageJson at the current time, sealed.
std::string BuildPackageBody(const PackageBodyInput& input,
                             const std::vector<const std::string*>& records);

}  // namespace kreporter
