// KIVO::KivoDocsImpl: the document library's SDK object. It owns the worker
// task "docs_mt" on which every request job and every answer runs, the
// callback slots of the C interface and the library's components: settings
// with the preference document, the page cache, the transfer engine, the
// cache database on "ldc" and the document service's client.
//
// The C interface binds to one instance made at load (Instance()); tests make
// their own. Requests return a sequence number at once (never 0) and answer
// through their slot on "docs_mt". Components call the answer operations
// from any thread; each copies its arguments and hands them to "docs_mt".
//
// Custom configuration read at init: "preference_url" (an HTTPS address in
// place of the built-in one) and "root_certificate" (PEM of an authority the
// HTTP client trusts beside the system's). Uninit clears them with the rest
// of the custom configuration.
//
// Lifecycle: Init (or InitWithToken) starts "docs_mt" and queues the init
// job; the init answer 0 marks the object initialised. Uninit runs the
// shutdown on "docs_mt" (at once when called there) and returns after it:
// the transfer engine's pools and the page cache stop before what their jobs
// read goes; jobs that run afterwards meet emptied components and answer
// nothing twice. Destruction stops "docs_mt" and drops the jobs still queued.
//
// Threads: any thread may call the public operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/task/kivo_queue_runner.h"
#include "base/thread/kivo_callback_slot.h"
#include "docsview/pdf/kivo_pdf_cache_host.h"
#include "docsview/sdk/kivo_doc_conver_manager.h"
#include "docsview/sdk/kivo_docs_api.h"

class CKIVOTaskIO;
class CKIVOTaskBase;

namespace KIVO {

class KivoHallaDCDataOperation;
using KivoDocsDataOperation = KivoHallaDCDataOperation;
class KivoPdfCacheManager;
class KivoSettings;
class TaskManager;

struct KivoDocsImplOptions {
    // Unset: the library's client (MakeDocConverManager).
    KivoDocConverManagerFactory conversion;
    // Due times of the preference refresh after a success and after a
    // failure.
    int64_t refresh_after_success_ms = 600000;
    int64_t refresh_after_failure_ms = 172800000;
    // An authority the HTTP client trusts beside the system's (PEM), given
    // to it at every init; empty for none.
    std::string root_certificate;
};

class KivoDocsImpl : public KivoPdfCacheHost {
  public:
    // The instance behind the exported functions.
    static KivoDocsImpl& Instance();

    explicit KivoDocsImpl(KivoDocsImplOptions options = {});
    ~KivoDocsImpl() override;
    KivoDocsImpl(const KivoDocsImpl&) = delete;
    KivoDocsImpl& operator=(const KivoDocsImpl&) = delete;

    // Callback slots of the C interface (slot index, function, context).
    void RegisterCallback(int index, void* function, void* context);

    // Lifecycle.
    uint32_t Init(uint32_t app_id, const uint8_t* sign, uint32_t sign_len,
                  const std::string& data_folder);
    uint32_t InitWithToken(const std::string& token, const std::string& data_folder);
    void Uninit();
    bool IsInited();
    void StartThreadIfNeeded();
    int SetLog(const std::string& folder, int level);
    void WriteLog(int level, const std::string& text);
    void SetLogHeadInfo(const std::string& text);
    uint32_t uploadLog();
    void SetDeviceId(const std::string& id);
    void SetUserId(const std::string& id);
    int SetCacheDirectory(const std::string& directory);
    std::string GetDataBaseFile();
    static const char* GetSDKVersion();
    void SetRootCert() {}
    void SetCertificate(const std::string&, int) {}

    // Documents and pages.
    uint32_t LoadPdf(const std::string& file_id, const std::string& auth_key);
    uint32_t GetPdfPageImage(const std::string& file_id, const KivoDocsPageRequest& request);
    uint32_t UnloadPdf(const std::string& file_id);
    void SetDisplayType(int type);
    void ResetSplitSize(uint32_t width, uint32_t height);
    void Download(uint32_t seq, const std::vector<std::string>& urls,
                  const std::string& file_name, const std::string& hash,
                  const std::string& file_id, int32_t virtual_page, float rate, int32_t type);

    // Transfers.
    uint32_t Upload(const std::string& path, int32_t render_type);
    void SetUploadSeqCache(uint32_t seq, const std::string& upload_key);
    void NotifyUploadFinish(const std::string& upload_key, int32_t code);
    void Convert(const std::string& upload_key);
    uint32_t CancelUpload(uint32_t convert_seq);
    uint32_t QueryFileInfo(const std::string& file_id);
    uint32_t FileSaveAS(const std::string& file_id, const std::string& path,
                        const std::string& auth_key);
    uint32_t CancelSaveas(uint32_t seq);
    uint32_t FileCacheSave(const std::string& file_id, const std::string& auth_key);
    uint32_t QueryCahceExist(const std::string& file_id, const std::string& auth_key);
    uint32_t CancelCache(uint32_t cache_seq);

    // Answers, from any thread.
    void Init_Callback(uint32_t seq, int32_t code, bool notify);
    void Upload_Progress_Callback(uint32_t seq, int32_t code, uint64_t unused, int64_t transferred,
                                  int64_t total, const std::string& text);
    void ConvertStatus_Callback(uint32_t seq, int32_t code, const KivoDocsConvertInfo* info);
    void CancelUpload_Callback(uint32_t seq, int32_t code);
    void Load_Callback(uint32_t seq, int32_t code, int32_t type, const std::string& file_name,
                       const std::string& hash, const std::vector<PdfPage>& pages,
                       int32_t sub_file_count, bool low_space);
    void GetImage_Callback(uint32_t seq, int32_t code, int32_t status, int32_t source,
                           const KivoDocsPageReply& reply);
    void Download_Callback(uint32_t seq, int32_t code, const std::string& file_name,
                           const std::string& hash, const std::string& file_id,
                           int32_t virtual_page, float rate, int32_t type);
    void QueryDocInfo_Callback(uint32_t seq, int32_t code, const KivoDocsFileInfo* info);
    void FileSaveAs_Callback(uint32_t seq, int32_t code);
    void FileCacheSave_Callback(uint32_t seq, int32_t code);
    void QueryCacheExist_Callback(uint32_t seq, int32_t code, bool exists);
    void CancelCache_Callback(uint32_t seq, int32_t code);
    void Download_Progress_Callback(uint32_t seq, int32_t code, float fraction);
    void Error_Callback(const std::string& file_id, int32_t code);

    // Components, for the document service's client.
    std::shared_ptr<KivoSettings> Settings() const { return settings_; }
    std::shared_ptr<TaskManager> GetTaskManager() const { return task_manager_; }
    std::shared_ptr<KivoDocsDataOperation> DataOperation() const { return data_operation_; }
    CKIVOTaskBase* MainTask() const;
    // Runs job on "docs_mt": at once when already there, else queued.
    void RunOnMain(const std::function<void()>& job);
    // For tests: the page cache.
    KivoPdfCacheManager* PageCache() const { return pdf_cache_.get(); }

    // KivoPdfCacheHost.
    bool GetRGBARevert() override;
    uint32_t GetMaxVirtualPageSize() override;
    void ResetSplitSize(int32_t width, int32_t height) override;
    void Download(const PdfPageFileRequest& request) override;
    void PreDownload(const std::vector<std::string>& urls, const std::string& file_name,
                     const std::string& hash, const std::string& file_id) override;

  private:
    struct PageRequest {
        uint32_t job_id = 0;
        uint32_t virtual_page = 0;
        float rate = 0.0f;
        std::string file_id;
        uint32_t seq = 0;
    };
    struct CacheQuery {
        std::string file_id;
        std::string auth_key;
        bool sent = false;
    };

    uint32_t Post(const std::function<void()>& job, int64_t delay_ms = 0);
    // Calls the slot's function with the user context on "docs_mt".
    template <typename Fn, typename... Args>
    void CallSlot(int index, Args... args);

    void InitJob(uint32_t app_id, const std::vector<uint8_t>& sign, uint32_t sign_len,
                 const std::string& folder, uint32_t seq);
    void Shutdown();
    void InitNetMonitor();
    void UnInitNetMonitor();
    void OnNetworkType(int type);
    uint32_t FetchPreferenceData(uint32_t init_seq);
    void FetchPreferenceDataInner(uint32_t init_seq, int retry);
    void OnRespPreferenceData(const std::shared_ptr<std::string>& body, uint32_t error,
                              uint32_t init_seq, int retry);
    void PreferenceReply(const std::shared_ptr<std::string>& body, uint32_t error,
                         uint32_t init_seq, int retry);

    void LoadJob(const std::string& file_id, const std::string& auth_key, uint32_t seq);
    void DeliverLoad(uint32_t seq, int32_t code, int32_t type, const std::string& file_name,
                     const std::string& hash, const std::vector<PdfPage>& pages,
                     int32_t sub_file_count, bool low_space);
    void RemovePdfPageRequest(uint32_t virtual_page, float rate, const std::string& file_id);
    void PageJob(const std::string& file_id, uint32_t virtual_page, float rate, uint32_t seq);
    bool MakeCurrent(const std::string& hash);
    void DownloadEnd(uint32_t seq, int32_t code, const std::string& file_name,
                     const std::string& hash, const std::string& file_id, int32_t virtual_page,
                     float rate, int32_t type);
    void CacheExistRead(bool found, const std::string& value, const std::string& file_id,
                        const std::string& auth_key, uint32_t seq);
    void AskServiceCacheExist(const std::string& file_id, const std::string& auth_key,
                              uint32_t seq);

    const KivoDocsImplOptions options_;
    std::recursive_mutex mutex_;
    std::mutex page_mutex_;
    bool initialised_ = false;
    std::shared_ptr<KivoSettings> settings_;
    std::shared_ptr<UTILS::CKivoQueueRunner> runner_;
    CKIVOTaskIO* task_ = nullptr;
    KivoCallbackSlot<std::pair<void*, void*>> slots_[KIVO_DOCS_CB_COUNT];
    std::shared_ptr<KivoDocConverManager> conversion_;
    std::unique_ptr<KivoPdfCacheManager> pdf_cache_;
    std::shared_ptr<TaskManager> task_manager_;
    std::shared_ptr<KivoDocsDataOperation> data_operation_;
    std::map<std::string, std::list<PageRequest>> page_requests_;
    // The tables below are touched on "docs_mt" only.
    std::vector<std::pair<uint32_t, std::string>> pending_uploads_;
    std::map<uint32_t, CacheQuery> cache_queries_;
    std::map<uint32_t, std::string> cache_requests_;
    std::atomic<uint32_t> fetch_seq_{0};
    std::atomic<int> display_type_{0};
    std::atomic<uint32_t> net_delegate_id_{0};
    // Answers after this object began to go are dropped.
    std::shared_ptr<std::atomic<bool>> alive_;
};

template <typename Fn, typename... Args>
void KivoDocsImpl::CallSlot(int index, Args... args) {
    slots_[index].Call([&](const std::pair<void*, void*>& slot) {
        if (slot.first)
            reinterpret_cast<Fn>(slot.first)(args..., slot.second);
    });
}

}  // namespace KIVO
