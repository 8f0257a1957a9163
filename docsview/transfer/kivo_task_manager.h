// KIVO::TaskManager: the transfer engine's front. Every download and upload
// of the document library goes through it.
//
// Downloads: one runner per file however many requests ask for it (each
// request its own observer); a file of more than 1024 bytes already in the
// cache is answered on "docs_mt" without a transfer; the end of every try is
// either reported or queued again (network loss or change, next URL).
// Uploads: one task per upload key; a second upload with the same key is
// refused with -119.
//
// Threads: any thread may call the download operations; the upload table is
// used on "docs_mt" only. Finish and progress callbacks run on the HTTP
// client's task (on "docs_mt" for cached files) with no lock of the engine
// held, so they may call back in. Lock order: manager, pool, runner.
// Destruction (or UnInit) stops and joins the pools before returning; later
// completions find no manager and report nothing.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/task/kivo_queue_runner.h"
#include "docsview/transfer/kivo_transfer_env.h"
#include "docsview/transfer/kivo_transfer_types.h"

namespace KIVO {

class BaseDownloadRunner;
class BaseUploadTask;
class DownloadThread;
class UploadThread;
struct KivoOSSInfo;
struct KivoSFSInfo;

class TaskManager {
  public:
    explicit TaskManager(TransferEnv env);
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    void Init();
    void UnInit();

    // The runner's sequence number (shared by every request of one file).
    uint32_t Download(const std::list<std::string>& urls,
                      const std::string& file_name,
                      const std::string& file_id,
                      const std::string& requesting_file_id,
                      DownloadFinishCallback finish,
                      DownloadProgressCallback progress,
                      uint32_t request_seq,
                      bool cache_request,
                      PRIORITY kind);
    // Save-as: the body goes to target_path; no cache short-cut. Each target
    // path has its own runner: a request for a path already downloading
    // rides along with it, a request for another path downloads anew.
    // `progress` hears the transfer of this request (a later request of the
    // same path brings its own).
    uint32_t DownloadURL(const std::list<std::string>& urls,
                         const std::string& target_path,
                         const std::string& file_id,
                         const std::string& requesting_file_id,
                         DownloadFinishCallback finish,
                         PRIORITY kind,
                         DownloadProgressCallback progress = nullptr);
    // Posts the download to "docs_mt" and returns; takes no lock.
    void PreDownload(const std::list<std::string>& urls,
                     const std::string& file_name,
                     const std::string& file_id,
                     const std::string& requesting_file_id);

    // The pool's worker starts a runner's try through this.
    static void StartDownload(const std::shared_ptr<BaseDownloadRunner>& runner);
    // The end of one try of the runner of that key (its Key()); its
    // observers hear file_name.
    void NotifyDownloadFinsh(const std::string& key, const std::string& file_name, uint32_t error);

    bool CancelDownload(const std::shared_ptr<BaseDownloadRunner>& runner);
    // Runners whose key starts with the file id drop that cache request.
    bool CancelCacheDownload(const std::string& file_id, uint32_t request_seq);
    // Runners whose key ends with the name drop their normal requests.
    bool CancelNormalDownload(const std::string& file_name);
    bool CancelNormalDownload(const std::string& file_id, const std::string& file_name);
    static bool IsFileExist(const std::string& path);
    // 1: the network changed or went; 0: it came back.
    void OnNetworkChange(int value);

    // The state of the runner of a key (file id + file name; a save-as's:
    // file id + "URL" + target path), -1 without one.
    int DownloadState(const std::string& key) const;

    // Uploads, on "docs_mt": 0 queued, -119 for a key already uploading,
    // -109 when the pool refused the task.
    int Upload(const KivoOSSInfo& info,
               const std::string& local_path,
               const std::string& upload_key,
               uint32_t request_seq,
               UploadProgressCallback progress);
    int Upload(const KivoSFSInfo& info,
               const std::string& local_path,
               const std::string& upload_key,
               uint32_t request_seq,
               UploadProgressCallback progress);
    bool AddUploadTask(const std::shared_ptr<BaseUploadTask>& task);
    // Marks the task; it stays until it reports its end.
    bool CancelUpload(const std::string& upload_key);
    bool HasUpload(const std::string& upload_key) const;
    // The end of an upload, from any thread; `notify` false for a cancel.
    void NotifyUploadFinsh(bool success,
                           const std::string& object_key,
                           const std::string& upload_key,
                           uint32_t request_seq,
                           bool notify);
    // Runs job on "docs_mt", at once when already there.
    void RunOnMain(const std::function<void()>& job);

    static int32_t GetHighestPriority();
    static int32_t UpdatePriority();

    // Transfer errors to the codes the callers see: 0, -102 for the network,
    // -101 for the rest.
    static int GetErrorFromUrlError(uint32_t error);

  private:
    std::shared_ptr<BaseDownloadRunner> NeedCreateDownloadTask(
        const std::list<std::string>& urls,
        const std::string& file_name,
        const std::string& file_id,
        const std::string& requesting_file_id,
        PRIORITY kind,
        bool* from_cache);
    DownloadThread* PoolLocked();
    template <typename Task, typename Info>
    int UploadWith(const Info& info,
                   const std::string& local_path,
                   const std::string& upload_key,
                   uint32_t request_seq,
                   UploadProgressCallback progress);
    void CommitLocked(const std::shared_ptr<BaseDownloadRunner>& runner);

    std::shared_ptr<TransferContext> context_;
    UTILS::CKivoQueueRunner queue_runner_;
    mutable std::mutex mutex_;
    bool initialised_ = false;
    DownloadThread* download_pool_ = nullptr;
    std::map<std::string, std::shared_ptr<BaseDownloadRunner>> downloads_;
    // Used on "docs_mt" only.
    std::map<std::string, std::shared_ptr<BaseUploadTask>> uploads_;
    UploadThread* upload_pool_ = nullptr;
};

}  // namespace KIVO
