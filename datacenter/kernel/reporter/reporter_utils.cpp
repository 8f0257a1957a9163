#include "datacenter/kernel/reporter/reporter_utils.h"

#include <cstring>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include "base/crypto/kivo_base64.h"
#include "base/crypto/kivo_crypto.h"
#include "base/crypto/kivo_md5.h"
#include "base/json/json_depth.h"
#include "base/json/kivo_json_parser.h"
#include "base/util/kivo_strptime.h"
#include "datacenter/kernel/reporter/reporter_settings.h"

namespace kreporter {
namespace {

constexpr size_t kAesBlock = 16;
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string Md5Text(const std::string& text) {
    unsigned char digest[16];
    kivo::Md5HashBuffer(digest, text.data(), static_cast<unsigned>(text.size()));
    return HexText(std::string(reinterpret_cast<const char*>(digest), sizeof(digest)));
}

std::string JsonText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void JsonDocument(const std::string& text, rapidjson::Document* doc) {
    bool too_deep = false;
    if (!KIVO::UTILS::ParseWithDepthLimit(text.c_str(), KIVO::UTILS::kMaxJsonDepth, *doc,
                                          too_deep) &&
        !doc->HasParseError()) {
        doc->Parse("");  // leaves a parse error behind
    }
}

std::string Compress(const std::string& text) {
    uLongf length = compressBound(static_cast<uLong>(text.size()));
    std::string out(length, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &length,
                  reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return std::string();
    }
    out.resize(length);
    return out;
}

std::string PackageCipher(const std::string& bytes, const std::string& key) {
    if (key.size() != kAesBlock)
        return std::string();
    std::string plain = bytes;
    if (plain.size() % kAesBlock != 0)
        plain.append(kAesBlock - plain.size() % kAesBlock, ' ');
    if (plain.empty())
        return std::string();
    std::string out(plain.size(), '\0');
    const auto* key_bytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!KIVO::UTILS::kivo_aes_encrypt_cbc(plain.data(), static_cast<unsigned>(plain.size()),
                                           &out[0], key_bytes, kAesBlock, key_bytes)) {
        return std::string();
    }
    return out;
}

std::string PackageCipher(const std::string& bytes) {
    return PackageCipher(bytes, CurrentReporterBuiltins()->package_key);
}

std::string HexText(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        out.push_back(kHexDigits[byte >> 4]);
        out.push_back(kHexDigits[byte & 0x0F]);
    }
    return out;
}

std::string Base64Text(const std::string& bytes) {
    return KIVO::UTILS::KivoBase64Encode(bytes.data(), static_cast<unsigned>(bytes.size()));
}

std::string Base64Bytes(const std::string& text) {
    const int length = static_cast<int>(text.size());
    std::string out(static_cast<size_t>(base64_dec_len(text.data(), length)) + 1, '\0');
    const int written = base64_decode(&out[0], text.data(), length);
    out.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return out;
}

std::string ReplaceAll(const std::string& text,
                       const std::string& pattern,
                       const std::string& replacement) {
    if (pattern.empty())
        return text;
    std::string out = text;
    size_t position = 0;
    while ((position = out.find(pattern, position)) != std::string::npos) {
        out.replace(position, pattern.size(), replacement);
        position += replacement.size();
    }
    return out;
}

std::vector<std::string> Split(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    size_t start = 0;
    size_t found;
    while ((found = text.find(delimiter, start)) != std::string::npos) {
        pieces.push_back(text.substr(start, found - start));
        start = found + delimiter.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool LooksLikeAddress(const std::string& text) {
    if (text.empty())
        return false;
    const char first = text[0];
    if (text.find('.') != std::string::npos && first >= '1' && first <= '9')
        return true;
    const bool hex_start = (first >= '0' && first <= '9') || (first >= 'a' && first <= 'f') ||
                           (first >= 'A' && first <= 'F');
    return text.find(':') != std::string::npos && hex_start;
}

std::string ClockText(int64_t ms) {
    if (ms == 0)
        return "0";
    const time_t seconds = static_cast<time_t>(ms / 1000);
    struct tm local = {};
    localtime_r(&seconds, &local);
    char clock[32];
    strftime(clock, sizeof(clock), "%H:%M:%S.", &local);
    return std::string(clock) + std::to_string(ms % 1000);
}

time_t HttpDate(const std::string& headers) {
    static const char kField[] = "Date: ";
    size_t position = 0;
    while ((position = headers.find(kField, position)) != std::string::npos) {
        if (position == 0 || headers[position - 1] == '\n')
            break;
        position += sizeof(kField) - 1;
    }
    if (position == std::string::npos)
        return 0;
    const size_t start = position + sizeof(kField) - 1;
    const size_t end = headers.find_first_of("\r\n", start);
    std::string line =
        headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
    struct tm parsed = {};
    const char* rest = kivo_strptime(line.c_str(), "%a, %d %b %Y %H:%M:%S ", &parsed);
    if (rest == nullptr || std::strncmp(rest, "GMT", 3) != 0)
        return 0;
    parsed.tm_year += 70;
    return timegm(&parsed);
}

}  // namespace kreporter
