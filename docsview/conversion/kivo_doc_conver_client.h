// KIVO::KivoDocConverClient: the document library's client of the document
// service, behind the SDK object's KivoDocConverManager. It uploads a file
// and has it converted (token, status by hash, transfer, "/doc/cvt_doc",
// polling by task ID, cancel), loads converted documents ("/doc/access"),
// keeps their hash, type and image pages, writes their cache records, and
// hands page-file, save-as and cache downloads to the transfer engine.
//
// Threads: every operation queues its work on "docs_mt" and every reply is
// moved there before anything is decided, so the task table, the waiting
// list, the token and the download state need no lock. The status timer
// fires on the client's own task "QueryConvertStatus". GetInfoFromFileID and
// GetImageCache may be called from any thread (their maps are locked).
// Answers go to the sink on "docs_mt", except transfer progress, which the
// sink receives on the transfer engine's thread.
//
// Lifetime: made and owned by the SDK object through a shared pointer; jobs
// hold weak references, so work arriving after destruction is dropped. The
// destructor stops the timer task and the transfer engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "base/timer/kivo_timer.h"
#include "docsview/conversion/kivo_doc_channel.h"
#include "docsview/conversion/kivo_doc_reply.h"
#include "docsview/conversion/kivo_doc_token.h"
#include "docsview/sdk/kivo_doc_conver_manager.h"
#include "docsview/transfer/kivo_transfer_types.h"

class CKIVOTaskBase;

namespace KIVO {

class KivoHallaDCDataOperation;
class KivoSettings;
class TaskManager;
struct KivoOSSInfo;
struct KivoSFSInfo;

constexpr unsigned int kDocStatusTimer = 10087;

// What the client takes from its owner, and its seams.
struct KivoDocConverEnv {
    std::shared_ptr<KivoSettings> settings;
    // Read at Init: the owner's transfer engine.
    std::function<std::shared_ptr<TaskManager>()> task_manager;
    std::shared_ptr<KivoHallaDCDataOperation> store;
    CKIVOTaskBase* main_task = nullptr;  // "docs_mt"
    // The end of the transfer of (seq, file hash) leads to ConvertDocument.
    std::function<void(uint32_t, const std::string&)> set_upload_seq_cache;
    // The owner's page download (checks the URL's expiry first).
    std::function<void(uint32_t, const std::vector<std::string>&, const std::string&,
                       const std::string&, const std::string&, int32_t, float, int32_t)>
        download;
    // Null: the process-wide HTTP client.
    std::shared_ptr<CONNECTION::KivoConnectionHttp> http;
    // Seconds since 1970. Unset: the system clock.
    std::function<int64_t()> now_s;
    // Free bytes of the volume of the cache directory; 0 when unreadable.
    // Unset: statvfs of the library's cache directory.
    std::function<uint64_t()> free_space;
    // Retries of a busy status query by hash: 1 × and 2 × this.
    uint32_t retry_delay_ms = 3000;
    // One second of a reply's "query_interval".
    uint32_t query_interval_unit_ms = 1000;
    // The polling interval when a reply names none.
    uint32_t default_query_ms = 2000;
    // Most uploads in the task table; further ones wait.
    size_t max_running_uploads = 8;
};

class KivoDocConverClient : public KivoDocConverManager,
                            public CKIVOTimer,
                            public std::enable_shared_from_this<KivoDocConverClient> {
  public:
    KivoDocConverClient(std::shared_ptr<DocConverManagerCallback> sink, KivoDocConverEnv env);
    ~KivoDocConverClient() override;

    // KivoDocConverManager.
    void Init() override;
    void UnInit() override;
    void UploadDocument(uint32_t seq, int32_t render_type, const std::string& path) override;
    void ConvertDocument(uint32_t seq) override;
    void Cancel(uint32_t new_seq, uint32_t convert_seq) override;
    void UploadTaskRemove(uint32_t seq) override;
    void LoadDocument(uint32_t seq, const std::string& file_id,
                      const std::string& auth_key) override;
    void DownLoadDocument(uint32_t seq, const std::vector<std::string>& urls,
                          const std::string& file_name, const std::string& hash,
                          const std::string& file_id, int32_t virtual_page, float rate,
                          int32_t type) override;
    void CancelDownloadTask(const std::string& name) override;
    void QueryDocsInfo(uint32_t seq, const std::string& file_id, ExcuteAction action,
                       const std::string& auth_key, const std::string& target_path) override;
    bool IsVaildTokenCache() const override;
    void CancelCacheDownloadTask(uint32_t new_seq, uint32_t cache_seq,
                                 const std::string& file_id) override;
    void GetInfoFromFileID(const std::string& file_id, std::string& hash,
                           int32_t& type) override;
    void RemoveCacheFromFileID(const std::string& file_id) override;
    bool GetImageCache(const std::string& file_id, std::vector<PdfPage>& pages) override;
    bool GetOriginImage(uint32_t seq, const std::string& file_id, uint32_t virtual_page,
                        std::string& path, bool& must_download) override;
    bool GetDecyptImage(const std::string& hash, const std::string& file_name,
                        std::string& decrypted_path, const EncryptInfo& info) override;

    // CKIVOTimer.
    void OnTimer(unsigned int id) override;

    // For tests: the number of uploads in the task table and waiting, on
    // "docs_mt".
    size_t RunningUploads() const { return tasks_.size(); }
    size_t WaitingUploads() const { return waiting_.size(); }

  private:
    struct ConvertTask {
        int32_t file_type = 0;
        int64_t file_size = 0;
        int32_t expect_file_type = 0;
        std::string doc_token;
        std::string file_name;
        std::string file_path;
        std::string task_id;
        std::string file_hash;
        int32_t state = 0;  // 0 before the upload, 1 uploading, 2 converting
        bool can_query = false;
        bool high_quality_images = false;
        int32_t retry_count = 0;
    };
    struct WaitingUpload {
        uint32_t seq;
        int32_t render_type;
        std::string path;
    };
    // The access request's purposes, as the interface numbers them.
    enum AccessKind : int32_t {
        kAccessFileInfo = kActionFileInfo,
        kAccessSaveAs = kActionSaveAs,
        kAccessCacheSave = kActionCacheDownload,
        kAccessCacheQuery = kActionCacheQuery,
        kAccessLoad = kActionLoad,
        kAccessLoadWithCachedToken = kActionLoadWithCachedToken,
    };
    using Reply = std::function<void(uint32_t, uint32_t, std::shared_ptr<std::string>)>;

    // Plumbing.
    int64_t Now() const;
    void Post(std::function<void(KivoDocConverClient&)> job, int64_t delay_ms = 0);
    // Runs job on task: at once when already there, else queued.
    void RunOn(CKIVOTaskBase* task, std::function<void(KivoDocConverClient&)> job);
    // Sends on "hc" and hands the reply to `on_main` on "docs_mt"; a request
    // that cannot be sent is answered kDocLayerNotSent there.
    uint32_t HttpRequest(const DocParams& params, const char* path,
                         std::function<void(KivoDocConverClient&, uint32_t, uint32_t,
                                            std::shared_ptr<std::string>)> on_main);
    std::shared_ptr<ConvertTask> FindTask(uint32_t seq) const;

    // Token.
    void GetCvtToken(uint32_t seq,
                     std::function<void(KivoDocConverClient&, uint32_t, uint32_t,
                                        std::shared_ptr<std::string>)> on_main);
    void OnRespGetCvtToken(uint32_t seq, uint32_t request_seq, uint32_t code,
                           const std::shared_ptr<std::string>& body);

    // Uploads and conversion.
    void UploadJob(uint32_t seq, int32_t render_type, const std::string& path);
    int32_t BuildConvertTask(uint32_t seq, int32_t render_type, const std::string& path);
    void ReportUploadFailure(uint32_t seq, int32_t code);
    void QueryStatusByFile(uint32_t seq, uint32_t delay_ms);
    void SendStatusByFile(uint32_t seq, const DocParams& params);
    void OnRespQueryStatus(uint32_t seq, bool by_task, uint32_t request_seq, uint32_t code,
                           const std::shared_ptr<std::string>& body);
    template <typename Info>
    int32_t UploadFile(uint32_t seq, const Info& info);
    void RequestConvertDocument(uint32_t seq);
    void OnRespConvertDocument(uint32_t seq, uint32_t request_seq, uint32_t code,
                               const std::shared_ptr<std::string>& body);
    void StartTimer(uint32_t interval_ms);
    void StopTimer();
    void PollingPass();
    void QueryStatusByTaskID(uint32_t seq);
    void CancelJob(uint32_t new_seq, uint32_t convert_seq);
    void OnRespCancel(uint32_t convert_seq, uint32_t new_seq, uint32_t request_seq,
                      uint32_t code, const std::shared_ptr<std::string>& body);

    // Access.
    // `kind` when a token must be fetched first, `with_cached_token` when the
    // cached one serves.
    void StartAccess(uint32_t seq, const std::string& file_id, AccessKind kind,
                     AccessKind with_cached_token, const std::string& auth_key,
                     const std::string& target_path);
    void QueryDocCvtInfo(uint32_t seq, int32_t token_code, const std::string& token,
                         const std::string& file_id, AccessKind kind,
                         const std::string& auth_key, const std::string& target_path);
    void AccessFailed(uint32_t seq, AccessKind kind, int32_t code);
    void OnAccessReply(uint32_t seq, AccessKind kind, const std::string& file_id,
                       const std::string& target_path, const DocReply& reply);
    void DoQueryFileInfo_Action(uint32_t seq, const DocReply& reply);
    void DoQueryCache_Action(uint32_t seq, const std::string& file_id, const DocReply& reply);
    void DoRespDocCvtInfo_Action(uint32_t seq, const std::string& file_id,
                                 const DocReply& reply);
    void DoFileSaveAs_Action(uint32_t seq, const std::string& target_path,
                             const std::string& file_id, const DocReply& reply);
    void DoCacheSace_Action(uint32_t seq, const std::string& file_id, const DocReply& reply);
    void StoreRecord(const std::string& file_id, const std::string& value, const char* tag);
    void SetDocInfo(const std::string& file_id, const std::string& hash, int32_t type);

    // Downloads.
    void DoCacheDownloadCallback(uint32_t seq, const std::string& hash, const std::string& file,
                                 int32_t result);
    void DoDownloadCacheProgressCallback(uint32_t seq, const std::string& hash,
                                         int16_t part_count, int64_t increment, int64_t total);
    // The progress of one file's download (an image's cache, a save-as),
    // told on the worker as the share of its bytes received.
    DownloadProgressCallback DoDownloadUrlProgressCallback(uint32_t seq);
    void CancelCacheJob(uint32_t new_seq, uint32_t cache_seq, const std::string& file_id);

    const std::shared_ptr<DocConverManagerCallback> sink_;
    const KivoDocConverEnv env_;
    KivoDocChannel channel_;
    std::shared_ptr<UTILS::CKivoQueueRunner> runner_;
    CKIVOTaskBase* timer_task_ = nullptr;
    std::shared_ptr<TaskManager> task_manager_;

    // "docs_mt" only.
    std::map<uint32_t, std::shared_ptr<ConvertTask>> tasks_;
    std::deque<WaitingUpload> waiting_;
    KivoDocTokenCache token_;
    std::map<std::string, std::vector<std::string>> pending_cache_files_;
    std::map<std::string, float> cache_progress_;

    // Any thread.
    mutable std::mutex info_mutex_;
    std::map<std::string, std::pair<std::string, int32_t>> doc_info_;
    std::map<std::string, std::vector<PdfPage>> image_pages_;

    std::atomic<uint32_t> query_time_ms_;
    std::atomic<bool> timer_started_{false};
    std::mutex time_mutex_;
    std::mutex query_mutex_;
};

}  // namespace KIVO
