// Small text helpers of the HTTP module's URLs.
#pragma once

#include <string>

namespace KIVO {
namespace CONNECTION {

// The URL up to its first "?": what the logs show (signed URLs carry secrets
// in their query) and the key of the frequency limit.
std::string UrlWithoutQuery(const std::string& url);

// The URL with the first occurrence of `host` replaced; unchanged without one.
std::string ReplaceFirst(const std::string& url,
                         const std::string& host,
                         const std::string& replacement);

bool StartsWith(const std::string& text, const char* prefix);

}  // namespace CONNECTION
}  // namespace KIVO
