/*
 * Runs HTTP requests as transfers of one libcurl multi handle on a single task. Starting a request
 * posts a call that holds the module weakly and does its work on that task, where the request
 * table is used. StartAttempt makes a client, lets the caller's builder set it up and adds it to
 * the multi; OnRequestDone records the figures and either queues another attempt or answers
 * through RespondOnFinished. Init has to come before the first request, and UnInit ends the
 * running ones with kHttpNotStarted. After a network change the multi handle is replaced once the
 * table is empty.
 */
#include "connection/http/http_impl.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_task_io.h"
#include "base/thread/kivo_time.h"
#include "connection/base/kivo_conn_base.h"
#include "connection/http/http_url_text.h"
#include "connection/http/kivo_http_codes.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {

namespace {
const char kTag[] = "HttpImpl";
// Idle connections kept for reuse, whatever number of transfers is running.
constexpr long kCachedConnections = 64;
}  // namespace

HttpImpl::HttpImpl()
    : CKIVOTimer(),
      base_(BaseImpl::GetInstance()),
      task_(new CKIVOTaskIO("hc", 10, 1)),
      multi_(nullptr),
      dns_(MakeDnsModuleSource()) {
    // The global set-up comes before the first multi handle. libcurl counts these calls, and the
    // destructor's curl_global_cleanup gives this one back.
    curl_global_init(CURL_GLOBAL_ALL);
    multi_ = CreateMulti();
}

HttpImpl::~HttpImpl() {
    // Removing handles and cleaning up the multi can call back into this object, which is being
    // destroyed, so the callbacks are taken out first.
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, nullptr);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, nullptr);
    KillTimer(kKivoAllTimers);
    // The task is stopped before the table is walked here, because starting and finishing
    // transfers change that table on the task.
    task_->Stop();
    task_->Release();
    task_ = nullptr;
    // Each handle leaves the multi while its client still exists, as clearing the table may free
    // the client. No completion is called here; TearDown is what answers unfinished requests.
    for (auto& entry : request_table_) {
        if (entry.second->client)
            entry.second->client->DetachSocket();
        curl_multi_remove_handle(multi_, entry.first);
    }
    request_table_.clear();
    frequency_table_.clear();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
}

// Leaves multi_ alone: the caller stores the result and must have cleaned up an older handle
// itself. Both callbacks receive this object as their user data.
CURLM* HttpImpl::CreateMulti() {
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &HttpImpl::CurlSocketCallback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &HttpImpl::CurlTimerCallback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    // One transfer per connection: each socket belongs to exactly one client.
    curl_multi_setopt(multi, CURLMOPT_PIPELINING, static_cast<long>(CURLPIPE_NOTHING));
    // By default libcurl sizes its cache by the transfers added at that
    // moment. Finished transfers leave before their followers are added, so a
    // burst of answers shrank the cache and closed connections the next
    // requests would have reused.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, kCachedConnections);
    return multi;
}

// May be called again: a running module returns at once, and after UnInit the task is started
// anew. start_mutex_ keeps Init and UnInit from overlapping.
int HttpImpl::Init() {
    std::lock_guard<std::mutex> lock(start_mutex_);
    if (inited_.load())
        return 0;
    if (!task_->IsStarted())
        task_->Start();
    SetTimerTask(task_);
    inited_.store(true);
    // An id of 0 means not registered. Without a monitor it stays 0, and the module runs without
    // news of network changes.
    if (monitor_delegate_id_ == 0) {
        monitor_ = KivoConnectionMonitor::GetInstance();
        if (monitor_) {
            // The weak pointer keeps the monitor from holding the module alive, and a late notice
            // finds nothing to call. It can be locked only if a shared_ptr owns the module.
            std::weak_ptr<HttpImpl> weak = weak_from_this();
            monitor_delegate_id_ =
                monitor_->RegisterMonitorDelegate([weak](KivoConnectionNetType type) {
                    if (auto self = weak.lock())
                        self->OnNetTypeChanged(type);
                });
        }
    }
    return 0;
}

// The order matters: refuse new work, queue TearDown, leave the monitor, then stop the task.
// TearDown has to be queued before the stop because it runs on that task.
void HttpImpl::UnInit() {
    std::lock_guard<std::mutex> lock(start_mutex_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpImpl::UnInit] begin");
    // Cleared first, so that new requests are refused, an attempt still in the queue ends with
    // kHttpNotStarted and a transfer that finishes now is not retried.
    inited_.store(false);
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak] {
            if (auto self = weak.lock())
                self->TearDown();
        },
        task_, 2);
    if (monitor_ && monitor_delegate_id_ != 0) {
        monitor_->RemoveMonitorDelegate(monitor_delegate_id_);
    }
    // Back to 0 so that the next Init registers again.
    monitor_delegate_id_ = 0;
    monitor_.reset();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpImpl::UnInit][thread_stop] start stop hc");
    const uint64_t begin = kivo_gettickcount64();
    task_->Stop();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[HttpImpl::UnInit][thread_stop]  stop hc ok stopcost = %llu",
              static_cast<unsigned long long>(kivo_gettickcount64() - begin));
}

// Takes the transfers out of the multi and empties the tables before it answers anyone, so a
// completion never runs in the middle of the walk. Requests still waiting in the queue are not in
// the table; StartAttempt answers those.
void HttpImpl::TearDown() {
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpImpl::UnInit] enter");
    std::vector<RequestPtr> unfinished;
    for (auto& entry : request_table_) {
        const RequestPtr& request = entry.second;
        if (!request || !request->client) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[HttpImpl::UnInit] illegal request, discard it.");
            continue;
        }
        request->client->DetachSocket();
        std::string url;
        request->client->GetEffectiveUrl(&url);
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[HttpImpl::UnInit] curl_multi_remove_handle enter url = %s",
                  UrlWithoutQuery(url).c_str());
        curl_multi_remove_handle(multi_, entry.first);
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[HttpImpl::UnInit] curl_multi_remove_handle leave");
        // This list keeps the request alive once the table is cleared.
        unfinished.push_back(request);
    }
    request_table_.clear();
    frequency_table_.clear();
    unwatched_.clear();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[HttpImpl::UnInit] leave");
    // Every request still running learns that the module stopped.
    for (const RequestPtr& request : unfinished) {
        // The file is closed before the completion runs. The client is dropped after it, since
        // RespondOnFinished still logs the client's handle.
        request->client->CloseFile();
        request->context->error = kHttpNotStarted;
        RespondOnFinished(request);
        request->client.reset();
    }
}

// A limit given before Init or after UnInit is dropped, not kept for later.
void HttpImpl::SetRequestFreqLimit(unsigned int limit) {
    if (!inited_.load())
        return;
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak, limit] {
            if (auto self = weak.lock())
                self->frequency_limit_ = limit;
        },
        task_, 2);
}

// Returning 0 means the change is queued, not yet in force. StartAttempt reads the certificate
// anew for each attempt, so running transfers keep what they started with. An empty text is
// refused: a stored certificate can be replaced here but not removed.
int HttpImpl::SetRootCertificate(const std::string& pem) {
    if (!inited_.load())
        return static_cast<int>(kHttpNotStarted);
    if (pem.empty())
        return static_cast<int>(kHttpBadArgument);
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak, pem] {
            if (auto self = weak.lock()) {
                std::lock_guard<std::mutex> lock(self->settings_mutex_);
                self->root_certificate_ = pem;
            }
        },
        task_, 2);
    return 0;
}

// Stores how far the server's clock is ahead of the local one, in seconds. Once a trusted time has
// given an offset other than 0, an untrusted one no longer replaces it, while another trusted one
// does.
void HttpImpl::SetCertTime(unsigned long long server_time, bool trusted) {
    if (!inited_.load())
        return;
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak, server_time, trusted] {
            auto self = weak.lock();
            if (!self)
                return;
            // The getters below can be called from outside the task, so the pair of values is
            // changed under the lock.
            std::lock_guard<std::mutex> lock(self->settings_mutex_);
            if (self->cert_time_trusted_ && self->cert_time_offset_ != 0 && !trusted) {
                syslog_ex(1, kivolog_notice, kTag, __LINE__,
                          "[HttpImpl::SetCertTime] already have trust serverTime");
                return;
            }
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[HttpImpl::SetCertTime] time %lu, trust %d",
                      static_cast<unsigned long>(server_time), trusted ? 1 : 0);
            self->cert_time_trusted_ = trusted;
            // server_time is in seconds and the local clock in milliseconds, hence the division:
            // 1060 against a local 1000500 gives 1060 - 1000 = 60. A server_time of 0 sets the
            // offset to 0.
            self->cert_time_offset_ = server_time == 0 ? 0
                                                       : static_cast<int64_t>(server_time) -
                                                             kivo_gettimeofday_millisecond() / 1000;
        },
        task_, 2);
}

// Returns a copy made under the lock, so the caller can go on using the text while a new
// certificate is stored.
std::string HttpImpl::GetRootCertificate() const {
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return root_certificate_;
}

int64_t HttpImpl::GetCertTimeOffset() const {
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return cert_time_offset_;
}

bool HttpImpl::IsCertTimeTrusted() const {
    std::lock_guard<std::mutex> lock(settings_mutex_);
    return cert_time_trusted_;
}

// A null source brings back the default one, so dns_ is not null after this call.
void HttpImpl::SetDnsSource(const std::shared_ptr<IHttpDnsSource>& source) {
    dns_ = source ? source : MakeDnsModuleSource();
}

// Returns the sequence number it assigned, or 0 for a refused request. The module may stop between
// the two checks; the overload below then refuses and the result is 0 as well.
uint32_t HttpImpl::StartRequest(HttpBuilder builder,
                                HttpCompletion completion,
                                const HttpRequestConfig& config) {
    if (!inited_.load())
        return 0;
    if (!builder || !completion) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "req or rsp is nullptr, will not launch req!");
        return 0;
    }
    const uint32_t seq = AV::KivoGetNextSeq();
    return StartRequest(seq, std::move(builder), std::move(completion), config) ? seq : 0;
}

// True means queued, not started: later failures, such as the builder refusing, arrive through the
// completion. On false the completion is not called.
bool HttpImpl::StartRequest(uint32_t seq,
                            HttpBuilder builder,
                            HttpCompletion completion,
                            const HttpRequestConfig& config) {
    if (!inited_.load())
        return false;
    if (!builder || !completion) {
        syslog_ex(1, kivolog_error, kTag, __LINE__, "req or rsp is nullptr, will not launch req!");
        return false;
    }
    auto request = std::make_shared<RequestInfo>();
    request->seq = seq;
    request->config = config;
    request->builder = std::move(builder);
    request->completion = std::move(completion);
    // One context serves the request through all its attempts, and each attempt that gets past the
    // builder adds a record to collected_data.
    request->context = std::make_shared<HttpContext>();
    request->context->seq = seq;
    request->context->collected_data = std::make_shared<HttpCollectedData>();
    StartRequestInner(request);
    return true;
}

// Serves first attempts and retries alike. The time is taken before queueing, so the wait for the
// task counts toward the request's duration.
void HttpImpl::StartRequestInner(const RequestPtr& request) {
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::StartRequestInner] begin, start req = %d priority_low = %d",
              static_cast<int>(request->seq), request->config.priority_low ? 1 : 0);
    const int64_t now = kivo_gettimeofday_millisecond();
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak, request, now] {
            if (auto self = weak.lock())
                self->StartAttempt(request, now);
        },
        task_, request->config.priority_low ? 1 : 2);
}

// Makes one attempt, on the task. The attempt record has to be pushed before the transfer is
// added, because CollectData takes the last record as the one belonging to the finished transfer.
void HttpImpl::StartAttempt(const RequestPtr& request, int64_t start_time) {
    if (!inited_.load()) {
        // Queued before UnInit: the module stopped before this attempt began.
        request->context->error = kHttpNotStarted;
        RespondOnFinished(request);
        return;
    }
    // A new client per attempt, so a retry does not build on the state of the failed one. It is
    // told here whether a network change is still waiting for running transfers to end.
    auto client = std::make_shared<HttpClient>(force_new_connection_.load());
    client->SetSink(this);
    client->Reset();
    const std::string root = GetRootCertificate();
    if (!root.empty())
        client->SetExtraRootCertificate(root);
    CURL* easy = client->easy();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::StartRequestInner] enter, handle: %p, start req: %d", easy,
              static_cast<int>(request->seq));
    // Entered before the builder runs, so the path where the builder refuses has to take it out
    // again.
    request_table_[easy] = request;
    request->client = client;
    // Set once: a retry finds it filled and keeps the start of the first attempt, so the total
    // time covers them all.
    if (request->context->start_time == 0)
        request->context->start_time = start_time;
    request->pending_attempt = HttpAttemptData();
    request->pending_attempt.start_time = kivo_gettimeofday_millisecond();

    // Any result but 0 ends the request with that number as its error. Such an attempt is not
    // retried, leaves no record and does not count in tries.
    const unsigned int result = request->builder(request->seq, client);
    if (result != 0) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoHttpCenter::StartRequestInner] handle: %p, req result: %u", easy, result);
        request_table_.erase(easy);
        client->CloseFile();
        request->context->error = result;
        RespondOnFinished(request);
        request->client.reset();
        return;
    }
    std::string url;
    client->GetEffectiveUrl(&url);
    // The logged URL is a copy: built only for a line that is written.
    if (syslog_ex_enabled(1, kivolog_notice)) {
        syslog_ex(
            1, kivolog_notice, kTag, __LINE__,
            "[CKivoHttpCenter::StartRequestInner] handle: %p, started req: %d, current running "
            "req count: %d, url: %s",
            easy, static_cast<int>(request->seq), static_cast<int>(request_table_.size()),
            UrlWithoutQuery(url).c_str());
    }
    // Moved only now because the log line above still needs the text.
    request->pending_attempt.url = std::move(url);
    request->tries += 1;
    // Every attempt starts from a fresh record, so this one can be handed over.
    request->context->collected_data->attempts.push_back(std::move(request->pending_attempt));
    const CURLMcode added = AddTransfer(easy);
    if (added != CURLM_OK) {
        syslog_ex(
            1, kivolog_error, kTag, __LINE__,
            "[CKivoHttpCenter::StartRequestInner] handle: %p, curl_multi_add_handle failed %d",
            easy, static_cast<int>(added));
        // libcurl never reports the end of a transfer it did not accept, so the attempt is ended
        // by hand. It takes the same path as a failed transfer: another try, or kHttpCurlErrorBase
        // + 2.
        OnRequestDone(easy, CURLE_FAILED_INIT);
    }
}

// Gives null for a handle that is not in the table, and OnRequestDone then has nobody to answer.
HttpImpl::RequestPtr HttpImpl::FindRequest(CURL* easy) const {
    auto it = request_table_.find(easy);
    return it == request_table_.end() ? nullptr : it->second;
}

// Ends one attempt. A curl_code of 0 says only that the transfer worked; the HTTP status is judged
// separately below.
void HttpImpl::OnRequestDone(CURL* easy, int curl_code) {
    RequestPtr request = FindRequest(easy);
    if (request) {
        // This copy keeps the client alive until the end of the block, even after request->client
        // is reset.
        std::shared_ptr<HttpClient> client = request->client;
        client->DetachSocket();
        // Taken out before the check at the end of the method, which can replace the multi handle
        // only when the table is empty.
        request_table_.erase(easy);
        unwatched_.erase(easy);
        CollectData(request, client.get(), curl_code);
        UpdateDNSResult(curl_code, request);
        const long status = client->GetResponseCode();
        // A 503 is bad and may be tried again. A 429 is left out, since it means too many requests
        // and a retry would add one more.
        const bool bad_status = (status < 200 || status > 299) && status != 429;
        // tries already includes the attempt that just ended: with max_tries 3, values 1 and 2
        // allow another try and 3 does not. A cancelled request or a stopped module gets its
        // answer at once.
        const bool retry = inited_.load() && request->tries < request->config.max_tries &&
                           !client->IsCancelled() && (curl_code != 0 || bad_status);
        if (retry) {
            const HttpAttemptData& last = request->context->collected_data->attempts.back();
            syslog_ex(
                1, kivolog_error, kTag, __LINE__,
                "[CKivoHttpCenter::RetryHttpRequest], handle: %p, seq: %u, HTTP CLIENT ERROR: "
                "%u, status code: %u, has tried %d times, url: %s, ip: %s",
                easy, request->seq, static_cast<unsigned>(curl_code),
                static_cast<unsigned>(last.status), static_cast<int>(request->tries),
                UrlWithoutQuery(request->context->collected_data->url).c_str(),
                last.connect_ip.c_str());
            // The new attempt goes through the queue like a first one, and the request keeps its
            // old client in the meantime.
            StartRequestInner(request);
        } else {
            client->CloseFile();
            HttpContext& context = *request->context;
            if (curl_code != 0) {
                // A time-out, libcurl's code 28, is reported as kHttpCurlErrorBase + 28.
                // context.status is not set on this path.
                context.error = kHttpCurlErrorBase + static_cast<uint32_t>(curl_code);
            } else {
                context.status = status;
                // Only a 200 hands over a body. A 404 is reported as kHttpStatusBase + 404, with
                // the status set and the body left as it was.
                if (status == 200) {
                    context.body = std::make_shared<std::string>(client->TakeBody());
                    if (request->config.keep_headers)
                        context.headers = std::make_shared<std::string>(client->TakeHeaders());
                    context.error = 0;
                } else {
                    context.error = kHttpStatusBase + static_cast<uint32_t>(status);
                }
            }
            RespondOnFinished(request);
            // The client must die on this task: a caller still holding the
            // request would otherwise free it while the pump reads it.
            request->client.reset();
        }
    }
    // While a network change waits for the table to empty, each finished attempt tries the
    // replacement again. This also runs when the handle was not found.
    if (force_new_connection_.load())
        SetNeedsCleanCacheConnections();
}

// Fills in the record that StartAttempt pushed for this attempt. It reads from the easy handle, so
// it has to run before the client is dropped.
void HttpImpl::CollectData(const RequestPtr& request, HttpClient* client, int curl_code) {
    auto& attempts = request->context->collected_data->attempts;
    if (attempts.empty())
        return;
    HttpAttemptData& data = attempts.back();
    CURL* easy = client->easy();
    // Replaces the URL noted before the transfer, since redirects may have led elsewhere.
    client->GetEffectiveUrl(&data.url);
    data.end_time = kivo_gettimeofday_millisecond();
    client->GetConnectIP(&data.connect_ip);
    client->GetPrimaryIP(&data.primary_ip);
    // libcurl counts these times in seconds from the start of the transfer, so they add up:
    // connect_time includes dns_time. start_time and end_time are clock readings in milliseconds
    // instead.
    curl_easy_getinfo(easy, CURLINFO_NAMELOOKUP_TIME, &data.dns_time);
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME, &data.connect_time);
    if (!StartsWith(data.url, "https"))
        curl_easy_getinfo(easy, CURLINFO_APPCONNECT_TIME, &data.app_connect_time);
    curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME, &data.pre_transfer_time);
    curl_easy_getinfo(easy, CURLINFO_STARTTRANSFER_TIME, &data.start_transfer_time);
    curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME, &data.total_time);
    // The queries ending in _T write a curl_off_t. They go through this variable because the
    // record keeps doubles, and passing a double's address would store the wrong type.
    curl_off_t value = 0;
    curl_easy_getinfo(easy, CURLINFO_SPEED_UPLOAD_T, &value);
    data.upload_speed = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SPEED_DOWNLOAD_T, &value);
    data.download_speed = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &value);
    data.upload_bytes = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &value);
    data.download_bytes = static_cast<double>(value);
    // libcurl gives -1 for a content length it does not know, so these two can be negative.
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &value);
    data.upload_content_length = static_cast<double>(value);
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value);
    data.download_content_length = static_cast<double>(value);
    client->GetLocalIP(&data.local_ip);
    long local_port = 0;
    curl_easy_getinfo(easy, CURLINFO_LOCAL_PORT, &local_port);
    data.local_port = static_cast<uint16_t>(local_port);
    data.curl_code = curl_code;
    // After a failed transfer the status keeps the value of a fresh record.
    if (curl_code == 0)
        data.status = static_cast<int32_t>(client->GetResponseCode());
    data.force_new_connection = false;
    if (!syslog_ex_enabled(1, kivolog_notice))
        return;
    syslog_ex(1, kivolog_notice, "HttpClient", __LINE__,
              "[CKivoHttpClient::CollectData] handle: %p, force new connection: %s, local ip: %s, "
              "local port: %u, url: %s, ip: %s, status code: %d, upload speed %.0f bytes/sec, "
              "download speed %.0f bytes/sec, upload bytes %.0f bytes, download bytes %.0f bytes, "
              "upload content lenth %.0f bytes, download content lenth %.0f bytes, dns time: %.3f, "
              "connect time: %.3f, app connect time: %.3f, pre-transfer time: %.3f, start transfer "
              "time: %.3f, total time: %.3f, duration time: %llu",
              easy, force_new_connection_.load() ? "true" : "false", data.local_ip.c_str(),
              static_cast<unsigned>(data.local_port), UrlWithoutQuery(data.url).c_str(),
              data.connect_ip.c_str(), data.status, data.upload_speed, data.download_speed,
              data.upload_bytes, data.download_bytes, data.upload_content_length,
              data.download_content_length, data.dns_time, data.connect_time, data.app_connect_time,
              data.pre_transfer_time, data.start_transfer_time, data.total_time,
              static_cast<unsigned long long>(data.end_time - data.start_time));
}

// Calls the completion directly, before returning. Error, status and body have to be in the
// context by then; this method adds just the end time. The client may be null when the module
// stopped before the first attempt.
void HttpImpl::RespondOnFinished(const RequestPtr& request) {
    HttpContext& context = *request->context;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::RespondOnFinished], handle: %p, seq: %u, HTTP CLIENT ERROR: %u, "
              "status code: %u, max retry times: %u, has tried Times: %u",
              request->client ? request->client->easy() : nullptr, request->seq, context.error,
              static_cast<unsigned>(context.status), request->config.max_tries, request->tries);
    context.end_time = kivo_gettimeofday_millisecond();
    // Moved out: it runs once, and its captures are released when it returns.
    HttpCompletion completion = std::move(request->completion);
    // A moved-from std::function need not be empty, so it is emptied by hand. Answering the same
    // request twice then does nothing the second time.
    request->completion = nullptr;
    if (completion)
        completion(request->context);
}

// Moves the work to the task, because the check and the replacement of the multi handle use the
// request table.
void HttpImpl::OnNetTypeChanged(KivoConnectionNetType type) {
    std::weak_ptr<HttpImpl> weak = weak_from_this();
    BASE::CKivoQueueRunner::AsyncRun(
        base_->GetQueueRunner(),
        [weak, type] {
            auto self = weak.lock();
            if (!self)
                return;
            syslog_ex(1, kivolog_notice, kTag, __LINE__, "net type change: %d", type);
            BASE::CKivoQueueRunner::SyncRun(
                self->base_->GetQueueRunner(), [self] { self->SetNeedsCleanCacheConnections(); },
                self->task_);
        },
        task_, 2);
}

// Drops the cached connections by replacing the multi handle, which has to wait until no request
// is in the table. With two running, the first call just sets force_new_connection_. OnRequestDone
// calls again as each ends, and after the second the handle is replaced and the flag cleared.
void HttpImpl::SetNeedsCleanCacheConnections() {
    if (!request_table_.empty()) {
        if (!force_new_connection_.load()) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[CKivoHttpCenter::SetNeedsCleanCacheConnections] will FOURCE NEW CONNECTION "
                      "for all new req!");
            force_new_connection_.store(true);
        }
        return;
    }
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::SetNeedsCleanCacheConnections] CLEANUP MULTI HANDLE %p.", multi_);
    KillTimer(100);
    // The plan has to forget the old handle's timer. If armed_ stayed true, it could answer the
    // new handle's wishes with kNone and wait for a firing that never comes.
    curl_timer_ = CurlTimerPlan();
    // The old handle takes its idle connections with it. A failure is logged, and the new handle
    // takes over either way.
    const CURLMcode cleaned = curl_multi_cleanup(multi_);
    if (cleaned != CURLM_OK) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[CKivoHttpCenter::SetNeedsCleanCacheConnections] CLEANUP MULTI HANDLE FAILED %d",
                  static_cast<int>(cleaned));
    }
    multi_ = CreateMulti();
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[CKivoHttpCenter::SetNeedsCleanCacheConnections] new multi: %p", multi_);
    // The new handle starts with an empty cache, so there is no old connection left for new
    // clients to avoid.
    force_new_connection_.store(false);
}

}  // namespace CONNECTION
}  // namespace KIVO
