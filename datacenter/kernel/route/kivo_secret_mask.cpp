#include "datacenter/kernel/route/kivo_secret_mask.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/json/json_depth.h"
#include "base/json/kivo_json_parser.h"

namespace KIVO {
namespace {

const char* const kSecretWords[] = {"token", "signature", "password", "passwd", "secret"};

std::string Lower(const char* text, size_t length) {
    std::string out(text, length);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A cheap filter: no secret member can hide in a text without these words.
bool MayHoldSecret(const std::string& text) {
    const std::string lower = Lower(text.data(), text.size());
    for (const char* word : kSecretWords) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    return lower.find("key") != std::string::npos || lower.find("sig") != std::string::npos;
}

bool EndsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

void MaskValue(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator) {
    if (value.IsString()) {
        // A text may carry a reply that was not JSON (an error page quoting a
        // request): masked as that reply is where it is logged raw.
        const std::string text(value.GetString(), value.GetStringLength());
        const std::string masked = MaskSecrets(text);
        if (masked != text)
            value.SetString(masked.data(), static_cast<rapidjson::SizeType>(masked.size()),
                            allocator);
    } else if (value.IsObject()) {
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            if (IsSecretMemberName(it->name.GetString(), it->name.GetStringLength()))
                it->value.SetString("", 0, allocator);
            else
                MaskValue(it->value, allocator);
        }
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray())
            MaskValue(element, allocator);
    }
}

size_t SkipSpaces(const std::string& text, size_t pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    return pos;
}

// For texts that do not parse: blank the string after every quoted secret name.
std::string MaskByScan(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        out += c;
        ++pos;
        if (c != '"')
            continue;
        size_t end = pos;
        while (end < text.size() && text[end] != '"') {
            if (text[end] == '\\')
                ++end;
            ++end;
        }
        if (end >= text.size()) {
            out.append(text, pos, std::string::npos);
            break;
        }
        const bool secret = IsSecretMemberName(text.data() + pos, end - pos);
        out.append(text, pos, end - pos + 1);
        pos = end + 1;
        size_t colon = SkipSpaces(text, pos);
        if (!secret || colon >= text.size() || text[colon] != ':')
            continue;
        size_t value = SkipSpaces(text, colon + 1);
        if (value >= text.size() || text[value] != '"')
            continue;
        out.append(text, pos, value - pos + 1);  // up to the value's opening quote
        size_t close = value + 1;
        while (close < text.size() && text[close] != '"') {
            if (text[close] == '\\')
                ++close;
            ++close;
        }
        if (close >= text.size())
            return out;  // unterminated secret: drop the rest
        out += '"';
        pos = close + 1;
    }
    return out;
}

}  // namespace

bool IsSecretMemberName(const char* name, size_t length) {
    const std::string lower = Lower(name, length);
    for (const char* word : kSecretWords) {
        if (lower.find(word) != std::string::npos)
            return true;
    }
    // "...sig": the IM service's user signature ("usersig", "user_sig").
    return EndsWith(lower, "key") || EndsWith(lower, "sig");
}

bool ParseWholeJson(const std::string& text, rapidjson::Document& doc) {
    bool too_deep = false;
    if (!UTILS::ParseWithDepthLimit(text.c_str(), UTILS::kMaxJsonDepth, doc, too_deep))
        return false;
    // The depth-limited parse ignores trailing text; the full parse does not.
    rapidjson::Document whole;
    whole.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !whole.HasParseError();
}

std::string MaskSecrets(const std::string& text) {
    if (text.empty() || !MayHoldSecret(text))
        return text;
    rapidjson::Document doc;
    if (!ParseWholeJson(text, doc))
        return MaskByScan(text);
    MaskValue(doc, doc.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace KIVO
