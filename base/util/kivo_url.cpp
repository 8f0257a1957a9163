#include "base/util/kivo_url.h"

#include <cstring>

namespace KIVO {
namespace UTILS {

namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_kept(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
}

// The host part: after the first "://" up to the next '/'. False when there
// is no "://" or the host part is empty.
bool host_part(const char* url, size_t length, std::string* host) {
    const char* end = url + length;
    const char* scheme_end = nullptr;
    for (const char* p = url; p + 3 <= end; ++p) {
        if (p[0] == ':' && p[1] == '/' && p[2] == '/') {
            scheme_end = p;
            break;
        }
    }
    if (!scheme_end)
        return false;
    const char* begin = scheme_end + 3;
    const char* slash = begin;
    while (slash < end && *slash != '/')
        ++slash;
    if (slash == begin)
        return false;
    host->assign(begin, static_cast<size_t>(slash - begin));
    return true;
}

}  // namespace

int url_htoi(char* s) {
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        int c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        value = value * 16 + ((c >= '0' && c <= '9') ? c - '0' : c - 'a' + 10);
    }
    return value;
}

std::string url_decode(const std::string& s) {
    const char* text = s.c_str();
    const size_t length = std::strlen(text);
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < length && is_hex_digit(text[i + 1]) &&
                   is_hex_digit(text[i + 2])) {
            char pair[2] = {text[i + 1], text[i + 2]};
            const char byte = static_cast<char>(url_htoi(pair));
            if (byte == 0)
                break;
            out.push_back(byte);
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string url_encode(const std::string& s) {
    static const char kHex[] = "0123456789ABCDEF";
    const char* text = s.c_str();
    const size_t length = std::strlen(text);
    std::string out;
    out.reserve(length * 3);
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            out.push_back('+');
        } else if (is_kept(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string url_port(const std::string& url) {
    std::string host;
    if (!host_part(url.data(), url.size(), &host))
        return std::string();
    const size_t colon = host.find(':');
    return colon == std::string::npos ? std::string() : host.substr(colon + 1);
}

kivo::strutf8 url_normalize(const kivo::strutf8& url) {
    std::string host;
    if (url.empty() || !host_part(url.c_str(), url.length(), &host))
        return kivo::strutf8();
    const size_t colon = host.find(':');
    if (colon == std::string::npos)
        return kivo::strutf8(host.c_str(), static_cast<unsigned>(host.size()));
    if (colon == 0)
        return kivo::strutf8();
    return kivo::strutf8(host.c_str(), static_cast<unsigned>(colon));
}

}  // namespace UTILS
}  // namespace KIVO
