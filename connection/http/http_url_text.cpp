/*
 * Cuts, swaps and compares URL text by plain string search, without parsing the URL.
 */
#include "connection/http/http_url_text.h"

#include <cstring>

namespace KIVO {
namespace CONNECTION {

std::string UrlWithoutQuery(const std::string& url) {
    const size_t mark = url.find('?');
    return mark == std::string::npos ? url : url.substr(0, mark);
}

std::string ReplaceFirst(const std::string& url,
                         const std::string& host,
                         const std::string& replacement) {
    // find would match an empty host at 0, and the replacement would land in front of the URL.
    if (host.empty()) {
        return url;
    }
    const size_t at = url.find(host);
    if (at == std::string::npos) {
        return url;
    }
    std::string result = url;
    result.replace(at, host.size(), replacement);
    return result;
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal; an empty prefix matches every text.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace CONNECTION
}  // namespace KIVO
