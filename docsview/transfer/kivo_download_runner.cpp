/*
 * Carries one download try at a time from HTTP request to saved file, and reports its end to the
 * task manager. Run marks the runner running and calls StartTry, which registers the request
 * number; OnCompletion claims that number, renames or writes the file, picks the next URL after a
 * failure, and calls ReportTry. The manager then either queues the runner again or calls its
 * finish callback. A URLDownloadRunner differs by keeping the body in memory and writing it in
 * SaveBody. Each runner guards its own fields with a recursive mutex; request numbers are shared
 * by the process.
 */
#include "docsview/transfer/kivo_download_runner.h"

#include <cstdio>

#include <algorithm>

#include "connection/http/kivo_connection_http.h"
#include "connection/http/kivo_http_codes.h"
#include "docsview/transfer/kivo_task_manager.h"
#include "docsview/transfer/kivo_transfer_env.h"
#include "docsview/transfer/kivo_transfer_log.h"

namespace KIVO {
namespace {

constexpr uint32_t kPartialContent = CONNECTION::kHttpStatusBase + 206;
constexpr uint32_t kMaxTries = 6;
// Progress below this growth is not worth a report.
constexpr float kProgressStep = 0.003f;

std::mutex g_http_seq_mutex;
std::set<uint32_t> g_http_seqs;

const char* TextOrEmpty(const std::string& text) { return text.c_str(); }

}  // namespace

// context_ must stay declared before seq_: seq_ is drawn from context_, and members are
// initialised in declaration order. With an empty URL list current_url_ stays empty.
BaseDownloadRunner::BaseDownloadRunner(std::shared_ptr<TransferContext> context,
                                       const std::list<std::string>& urls,
                                       const std::string& file_name,
                                       const std::string& file_id,
                                       const std::string& requesting_file_id,
                                       PRIORITY kind)
    : context_(std::move(context)),
      seq_(context_->NextSeq()),
      remaining_urls_(urls),
      file_name_(file_name),
      file_id_(file_id),
      requesting_file_id_(requesting_file_id) {
    if (!remaining_urls_.empty()) {
        current_url_ = remaining_urls_.front();
        remaining_urls_.pop_front();
    }
    const int32_t value = SetPriority(kind);
    KIVO_TRANSFER_LOG(3, kLogTagDownload, "fileName = %s, fileHash = %s, priority = %u",
                      TextOrEmpty(file_name_), TextOrEmpty(file_id_),
                      static_cast<unsigned>(value));
}

// Looks up and forgets in one locked step, so a completion delivered twice is accepted once.
bool BaseDownloadRunner::TakeHttpSeq(uint32_t seq) {
    std::lock_guard<std::mutex> lock(g_http_seq_mutex);
    return g_http_seqs.erase(seq) > 0;
}

void BaseDownloadRunner::Run(std::weak_ptr<BaseDownloadRunner> self) {
    {
        // Set before the request starts: a start that fails at once already moves the state on
        // inside StartTry, and a later write would undo that. Clearing last_progress_ lets a try
        // that begins from a lower count report again.
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        state_ = kTaskRunning;
        last_progress_ = 0;
    }
    StartTry(std::move(self), false);
}

void BaseDownloadRunner::StartTry(std::weak_ptr<BaseDownloadRunner> self, bool in_memory) {
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http = context_->Http();
    uint32_t http_seq = 0;
    if (http) {
        CONNECTION::HttpRequestConfig config;
        config.allow_host_fallback = false;
        config.priority_low = false;
        config.keep_headers = false;
        config.max_tries = kMaxTries;
        // The waiting request holds the runner weakly, so a dropped runner can go. Once the
        // builder has run, the progress callback owns the runner for as long as the client keeps
        // that callback.
        auto builder = [self, http, in_memory](unsigned int,
                                               std::shared_ptr<CONNECTION::HttpClient> client)
            -> unsigned int {
            std::shared_ptr<BaseDownloadRunner> runner = self.lock();
            if (!runner)
                return CONNECTION::kHttpBadArgument;  // its entry went: no transfer
            http->HttpClientSetProgressCallback(
                client, [runner](const CONNECTION::ProgressInfo& info) {
                    runner->NotifyDownloadProgressCallback(info);
                });
            const std::string url = runner->CurrentUrl();
            if (in_memory) {
                http->HttpClientSetTimeout(client, URLDownloadRunner::kTimeoutMs);
                http->HttpClientSetConnectTimeout(client, URLDownloadRunner::kTimeoutMs);
                return static_cast<unsigned int>(http->HttpClientGet(client, url));
            }
            const std::string path =
                runner->context_->LocalPath(runner->file_id_, runner->file_name_);
            if (path.empty())
                return CONNECTION::kHttpBadArgument;
            return static_cast<unsigned int>(http->HttpClientDownload(client, url, path + "_tmp"));
        };
        std::shared_ptr<TransferContext> context = context_;
        auto completion = [self, context, in_memory](
                              std::shared_ptr<CONNECTION::HttpContext> result) {
            if (result)
                OnCompletion(self, context, in_memory, *result);
        };
        // Registered under the set's lock before the completion can look it up.
        std::lock_guard<std::mutex> lock(g_http_seq_mutex);
        // StartRequest must not call the completion on this thread before it returns: OnCompletion
        // takes the same non-recursive mutex.
        http_seq = http->StartRequest(builder, completion, config);
        if (http_seq != 0)
            g_http_seqs.insert(http_seq);
    }
    if (http_seq == 0) {
        // Another URL would not start either: the try is the last.
        GiveUpUrls();
        ReportTry(static_cast<uint32_t>(kDocsNotStarted));
    }
    KIVO_TRANSFER_LOG(3, kLogTagDownload, "start download url = %s, ", CurrentUrl().c_str());
}

void BaseDownloadRunner::OnCompletion(const std::weak_ptr<BaseDownloadRunner>& self,
                                      const std::shared_ptr<TransferContext>& context,
                                      bool in_memory,
                                      const CONNECTION::HttpContext& result) {
    // An unknown number ends here without a report. Past this point each path makes one, and that
    // report gives back the pool's slot.
    if (!TakeHttpSeq(result.seq))
        return;
    KIVO_TRANSFER_LOG(3, kLogTagDownload, "download file ,status code: %ld, error:%u",
                      static_cast<long>(result.status), result.error);
    std::shared_ptr<BaseDownloadRunner> runner = self.lock();
    if (!runner) {
        // With the runner gone there is no file work left, but the pool still counts the try, so
        // the manager is told with empty names.
        const uint32_t error = result.error == kPartialContent ? 0 : result.error;
        context->manager.Call([&](TaskManager* manager) {
            if (manager)
                manager->NotifyDownloadFinsh("", "", error);
        });
        return;
    }
    uint32_t report = result.error;
    if (in_memory) {
        // The body must be the whole file here, so status 206 is a failure, unlike in the cached
        // branch below.
        if (result.error != 0 || result.status != 200) {
            KIVO_TRANSFER_LOG(3, kLogTagDownload,
                              "URLDownloadTask, Can not download the file ,status code: %ld",
                              static_cast<long>(result.status));
            runner->MoveToNextUrl();
        } else {
            // The cast holds because URLDownloadRunner::Run is the one caller that passes
            // in_memory as true. A missing body is saved as an empty file.
            auto* url_runner = static_cast<URLDownloadRunner*>(runner.get());
            report = static_cast<uint32_t>(
                url_runner->SaveBody(result.body ? *result.body : std::string()));
            if (report != 0)
                runner->GiveUpUrls();  // no other URL makes the target writable
        }
    } else {
        if (report == kPartialContent)
            report = 0;
        // A resumed transfer with status 206 and error kPartialContent gives report 0 and ok true,
        // and its file is renamed below.
        const bool ok = (result.error == 0 || result.error == kPartialContent) &&
                        (result.status == 200 || result.status == 206);
        if (!ok) {
            KIVO_TRANSFER_LOG(3, kLogTagDownload, "Can not download the file ,status code: %ld",
                              static_cast<long>(result.status));
            // Must come before ReportTry: the manager reads UrlsExhausted there and may queue the
            // runner at once with its current URL.
            runner->MoveToNextUrl();
        } else {
            const std::string path = context->LocalPath(runner->file_id_, runner->file_name_);
            const std::string temporary = path + "_tmp";
            // The empty path is caught before rename is tried. On failure the negative code
            // travels as unsigned, -105 as 4294967191, and being non-zero it counts as a failed
            // try.
            if (path.empty() || std::rename(temporary.c_str(), path.c_str()) != 0) {
                KIVO_TRANSFER_LOG(1, kLogTagDownload, "Can not rename the file, Filename = %s",
                                  path.c_str());
                // Reported as done, the caller would look for a file that is not there.
                report = static_cast<uint32_t>(kDocsFileWriteFailed);
                std::remove(temporary.c_str());
                runner->GiveUpUrls();
            }
        }
    }
    runner->ReportTry(report);
}

// Call with no runner lock held, since the manager's lock comes first in the order. The lambda
// borrows key and error by reference, so it depends on Call finishing it before returning.
void BaseDownloadRunner::ReportTry(uint32_t error) {
    const std::string key = Key();
    context_->manager.Call([&](TaskManager* manager) {
        if (manager)
            manager->NotifyDownloadFinsh(key, file_name_, error);
    });
}

// With URLs A and B, the first failure makes B current; the second finds the list empty and sets
// the flag, leaving B current for a retry after a network change. Nothing clears the flag again.
void BaseDownloadRunner::MoveToNextUrl() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (remaining_urls_.empty()) {
        urls_exhausted_ = true;
        return;
    }
    current_url_ = remaining_urls_.front();
    remaining_urls_.pop_front();
}

void BaseDownloadRunner::GiveUpUrls() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    urls_exhausted_ = true;
}

bool BaseDownloadRunner::UrlsExhausted() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return urls_exhausted_;
}

std::string BaseDownloadRunner::CurrentUrl() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return current_url_;
}

// Only raises a flag: a queued runner is dropped when a worker takes it, and a running transfer
// goes on while its observers hear nothing.
bool BaseDownloadRunner::Cancel() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    cancelled_ = true;
    return true;
}

bool BaseDownloadRunner::IsCancel() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return cancelled_;
}

void BaseDownloadRunner::ClearCancel() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    cancelled_ = false;
}

void BaseDownloadRunner::Attach(const std::shared_ptr<BaseDownloadObserver>& observer) {
    if (!observer)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    observers_.push_back(observer);
}

std::vector<std::shared_ptr<BaseDownloadObserver>> BaseDownloadRunner::ObserversIfLive() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (cancelled_)
        return {};
    return observers_;
}

void BaseDownloadRunner::NotifyDownloadFinshCallback(const std::string& file_name, int code) {
    if (IsCancel())
        return;
    for (const auto& observer : ObserversIfLive())
        observer->Update(file_name, code);
    if (code == kDocsNetworkError && context_->env.error_callback)
        context_->env.error_callback(requesting_file_id_, kDocsNetworkError);
}

void BaseDownloadRunner::NotifyDownloadProgressCallback(const CONNECTION::ProgressInfo& info) {
    std::vector<std::shared_ptr<BaseDownloadObserver>> observers;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        if (cancelled_)
            return;
        const float received = static_cast<float>(info.downloaded);
        // From 0.500, a report of 0.502 is dropped and one of 0.504 passes. The negated test also
        // drops a NaN.
        if (!(received - last_progress_ > kProgressStep))
            return;
        last_progress_ = received;
        observers = observers_;
    }
    for (const auto& observer : observers)
        observer->Progress(info.download_increment, info.downloaded, info.download_total);
}

void BaseDownloadRunner::SetState(TaskState state) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    state_ = state;
}

TaskState BaseDownloadRunner::State() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return state_;
}

// With the process-wide value at 4, kPriorityTop raises it to 5 and takes 5, kPriorityCurrent
// takes 4, and any other kind takes 3.
int32_t BaseDownloadRunner::SetPriority(PRIORITY kind) {
    int32_t value;
    if (kind == kPriorityTop)
        value = TaskManager::UpdatePriority();
    else if (kind == kPriorityCurrent)
        value = TaskManager::GetHighestPriority();
    else
        value = TaskManager::GetHighestPriority() - 1;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    priority_ = value;
    return value;
}

int32_t BaseDownloadRunner::Priority() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return priority_;
}

// If cache request 7 and a normal request share the runner, dropping 7 leaves the normal one and
// the download goes on. With none left, Cancel locks mutex_ again, which needs the recursive type.
bool BaseDownloadRunner::CancelCacheTask(uint32_t seq) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [seq](const std::shared_ptr<BaseDownloadObserver>& o) {
                                        return o->kind() == BaseDownloadObserver::kCache &&
                                               o->seq() == seq;
                                    }),
                     observers_.end());
    return observers_.empty() ? Cancel() : true;
}

bool BaseDownloadRunner::CancelNormalTask() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [](const std::shared_ptr<BaseDownloadObserver>& o) {
                                        return o->kind() == BaseDownloadObserver::kNormal;
                                    }),
                     observers_.end());
    return observers_.empty() ? Cancel() : true;
}

// Raised by OnNetworkChange during a try; the manager then retries that try's failure instead of
// counting it as final, and lowers the flag.
void BaseDownloadRunner::SetNetworkChanged(bool changed) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    network_changed_ = changed;
}

bool BaseDownloadRunner::NetworkChanged() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return network_changed_;
}

// The base gets the fixed name "URL", and the target path sets downloads apart: id 7 and target
// /a.pdf give the key 7URL/a.pdf.
URLDownloadRunner::URLDownloadRunner(std::shared_ptr<TransferContext> context,
                                     const std::list<std::string>& urls,
                                     const std::string& target_path,
                                     const std::string& file_id,
                                     const std::string& requesting_file_id,
                                     PRIORITY kind)
    : BaseDownloadRunner(std::move(context), urls, kFileName, file_id, requesting_file_id, kind),
      target_path_(target_path) {}

void URLDownloadRunner::Run(std::weak_ptr<BaseDownloadRunner> self) {
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        state_ = kTaskRunning;
        last_progress_ = 0;
    }
    StartTry(std::move(self), true);
}

// Emptying the list is what silences this runner, since its finish callback does not look at
// cancelled_. An observer attached later is called as usual.
bool URLDownloadRunner::Cancel() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    cancelled_ = true;
    observers_.clear();
    return true;
}

void URLDownloadRunner::NotifyDownloadFinshCallback(const std::string& file_name, int code) {
    std::vector<std::shared_ptr<BaseDownloadObserver>> observers;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        observers = observers_;
    }
    for (const auto& observer : observers)
        observer->Update(file_name, code);
}

// Writes a side file in full before the target is touched, so a failed write leaves an existing
// target as it was. An empty target fails before any file is opened.
int URLDownloadRunner::SaveBody(const std::string& body) {
    const std::string& target = target_path_;
    const std::string temporary = target + "_download";
    FILE* file = target.empty() ? nullptr : std::fopen(temporary.c_str(), "wb+");
    if (!file) {
        KIVO_TRANSFER_LOG(1, kLogTagDownload,
                          "URLDownloadTask, Can not open the file, Filename = %s", target.c_str());
        return kDocsFileWriteFailed;
    }
    const size_t written = body.empty() ? 0 : std::fwrite(body.data(), 1, body.size(), file);
    const bool flushed = std::fflush(file) == 0;
    const long size = std::ftell(file);
    std::fclose(file);
    KIVO_TRANSFER_LOG(3, kLogTagDownload,
                      "URLDownloadTask, filepath = %s, filesize = %u, contentLen = %u",
                      target.c_str(), static_cast<unsigned>(size),
                      static_cast<unsigned>(body.size()));
    // fwrite may only fill a buffer: for 10 bytes on a full disk it can return 10 and fflush then
    // fails, so the count alone proves little.
    if (!flushed || written != body.size() || size != static_cast<long>(body.size())) {
        std::remove(temporary.c_str());
        return kDocsFileWriteFailed;
    }
    // The C standard leaves it to the platform whether rename replaces an existing file, so the
    // old target goes first. A failure because there is none does no harm.
    std::remove(target.c_str());
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return kDocsFileWriteFailed;
    }
    return 0;
}

}  // namespace KIVO
