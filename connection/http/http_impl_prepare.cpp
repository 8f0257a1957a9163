// What builders call: argument checks, the frequency limit and the
// transfer-preparing operations.
#include "base/log/kivo_log.h"
#include "base/thread/kivo_time.h"
#include "connection/http/http_impl.h"
#include "connection/http/http_url_text.h"
#include "connection/http/kivo_http_codes.h"

namespace KIVO {
namespace CONNECTION {

namespace {

// Builders first configure the client through the small setters, which check their arguments and
// pass them straight on. An operation such as HttpClientPost or HttpClientDownload then goes
// through PrepareTransfer, which finds the request by its easy handle, applies the frequency limit
// and chooses the address, before the client receives the resulting URL. The request table and the
// frequency table are used without a lock, so these operations belong on "hc".
// HttpClientGetDownloadInfo stands apart: it uses a client of its own and neither table.
const char kTag[] = "HttpImpl";
constexpr int64_t kFrequencyWindowMs = 60000;

// The reason goes through "%s", so a percent sign in it is not read as a format.
int Refuse(const char* reason) {
    syslog_ex(1, kivolog_error, kTag, __LINE__, "%s", reason);
    return static_cast<int>(kHttpBadArgument);
}

}  // namespace

int HttpImpl::HttpClientAddHeader(std::shared_ptr<HttpClient> client, const std::string& line) {
    if (!client)
        return Refuse("the client is null");
    if (line.empty())
        return Refuse("header is empty");
    // The setters need no request record, and they return 0 once the arguments pass, whatever the
    // client does with the value.
    client->AddHeader(line);
    return 0;
}

int HttpImpl::HttpClientSetUserAgent(std::shared_ptr<HttpClient> client, const std::string& agent) {
    if (!client)
        return Refuse("the client is null");
    if (agent.empty())
        return Refuse("user agent is empty");
    client->SetUserAgent(agent);
    return 0;
}

int HttpImpl::HttpClientSetContentType(std::shared_ptr<HttpClient> client,
                                       const std::string& type) {
    if (!client)
        return Refuse("the client is null");
    if (type.empty())
        return Refuse("content type is empty");
    client->SetContentType(type);
    return 0;
}

// Has to be called after the operation that prepares the transfer if the value is to outlast the
// 1000 or 3000 ms that the address choice sets.
int HttpImpl::HttpClientSetConnectTimeout(std::shared_ptr<HttpClient> client, unsigned ms) {
    if (!client)
        return Refuse("the client is null");
    client->SetConnectTimeout(ms);
    return 0;
}

int HttpImpl::HttpClientSetTimeout(std::shared_ptr<HttpClient> client, unsigned ms) {
    if (!client)
        return Refuse("the client is null");
    client->SetTimeout(ms);
    return 0;
}

// The number is passed on unchecked, zero included.
int HttpImpl::HttpClientSetMaxSendSpeed(std::shared_ptr<HttpClient> client,
                                        unsigned bytes_per_second) {
    if (!client)
        return Refuse("the client is null");
    client->SetMaxSendSpeed(bytes_per_second);
    return 0;
}

// An empty function is not refused; it reaches the client as it is.
int HttpImpl::HttpClientSetProgressCallback(
    std::shared_ptr<HttpClient> client,
    const std::function<void(const ProgressInfo&)>& callback) {
    if (!client)
        return Refuse("the client is null");
    client->SetProgressCallback(callback);
    return 0;
}

int HttpImpl::HttpClientSetSSLVerify(std::shared_ptr<HttpClient> client, bool on) {
    if (!client)
        return Refuse("the client is null");
    client->SetSSLVerify(on);
    return 0;
}

// Only empty strings are refused here. Whether local_path names a readable file is not checked at
// this point.
int HttpImpl::HttpClientAddMultiFilePart(std::shared_ptr<HttpClient> client,
                                         const std::string& part_name,
                                         const std::string& remote_file_name,
                                         const std::string& local_path) {
    if (!client)
        return Refuse("the client is null");
    if (part_name.empty())
        return Refuse("part name is empty");
    if (remote_file_name.empty())
        return Refuse("remote file name is empty");
    if (local_path.empty())
        return Refuse("file path is empty");
    client->AddMultiFilePart(part_name, remote_file_name, local_path);
    return 0;
}

int HttpImpl::HttpClientAddMultiDataPart(std::shared_ptr<HttpClient> client,
                                         const std::string& part_name,
                                         const std::string& data) {
    if (!client)
        return Refuse("the client is null");
    if (part_name.empty())
        return Refuse("part name is empty");
    // A form field with an empty value is refused, so it cannot be sent as a data part.
    if (data.empty())
        return Refuse("data is empty");
    client->AddMultiDataPart(part_name, data);
    return 0;
}

int HttpImpl::HttpClientCancel(std::shared_ptr<HttpClient> client) {
    if (!client)
        return Refuse("the client is null");
    // Unlike the setters, this returns the client's own result. StopDownload below does the same.
    return client->Cancel();
}

int HttpImpl::HttpClientStopDownload(std::shared_ptr<HttpClient> client) {
    if (!client)
        return Refuse("the client is null");
    return client->StopDownload();
}

// Steps 2 to 5 of every preparing operation: the request record, the
// frequency limit, the collected URL and the address choice.
int HttpImpl::PrepareTransfer(const std::shared_ptr<HttpClient>& client,
                              const std::string& url,
                              const char* name,
                              RequestPtr* request,
                              std::string* effective_url) {
    *request = FindRequest(client->easy());
    // Only a client whose easy handle is in request_table_ can be prepared; one kept after its
    // request has left the table ends here. The caller must have ruled out a null client, as it is
    // dereferenced without a check.
    if (!*request) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "[%s] cannot get requestInfo", name);
        return static_cast<int>(kHttpBadArgument);
    }
    // Comes before the address choice, so a refused request costs no DNS lookup. The check also
    // records the request, and it runs for retries too, so each retry uses up part of the URL's
    // allowance.
    if (ShouldControlRequestFrequence(url)) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[%s] handle: %p, frequence controled: request too many", name, client->easy());
        return static_cast<int>(kHttpFrequencyLimited);
    }
    // The report keeps the URL of the first attempt, before any host swap; a retry does not
    // overwrite it.
    if ((*request)->tries == 0)
        (*request)->context->collected_data->url = url;
    const int chosen = SetConnectIPAndURL(*request, url, effective_url);
    if (chosen != 0)
        return chosen;
    // Empty although the choice returned 0: no host could be read from the URL.
    if (effective_url->empty())
        return static_cast<int>(kHttpBadArgument);
    return 0;
}

int HttpImpl::HttpClientPost(std::shared_ptr<HttpClient> client,
                             const std::string& url,
                             const std::string& data) {
    if (!client)
        return Refuse("the client is null");
    // Arguments are checked before PrepareTransfer in each operation, so a call refused here does
    // not count against the frequency limit.
    if (url.empty() || data.empty()) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "url or data is empty, url:%s",
                  UrlWithoutQuery(url).c_str());
        return static_cast<int>(kHttpBadArgument);
    }
    RequestPtr request;
    std::string effective;
    const int prepared = PrepareTransfer(client, url, "HttpClientPost", &request, &effective);
    if (prepared != 0)
        return prepared;
    // Pointer and size are passed together, so a body may contain zero bytes.
    return client->Post(effective, data.data(), data.size());
}

int HttpImpl::HttpClientGet(std::shared_ptr<HttpClient> client, const std::string& url) {
    if (!client)
        return Refuse("the client is null");
    if (url.empty())
        return Refuse("url is empty");
    RequestPtr request;
    std::string effective;
    const int prepared = PrepareTransfer(client, url, "HttpClientGet", &request, &effective);
    if (prepared != 0)
        return prepared;
    // Setting the URL is enough, because GET is libcurl's default method.
    return client->SetUrl(effective);
}

int HttpImpl::HttpClientMultiPost(std::shared_ptr<HttpClient> client, const std::string& url) {
    if (!client)
        return Refuse("the client is null");
    if (url.empty())
        return Refuse("url is empty");
    RequestPtr request;
    std::string effective;
    const int prepared = PrepareTransfer(client, url, "HttpClientMultiPost", &request, &effective);
    if (prepared != 0)
        return prepared;
    // The parts were collected earlier by the AddMulti calls; nothing here checks that there are
    // any.
    return client->MultiPost(effective);
}

int HttpImpl::HttpClientPut(std::shared_ptr<HttpClient> client,
                            const std::string& url,
                            const std::string& local_path) {
    if (!client)
        return Refuse("the client is null");
    if (url.empty())
        return Refuse("[HttpClientPut] url is empty");
    if (local_path.empty())
        return Refuse("[HttpClientPut] file_path is empty");
    RequestPtr request;
    std::string effective;
    const int prepared = PrepareTransfer(client, url, "HttpClientPut", &request, &effective);
    if (prepared != 0)
        return prepared;
    // The path has only been checked for being empty, so trouble with the file itself can show up
    // only in the client's result.
    return client->Put(effective, local_path);
}

int HttpImpl::HttpClientDownload(std::shared_ptr<HttpClient> client,
                                 const std::string& url,
                                 const std::string& local_path) {
    if (!client)
        return Refuse("the client is null");
    if (url.empty())
        return Refuse("[HttpClientDownload] url is empty");
    if (local_path.empty())
        return Refuse("[HttpClientDownload] file_path is empty");
    RequestPtr request;
    std::string effective;
    const int prepared = PrepareTransfer(client, url, "HttpClientDownload", &request, &effective);
    if (prepared != 0)
        return prepared;
    // The client gets the URL with any swapped host, while the frequency limit was counted on the
    // URL the builder passed.
    return client->Download(effective, local_path);
}

int HttpImpl::HttpClientGetDownloadInfo(const std::string& url, double& size, std::string& type) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::HttpClientGetDownloadInfo] url：%s", UrlWithoutQuery(url).c_str());
    // A temporary client outside request_table_: no frequency limit, address choice or retry from
    // this module applies, and the call does its work on the caller's thread. The connection flag
    // is atomic and the certificate is fetched as a copy, as "hc" may be running meanwhile.
    HttpClient client(force_new_connection_.load());
    const std::string root = GetRootCertificate();
    if (!root.empty())
        client.SetExtraRootCertificate(root);
    return client.HttpClientGetDownloadinfo(url, size, type);
}

// Returns true if the request must be refused. Requests are counted per URL without its query, so
// "/a?x=1" and "/a?x=2" share one count; a URL that yields no key is not limited.
bool HttpImpl::ShouldControlRequestFrequence(const std::string& url) {
    const std::string key = UrlWithoutQuery(url);
    if (url.empty() || key.empty())
        return false;
    const int64_t now = kivo_gettimeofday_millisecond();
    const int64_t oldest = now - kFrequencyWindowMs;
    // Drops the leading entries and stops at the first recent one, so it relies on ascending
    // times, which appending the current time gives while the clock moves forward. With now =
    // 100000, 39999 is dropped and 40000 is kept.
    auto forget_old = [oldest](std::vector<int64_t>& times) {
        size_t keep = 0;
        while (keep < times.size() && times[keep] < oldest)
            ++keep;
        times.erase(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(keep));
    };
    // Keys without a request in the window are dropped, so the table stays small.
    for (auto it = frequency_table_.begin(); it != frequency_table_.end();) {
        // The current key is left alone here; its old times are removed after the lookup below,
        // and its entry stays in use.
        if (it->first != key) {
            forget_old(it->second->request_times);
        }
        // erase returns the following iterator; advancing an erased one would be undefined
        // behaviour.
        it = (it->first != key && it->second->request_times.empty()) ? frequency_table_.erase(it)
                                                                     : std::next(it);
    }
    auto found = frequency_table_.find(key);
    if (found == frequency_table_.end()) {
        auto statics = std::make_shared<RequestStatics>();
        statics->creation_time = now;
        statics->request_times.push_back(now);
        frequency_table_[key] = statics;
        return false;
    }
    std::vector<int64_t>& times = found->second->request_times;
    forget_old(times);
    syslog_ex(
        1, kivolog_notice, kTag, __LINE__,
        "[CKivoHttpCenter::ShouldControlRequestFrequence] url: %s vectorSize: %d, threshold: %d",
        key.c_str(), static_cast<int>(times.size()), static_cast<int>(frequency_limit_));
    // The count excludes the request being checked. With a limit of 60, a request that finds 60
    // earlier ones passes and one that finds 61 is refused. A limit of 0 switches the refusal off,
    // but times are still recorded and count if a limit is set later.
    if (frequency_limit_ != 0 && times.size() > frequency_limit_)
        return true;
    // A refused request is not recorded, so repeated refusals do not prolong the block; it ends as
    // old entries leave the window.
    times.push_back(now);
    return false;
}

}  // namespace CONNECTION
}  // namespace KIVO
