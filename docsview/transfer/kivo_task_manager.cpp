/*
 * Keeps the tables of downloads and uploads and decides what happens to each transfer. Download
 * and DownloadURL find or create a runner by key, attach an observer and commit it to the pool;
 * the end of a try comes back to NotifyDownloadFinsh, which retries or finishes. Uploads go
 * through AddUploadTask to their own pool and end in NotifyUploadFinsh. mutex_ guards the download
 * table and the pool pointers, and is released before observers are called; the upload table
 * belongs to the main task.
 */
#include "docsview/transfer/kivo_task_manager.h"

#include <sys/stat.h>

#include "connection/http/kivo_http_client.h"
#include "connection/http/kivo_http_codes.h"
#include "docsview/transfer/kivo_download_pool.h"
#include "docsview/transfer/kivo_download_runner.h"
#include "docsview/transfer/kivo_transfer_log.h"
#include "docsview/transfer/kivo_upload_pool.h"
#include "docsview/transfer/kivo_upload_task.h"

namespace KIVO {
namespace {

// A cached file this small may be a cut-off one: fetched again.
constexpr long long kCachedFileMinBytes = 1025;

std::mutex g_priorityMutex;
// Grows by one for each top request, so a later one outranks the earlier ones; Init sets it back
// to 1.
int32_t g_highPriority = 1;

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

// Gives -1 for an empty path, a missing file or something other than a regular file, such as a
// directory; an empty file gives 0.
long long FileSize(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<long long>(st.st_size);
}

}  // namespace

TaskManager::TaskManager(TransferEnv env) : context_(std::make_shared<TransferContext>()) {
    context_->env = std::move(env);
    context_->manager.Set(this);
    Init();
}

// The order matters. UnInit joins the download workers while they can still report to this
// manager; clearing the context's pointer then cuts off later completions, and only after that are
// the tables emptied here.
TaskManager::~TaskManager() {
    UnInit();
    // Waits out a completion that is inside this manager right now.
    context_->manager.Set(nullptr);
    // The upload table is "docs_mt"'s: emptied there, after the jobs that use it.
    CKIVOTaskBase* main = context_->env.main_task;
    if (main && main->IsStarted())
        queue_runner_.sync_job([this] { uploads_.clear(); }, main);
    uploads_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    downloads_.clear();
}

// A second call changes nothing until UnInit has run, so UploadWith can make one for each upload.
// Lock order is mutex_ first, then the priority mutex, as when a locked method calls SetPriority.
void TaskManager::Init() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (initialised_)
        return;
    {
        std::lock_guard<std::mutex> priority_lock(g_priorityMutex);
        g_highPriority = 1;
    }
    initialised_ = true;
    downloads_.clear();
}

// The pointers are cleared under the lock, but the pools are released outside it: releasing the
// download pool joins its workers, and one of them may be waiting for mutex_ in
// NotifyDownloadFinsh. The runners moved to dropped are held until the function ends, after the
// join.
void TaskManager::UnInit() {
    bool was_initialised = false;
    std::map<std::string, std::shared_ptr<BaseDownloadRunner>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        was_initialised = initialised_;
        if (initialised_) {
            download_pool_ = nullptr;
            upload_pool_ = nullptr;
            initialised_ = false;
        }
        dropped.swap(downloads_);
    }
    if (was_initialised) {
        DownloadThread::ReleaseDownloadThread();
        UploadThread::ReleaseUploadThread();
    }
}

int32_t TaskManager::GetHighestPriority() {
    std::lock_guard<std::mutex> lock(g_priorityMutex);
    return g_highPriority;
}

int32_t TaskManager::UpdatePriority() {
    std::lock_guard<std::mutex> lock(g_priorityMutex);
    return ++g_highPriority;
}

// An error of base + 28 gives kDocsNetworkError, on which BaseDownloadRunner also calls the
// environment's error callback; base + 9 gives kDocsDownloadFailed, on which it does not.
int TaskManager::GetErrorFromUrlError(uint32_t error) {
    if (error == 0)
        return kDocsTransferOk;
    const uint32_t base = CONNECTION::kHttpCurlErrorBase;
    // Resolve, connect, time-out, send and receive failures of the transport.
    if ((error >= base + 4 && error <= base + 8) || error == base + 28 || error == base + 55 ||
        error == base + 56)
        return kDocsNetworkError;
    return kDocsDownloadFailed;
}

// Needs mutex_ held. The network source holds the context weakly, so the pool does not keep it
// alive; with the context gone it answers 1, which the pool takes as connected.
DownloadThread* TaskManager::PoolLocked() {
    if (!download_pool_) {
        download_pool_ = DownloadThread::DefaultDownloadThread();
        std::weak_ptr<TransferContext> context = context_;
        download_pool_->SetNetworkSource([context] {
            std::shared_ptr<TransferContext> live = context.lock();
            return live ? live->NetworkType() : 1;
        });
    }
    return download_pool_;
}

// Needs mutex_ held. A runner cancelled while queued still has the state kTaskQueued, so clearing
// the flag revives it in its place; committing it again would put it in the queue twice. One that
// a worker has already discarded is kTaskCancelled and must be queued anew.
void TaskManager::CommitLocked(const std::shared_ptr<BaseDownloadRunner>& runner) {
    runner->ClearCancel();
    switch (runner->State()) {
        case kTaskCancelled:
            runner->SetState(kTaskNew);
            PoolLocked()->Commit(runner);
            break;
        case kTaskNew:
            PoolLocked()->Commit(runner);
            break;
        default:  // queued, running or finished: the new observer rides along
            break;
    }
}

// Needs mutex_ held. The new runner is built first and dropped if an existing one is returned, so
// a kPriorityTop request raises the process-wide value either way. For a cached file the runner
// stays out of the table and only carries the observer to the answer.
std::shared_ptr<BaseDownloadRunner> TaskManager::NeedCreateDownloadTask(
    const std::list<std::string>& urls,
    const std::string& file_name,
    const std::string& file_id,
    const std::string& requesting_file_id,
    PRIORITY kind,
    bool* from_cache) {
    *from_cache = false;
    auto runner = std::make_shared<BaseDownloadRunner>(context_, urls, file_name, file_id,
                                                       requesting_file_id, kind);
    // A file of 1024 bytes is fetched again and one of 1025 is served; a missing file counts as -1
    // and goes on to the download.
    if (FileSize(context_->LocalPath(file_id, file_name)) >= kCachedFileMinBytes) {
        KIVO_TRANSFER_LOG(3, kLogTagDownload, "fileName=%s : this file is exist",
                          file_name.c_str());
        *from_cache = true;
        return runner;
    }
    const std::string key = BaseDownloadRunner::KeyOf(file_id, file_name);
    auto it = downloads_.find(key);
    if (it != downloads_.end()) {
        if (it->second) {
            const std::shared_ptr<BaseDownloadRunner>& existing = it->second;
            const TaskState state = existing->State();
            if (state == kTaskQueued) {
                KIVO_TRANSFER_LOG(3, kLogTagDownload, "fileName=%s : this file is on quene",
                                  file_name.c_str());
                existing->SetPriority(kPriorityTop);
            } else if (state == kTaskRunning) {
                KIVO_TRANSFER_LOG(3, kLogTagDownload,
                                  "fileName=%s : this file is on downloading", file_name.c_str());
            }
            return existing;
        }
        downloads_.erase(it);
    }
    downloads_[key] = runner;
    return runner;
}

// Finding the runner, attaching the observer and committing happen under one lock.
// NotifyDownloadFinsh removes a finished runner under that lock too, so an observer cannot join
// one whose end is already being announced. The number returned is the runner's, so requests that
// share a runner get the same one; CancelCacheDownload wants request_seq instead.
uint32_t TaskManager::Download(const std::list<std::string>& urls,
                               const std::string& file_name,
                               const std::string& file_id,
                               const std::string& requesting_file_id,
                               DownloadFinishCallback finish,
                               DownloadProgressCallback progress,
                               uint32_t request_seq,
                               bool cache_request,
                               PRIORITY kind) {
    std::shared_ptr<BaseDownloadObserver> observer;
    if (cache_request) {
        observer = std::make_shared<CacheDownloadObserver>(std::move(finish), std::move(progress),
                                                           request_seq);
    } else {
        observer = std::make_shared<BaseDownloadObserver>(std::move(finish), std::move(progress),
                                                          request_seq);
    }
    std::shared_ptr<BaseDownloadRunner> cached;
    uint32_t seq = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        PoolLocked();
        bool from_cache = false;
        std::shared_ptr<BaseDownloadRunner> runner = NeedCreateDownloadTask(
            urls, file_name, file_id, requesting_file_id, kind, &from_cache);
        runner->Attach(observer);
        seq = runner->Seq();
        if (from_cache)
            cached = runner;
        else
            CommitLocked(runner);
    }
    // Answered after the lock is released, since the callbacks may call back into the manager.
    // Without a main task, or if posting returns 0, they run before Download returns its number.
    if (cached) {
        auto answer = [cached, file_name] {
            CONNECTION::ProgressInfo one;
            one.download_total = 1;
            one.downloaded = 1;
            one.download_increment = 1;
            cached->NotifyDownloadProgressCallback(one);
            cached->NotifyDownloadFinshCallback(file_name, kDocsTransferOk);
        };
        if (!context_->env.main_task ||
            queue_runner_.post_job(answer, context_->env.main_task) == 0)
            answer();
    }
    return seq;
}

uint32_t TaskManager::DownloadURL(const std::list<std::string>& urls,
                                  const std::string& target_path,
                                  const std::string& file_id,
                                  const std::string& requesting_file_id,
                                  DownloadFinishCallback finish,
                                  PRIORITY kind,
                                  DownloadProgressCallback progress) {
    std::lock_guard<std::mutex> lock(mutex_);
    PoolLocked();
    auto observer =
        std::make_shared<URLDownloadObserver>(std::move(finish), std::move(progress), 0);
    const std::string key = URLDownloadRunner::KeyOf(file_id, target_path);
    std::shared_ptr<URLDownloadRunner> runner;
    auto it = downloads_.find(key);
    if (it != downloads_.end()) {
        if (it->second) {
            const TaskState state = it->second->State();
            if (state == kTaskQueued) {
                KIVO_TRANSFER_LOG(3, kLogTagDownload, "filePath=%s : this file is on quene",
                                  target_path.c_str());
                it->second->SetPriority(kind);
            } else if (state == kTaskRunning) {
                KIVO_TRANSFER_LOG(3, kLogTagDownload,
                                  "filePath=%s : this file is on downloading",
                                  target_path.c_str());
            }
            // A key is joined text and does not prove the type, so the cast waits for IsUrlRunner.
            if (it->second->IsUrlRunner())
                runner = std::static_pointer_cast<URLDownloadRunner>(it->second);
        } else {
            downloads_.erase(it);
        }
    }
    if (!runner) {
        runner = std::make_shared<URLDownloadRunner>(context_, urls, target_path, file_id,
                                                     requesting_file_id, kind);
    }
    runner->Attach(observer);
    downloads_[key] = runner;
    CommitLocked(runner);
    return runner->Seq();
}

// Download runs later on the main task, so the arguments are captured by copy; without a main task
// nothing is fetched. The finish callback holds the context and not the manager, and calls
// pre_download_next after a failure as well as a success.
void TaskManager::PreDownload(const std::list<std::string>& urls,
                              const std::string& file_name,
                              const std::string& file_id,
                              const std::string& requesting_file_id) {
    std::shared_ptr<TransferContext> context = context_;
    auto job = [this, urls, file_name, file_id, requesting_file_id, context] {
        auto finish = [context, file_name, file_id](const std::string&, uint32_t code) {
            KIVO_TRANSFER_LOG(3, kLogTagDownload, "file_name=%s have download, ec=%lu",
                              file_name.c_str(), static_cast<unsigned long>(code));
            if (context->env.pre_download_next)
                context->env.pre_download_next(file_id, file_name);
        };
        Download(urls, file_name, file_id, requesting_file_id, finish, nullptr, 0, false,
                 kPriorityCurrent);
    };
    // Jobs of this runner are skipped once the manager is gone.
    if (context_->env.main_task)
        queue_runner_.post_job(job, context_->env.main_task);
}

void TaskManager::StartDownload(const std::shared_ptr<BaseDownloadRunner>& runner) {
    if (runner)
        runner->Run(runner);
}

// With two URLs and a steady network, the first failure finds UrlsExhausted false and queues the
// runner again, and the second ends the download with an error. Offline, or after a network change
// during the try, even the last URL is retried. A key with no entry, as when the runner has gone,
// changes nothing in the table but still frees the pool's slot.
void TaskManager::NotifyDownloadFinsh(const std::string& key,
                                      const std::string& file_name,
                                      uint32_t error) {
    std::shared_ptr<BaseDownloadRunner> finished;
    int code = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = downloads_.find(key);
        if (it != downloads_.end() && it->second) {
            std::shared_ptr<BaseDownloadRunner> runner = it->second;
            const bool online = context_->NetworkType() != 0;
            const bool changed = runner->NetworkChanged();
            if (error == 0 || (!changed && online && runner->UrlsExhausted())) {
                code = GetErrorFromUrlError(error);
                runner->SetState(kTaskFinished);
                // Removed before the observers are called, so one that asks for the same file
                // again gets a new download.
                downloads_.erase(it);
                finished = runner;
            } else {
                if (online && !changed) {
                    // The try failed with URLs left: the next one gets its turn.
                    KIVO_TRANSFER_LOG(3, kLogTagDownload,
                                      "Maybe something wrong with connectionEC:%d",
                                      static_cast<int>(error));
                } else {
                    KIVO_TRANSFER_LOG(3, kLogTagDownload, "Netwrok NotReachable or Timeout EC:%d",
                                      static_cast<int>(error));
                }
                runner->SetPriority(kPriorityTop);
                // Cleared so that the next failure is judged on its own. The commit comes before
                // the slot is freed, so a worker woken by the free slot finds the runner in the
                // queue.
                runner->SetNetworkChanged(false);
                if (download_pool_)
                    download_pool_->Commit(runner);
            }
        }
        // The pool is called under the lock: UnInit may release it right after.
        if (download_pool_)
            download_pool_->NotifyDownloadFinsh();
    }
    if (finished)
        finished->NotifyDownloadFinshCallback(file_name, code);
}

// If the runner is in the pool's queue it stays there, and a worker discards it on seeing the
// flag. With the entry gone, the next request for the key builds a new runner.
bool TaskManager::CancelDownload(const std::shared_ptr<BaseDownloadRunner>& runner) {
    if (!runner)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    downloads_.erase(runner->Key());
    return runner->Cancel();
}

// For id 1 the key 12a.pdf passes the prefix test, and comparing FileId then rejects it. A
// cancelled runner keeps its entry, so a later request can revive it through CommitLocked. The
// result is true even if nothing matched.
bool TaskManager::CancelCacheDownload(const std::string& file_id, uint32_t request_seq) {
    if (file_id.empty())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : downloads_) {
        if (entry.second && StartsWith(entry.first, file_id) &&
            entry.second->FileId() == file_id)
            entry.second->CancelCacheTask(request_seq);
    }
    return true;
}

bool TaskManager::CancelNormalDownload(const std::string& file_name) {
    if (file_name.empty())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& entry : downloads_) {
        // "1.pdf" must leave "11.pdf", whose key ends alike.
        if (entry.second && EndsWith(entry.first, file_name) &&
            entry.second->FileName() == file_name)
            entry.second->CancelNormalTask();
    }
    return true;
}

bool TaskManager::CancelNormalDownload(const std::string& file_id, const std::string& file_name) {
    if (file_id.empty() || file_name.empty())
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = downloads_.find(BaseDownloadRunner::KeyOf(file_id, file_name));
    if (it == downloads_.end() || !it->second)
        return true;
    return it->second->CancelNormalTask();
}

bool TaskManager::IsFileExist(const std::string& path) { return FileSize(path) >= 0; }

// The value is an event and not the network type that the pool reads: 1 marks the running tries,
// so that NotifyDownloadFinsh retries them if they fail, and 0 wakes the workers to read the type
// again. Queued runners are left unmarked, as their try has not begun.
void TaskManager::OnNetworkChange(int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (value == 1) {
        for (auto& entry : downloads_) {
            if (entry.second && entry.second->State() == kTaskRunning)
                entry.second->SetNetworkChanged(true);
        }
    } else if (value == 0 && download_pool_) {
        download_pool_->NetworkChange();
    }
}

int TaskManager::DownloadState(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = downloads_.find(key);
    return it == downloads_.end() || !it->second ? -1 : static_cast<int>(it->second->State());
}

}  // namespace KIVO

namespace KIVO {

int TaskManager::Upload(const KivoOSSInfo& info,
                        const std::string& local_path,
                        const std::string& upload_key,
                        uint32_t request_seq,
                        UploadProgressCallback progress) {
    return UploadWith<OSSUploadTask>(info, local_path, upload_key, request_seq,
                                     std::move(progress));
}

int TaskManager::Upload(const KivoSFSInfo& info,
                        const std::string& local_path,
                        const std::string& upload_key,
                        uint32_t request_seq,
                        UploadProgressCallback progress) {
    return UploadWith<SFSUploadTask>(info, local_path, upload_key, request_seq,
                                     std::move(progress));
}

// Belongs on the main task, which owns uploads_. A key already in use gives kDocsUploadDuplicate
// and leaves the first upload running; a pool that refuses the task gives kDocsUploadFailed.
template <typename Task, typename Info>
int TaskManager::UploadWith(const Info& info,
                            const std::string& local_path,
                            const std::string& upload_key,
                            uint32_t request_seq,
                            UploadProgressCallback progress) {
    Init();
    auto task = std::make_shared<Task>(context_, info, local_path, upload_key, request_seq);
    task->SetProgressCallback(std::move(progress));
    if (uploads_.count(upload_key) != 0) {
        KIVO_TRANSFER_LOG(3, kLogTagUpload, "already have same file uploading");
        return kDocsUploadDuplicate;
    }
    return AddUploadTask(task) ? kDocsTransferOk : kDocsUploadFailed;
}

// The entry goes in before the commit, because a worker may end the upload at once and its removal
// must find the entry. Both happen under mutex_, which keeps UnInit from releasing the pool in
// between.
bool TaskManager::AddUploadTask(const std::shared_ptr<BaseUploadTask>& task) {
    if (!task || uploads_.count(task->UploadKey()) != 0) {
        KIVO_TRANSFER_LOG(3, kLogTagUpload, "already have same file uploading");
        return false;
    }
    UploadThread* pool = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!upload_pool_)
            upload_pool_ = UploadThread::DefaultUploadThread();
        pool = upload_pool_;
        uploads_[task->UploadKey()] = task;
        if (pool->Commit(task))
            return true;
    }
    // A stopping pool takes nothing: the upload ends here, nothing left behind.
    uploads_.erase(task->UploadKey());
    return false;
}

// Leaves the entry in the table until NotifyUploadFinsh removes it, so until then a new upload
// with this key is refused as a duplicate.
bool TaskManager::CancelUpload(const std::string& upload_key) {
    auto it = uploads_.find(upload_key);
    if (it == uploads_.end())
        return false;
    it->second->Cancel();
    return true;
}

bool TaskManager::HasUpload(const std::string& upload_key) const {
    return uploads_.count(upload_key) != 0;
}

// With notify false the callbacks are skipped, but the slot is freed and the entry removed all the
// same.
void TaskManager::NotifyUploadFinsh(bool success,
                                    const std::string&,
                                    const std::string& upload_key,
                                    uint32_t request_seq,
                                    bool notify) {
    const TransferEnv& env = context_->env;
    if (notify) {
        if (env.upload_finished)
            env.upload_finished(upload_key, success ? kDocsTransferOk : kDocsUploadFailed);
        if (!success && env.upload_task_remove)
            env.upload_task_remove(request_seq);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (upload_pool_)
            upload_pool_->NotifyUploadFinsh();
    }
    // The removal is posted to the table's own task with a copy of the key, which must outlast
    // this call; it runs here when there is no main task or posting returns 0.
    auto remove = [this, upload_key] { uploads_.erase(upload_key); };
    if (!env.main_task || queue_runner_.post_job(remove, env.main_task) == 0)
        remove();
}

void TaskManager::RunOnMain(const std::function<void()>& job) {
    queue_runner_.run_job(job, context_->env.main_task);
}

}  // namespace KIVO
