// Which address an attempt connects to, and how the DNS module learns how
// that address fared.
#include "base/log/kivo_log.h"
#include "connection/detector/kivo_connection_net_detect.h"
#include "connection/http/http_impl.h"
#include "connection/http/http_url_text.h"
#include "connection/http/kivo_http_codes.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {

namespace {

// SetConnectIPAndURL takes a domain and an IP from the DNS results kept in the request's collected
// data, points the client at that address and hands back the URL to send, whose host may have been
// swapped. For a finished attempt, UpdateDNSResult grades the address used and, after a network
// failure, has DetectBackupDomain probe a backup domain. The result list and address_index belong
// to the request, so a retry goes on from where the previous attempt stopped.
const char kTag[] = "HttpImpl";
// Applies to each lookup separately; a first attempt may make two in a row, the main domain and
// then its backup.
constexpr int kDnsTimeoutMs = 2000;
constexpr int kFamilyIPv4 = 2;
// IPv6 is recognised by this number, not by the platform's AF_INET6, which differs between
// systems, so DNSIPInfo::family must use the same numbering.
constexpr int kFamilyIPv6 = 30;

// A port counts only if the whole text is a number from 1 to 65535: "8443" gives 8443, while "80a"
// and "70000" fall back to the scheme's default.
uint16_t UrlPort(const std::string& url, bool https) {
    const std::string text = AV::GetUrlPort(url);
    if (!text.empty()) {
        char* end = nullptr;
        const unsigned long port = std::strtoul(text.c_str(), &end, 10);
        if (end != nullptr && *end == '\0' && port > 0 && port <= 65535)
            return static_cast<uint16_t>(port);
    }
    return https ? 443 : 80;
}

}  // namespace

void HttpImpl::HttpClientSetConnectIP(HttpClient* client,
                                      const std::string& ip,
                                      int family,
                                      uint16_t port) {
    if (ip.empty() || port == 0)
        return;
    client->SetConnectIP(ip, family, port);
    // This replaces the connect time-out requested earlier in the builder, because the address is
    // chosen inside the later Get, Post or similar call. IPv6 gets the shorter wait, so a dead
    // route costs one second instead of three.
    client->SetConnectTimeout(family == kFamilyIPv6 ? 1000 : 3000);
}

// Returns 0 or an error code. A URL without a host also returns 0 but leaves effective_url empty,
// which PrepareTransfer turns into kHttpBadArgument.
int HttpImpl::SetConnectIPAndURL(const RequestPtr& request,
                                 const std::string& url,
                                 std::string* effective_url) {
    effective_url->clear();
    const std::string host = AV::GetBaseUrl(url);
    if (host.empty())
        return 0;
    *effective_url = url;
    const bool https = StartsWith(url, "https");
    const uint16_t port = UrlPort(url, https);
    HttpClient* client = request->client.get();
    std::vector<DNSData>& results = request->context->collected_data->dns_results;
    bool use_backup_domain = false;
    std::string backup_domain;

    if (request->tries == 0) {
        DNSData result = dns_->DNSResolve(host, kDnsTimeoutMs, https);
        bool took_backup = false;
        // The backup domain replaces the main one only if it was reached recently and the main one
        // was not. One of the two results is stored, never both, and the code below reads it
        // through results.back().
        if (!result.reached_recently && !result.backup_domain.empty()) {
            DNSData backup = dns_->DNSResolve(result.backup_domain, kDnsTimeoutMs, https);
            if (backup.reached_recently) {
                syslog_ex(
                    1, kivolog_notice, kTag, __LINE__,
                    "[HttpImpl::SetConnectIPAndURL] use backup domain: %s, detected success %d",
                    result.backup_domain.c_str(), 1);
                backup_domain = result.backup_domain;
                use_backup_domain = true;
                results.push_back(std::move(backup));
                took_backup = true;
            }
        }
        if (!took_backup) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[HttpImpl::SetConnectIPAndURL] use main domain: %s, detected success: %d",
                      host.c_str(), result.reached_recently ? 1 : 0);
            results.push_back(std::move(result));
        }
    } else if (!results.empty() && request->tries + 1 == request->config.max_tries &&
               !results.back().backup_ip.empty()) {
        // Last try: with max_tries 3 this is tries == 2. The backup IP is used with the URL
        // unchanged.
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[HttpImpl::SetConnectIPAndURL] use backup ip: %s",
                  results.back().backup_ip.c_str());
        HttpClientSetConnectIP(client, results.back().backup_ip, kFamilyIPv4, port);
        return 0;
    } else if (!results.empty() && !results.back().backup_domain.empty()) {
        // A copy, because push_back below may reallocate the list and is followed by another use
        // of the name.
        const std::string candidate = results.back().backup_domain;
        DNSData result = dns_->DNSResolve(candidate, kDnsTimeoutMs, https);
        if (result.reached_recently) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[HttpImpl::SetConnectIPAndURL] use back domain: %s detected success",
                      candidate.c_str());
            results.push_back(std::move(result));
            // The rotation restarts, since the index counted through the previous domain's list.
            request->address_index = 0;
            use_backup_domain = true;
            backup_domain = candidate;
        }
    }

    // Keeps results.back() valid when a retry finds no stored result. The reference is taken after
    // the last push_back for the same reason.
    if (results.empty())
        results.push_back(DNSData());
    const DNSData& last = results.back();
    if (!last.ips.empty()) {
        // Successive attempts walk through the list and wrap around: with 3 addresses, indexes 0,
        // 1, 2, 3 pick entries 0, 1, 2, 0.
        const uint32_t n = request->address_index++;
        const DNSIPInfo& entry = last.ips[n % last.ips.size()];
        const std::string replace =
            !entry.ns_text.empty() && entry.ns_text != host ? entry.ns_text : std::string();
        syslog_ex(
            1, kivolog_notice, kTag, __LINE__,
            "[HttpImpl::SetConnectIPAndURL] useBackIP = %d useBackupDomain = %d strBackDomain "
            "= [%s] replaceDomain = [%s] domain = [%s] ip = %s ",
            0, use_backup_domain ? 1 : 0, backup_domain.c_str(), replace.c_str(), host.c_str(),
            entry.ip.c_str());
        // An entry may carry its own port; a value outside 1 to 65535 means the URL's port
        // applies.
        const uint16_t entry_port = entry.ns_number > 0 && entry.ns_number <= 65535
                                        ? static_cast<uint16_t>(entry.ns_number)
                                        : port;
        HttpClientSetConnectIP(client, entry.ip, entry.family, entry_port);
        // The entry's own name takes precedence over the backup domain. If neither applies, the
        // URL keeps its host and only the connect address changes.
        if (!replace.empty()) {
            *effective_url = ReplaceFirst(url, host, replace);
        } else if (use_backup_domain && !backup_domain.empty()) {
            *effective_url = ReplaceFirst(url, host, backup_domain);
        }
        return 0;
    }
    if (!last.backup_ip.empty()) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[HttpImpl::SetConnectIPAndURL] use backup ip: %s", last.backup_ip.c_str());
        HttpClientSetConnectIP(client, last.backup_ip, kFamilyIPv4, port);
        return 0;
    }
    // With fallback allowed, the URL goes out with no address set here, leaving the host name to
    // be resolved by the transfer itself.
    if (request->config.allow_host_fallback)
        return 0;
    syslog_ex(1, kivolog_error, kTag, __LINE__,
              "[HttpImpl::SetConnectIPAndURL]  no dns ip effectiveUrl = %s",
              UrlWithoutQuery(*effective_url).c_str());
    return static_cast<int>(kHttpNoAddress);
}

// Grades the latest attempt. Without a recorded connect IP there is no address to report on, so
// nothing is sent.
void HttpImpl::UpdateDNSResult(int curl_code, const RequestPtr& request) {
    const auto& attempts = request->context->collected_data->attempts;
    if (attempts.empty())
        return;
    const HttpAttemptData& attempt = attempts.back();
    const std::string host = AV::GetBaseUrl(attempt.url);
    if (host.empty() || attempt.connect_ip.empty())
        return;
    // Type 3 covers every code not listed below, success included: 28 gives 1, 60 gives 2, 0 gives
    // 3.
    int type = 3;
    switch (curl_code) {
        case CURLE_SSL_CONNECT_ERROR:         // 35
        case CURLE_PEER_FAILED_VERIFICATION:  // 60
            type = 2;
            break;
        case CURLE_COULDNT_RESOLVE_HOST:  // 6
        case CURLE_COULDNT_CONNECT:       // 7
        case CURLE_OPERATION_TIMEDOUT:    // 28
        case CURLE_GOT_NOTHING:           // 52
        case CURLE_SEND_ERROR:            // 55
        case CURLE_RECV_ERROR:            // 56
            type = 1;
            break;
        default:
            break;
    }
    const bool https = StartsWith(attempt.url, "https");
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HttpImpl::UpdateDNSResult] domain %s, ip %s, type %d", host.c_str(),
              attempt.connect_ip.c_str(), type);
    dns_->DNSFeedback(host, attempt.connect_ip, https, type);
    // A request with a single try has no later attempt that could move to the backup domain.
    if (type == 1 && request->config.max_tries > 1)
        DetectBackupDomain(host, request, https);
}

void HttpImpl::DetectBackupDomain(const std::string& host, const RequestPtr& request, bool https) {
    std::string backup_domain;
    for (const DNSData& result : request->context->collected_data->dns_results) {
        // The failing host may itself be the backup, so a result naming that same host is passed
        // over.
        if (!result.backup_domain.empty() && result.backup_domain != host) {
            backup_domain = result.backup_domain;
            break;
        }
    }
    if (backup_domain.empty())
        return;
    KivoHttpDetectRequest probe;
    probe.url = std::string(https ? "https://" : "http://") + backup_domain + "/ping";
    probe.use_dns_module = true;
    probe.host = "";
    probe.port = 0;
    probe.timeout_ms = 3000;
    probe.body = "";
    probe.post_json = false;
    probe.need_report = true;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpImpl::DetectBackupDomain] request url %s",
              probe.url.c_str());
    // The callback is null, so the outcome does not come back to this request, and the probe is
    // skipped when there is no detector.
    if (auto detector = KivoConnectionNetDetect::GetInstance())
        detector->StartHTTPDetect(probe, nullptr);
}

}  // namespace CONNECTION
}  // namespace KIVO
