/*
 * Gives out sequence numbers, builds ids on them, and takes host and port out of URLs by plain
 * text search. Both URL readers first cut out the authority, then split it and return the half
 * they need. The two id functions join the clock with KivoGetNextSeq, so each id uses up a number
 * of the same counter.
 */
#include "connection/util/kivo_conn_util.h"

#include <atomic>
#include <chrono>
#include <sstream>

#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"

namespace KIVO {
namespace AV {
namespace {

std::atomic<uint32_t> g_sequence{0};

// The authority of the URL, or false (with an error log) when there is
// no URL or no scheme separator.
bool ExtractAuthority(const std::string& url, const char* caller, std::string* authority) {
    if (url.empty()) {
        syslog(kivolog_error, "util", __LINE__, "%s, no url", caller);
        return false;
    }
    size_t scheme_end = url.find("://");
    if (scheme_end == std::string::npos) {
        syslog(kivolog_error, "util", __LINE__, "%s, invalid url: %s", caller, url.c_str());
        return false;
    }
    size_t start = scheme_end + 3;
    size_t end = url.find('/', start);
    *authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Splits host and port; "[v6]:port" keeps the brackets' content as host.
void SplitAuthority(const std::string& authority, std::string* host, std::string* port) {
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        // An opening bracket that is never closed falls through to the colon split below.
        if (close != std::string::npos) {
            *host = authority.substr(1, close - 1);
            // "[::1]:443" gives "::1" and "443". With no colon after the bracket the port is not
            // written and stays empty as the caller made it.
            if (close + 1 < authority.size() && authority[close + 1] == ':') {
                *port = authority.substr(close + 2);
            }
            return;
        }
    }
    size_t colon = authority.find(':');
    if (colon == std::string::npos) {
        *host = authority;
        return;
    }
    *host = authority.substr(0, colon);
    *port = authority.substr(colon + 1);
}

}  // namespace

uint32_t KivoGetNextSeq() {
    // fetch_add returns the old value, hence the + 1. Relaxed order is enough, as the number
    // guards no other data.
    uint32_t value = g_sequence.fetch_add(1, std::memory_order_relaxed) + 1;
    // After 4294967295 the sum wraps to 0, which is skipped: the caller gets 1 instead.
    if (value == 0) {
        value = g_sequence.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return value;
}

std::string GetBaseUrl(const std::string& url) {
    std::string authority, host, port;
    if (!ExtractAuthority(url, "GetBaseUrl", &authority)) {
        return std::string();
    }
    SplitAuthority(authority, &host, &port);
    return host;
}

kivo::strutf8 GetBaseUrl(const kivo::strutf8& url) {
    std::string host = GetBaseUrl(std::string(url.c_str(), url.size()));
    return kivo::strutf8(host.c_str(), static_cast<unsigned>(host.size()));
}

std::string GetUrlPort(const std::string& url) {
    std::string authority, host, port;
    if (!ExtractAuthority(url, "GetUrlPort", &authority)) {
        return std::string();
    }
    SplitAuthority(authority, &host, &port);
    return port;
}

}  // namespace AV

namespace BASE {

uint64_t KivoGetTxID() {
    uint32_t seconds = static_cast<uint32_t>(kivo_gettimeofday_second());
    // The product is cut to 32 bits: 1767000000 seconds give 504544256.
    uint32_t scaled = seconds * 10000u;
    // Widened before the addition, so the sum can pass 32 bits without wrapping again.
    return static_cast<uint64_t>(scaled) + AV::KivoGetNextSeq();
}

std::string KivoGetRequestID() {
    std::ostringstream text;
    text << std::chrono::system_clock::now().time_since_epoch().count() << "-"
         << AV::KivoGetNextSeq();
    return text.str();
}

std::string KivoGetModeString(int mode) {
    switch (mode) {
        case 0:
            return "test";
        case 1:
            return "online";
        case 2:
            return "alpha";
        default:
            return std::string();
    }
}

}  // namespace BASE
}  // namespace KIVO
