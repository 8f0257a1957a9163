/*
 * Runs the SDK object behind the C interface: requests enter on the caller's thread, get a
 * sequence number, and are finished on one worker task that also calls the host back. The
 * constructor wires the transfer engine and the conversion client to this object through
 * callbacks; Init then starts the worker and posts InitJob, which brings up the parts and fetches
 * the preference data. A successful fetch, or preference data already stored, marks the object
 * initialised, and each finished fetch schedules the next. Shutdown stops the parts in a fixed
 * order, and late network answers are dropped by fetch_seq_ and alive_.
 */
#include "docsview/sdk/kivo_docs_impl.h"

#include <cstring>

#include "base/io/kivo_directory.h"
#include "base/socket/kivo_net.h"
#include "base/socket/kivo_task_io.h"
#include "base/thread/kivo_time.h"
#include "connection/dns/kivo_connection_dns.h"
#include "connection/http/kivo_connection_http.h"
#include "connection/monitor/kivo_connection_monitor.h"
#include "connection/pool/kivo_connection_thread_pool.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"
#include "docsview/pdf/kivo_pdf_cache_manager.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"
#include "docsview/sdk/kivo_docs_log.h"
#include "docsview/sdk/kivo_docs_version.h"
#include "docsview/sdk/kivo_settings.h"
#include "docsview/transfer/kivo_task_manager.h"

namespace KIVO {
namespace {

constexpr const char* kTagLocal = "KEY_LOCAL";
constexpr const char* kTagCallback = "KEY_DOCCB";
constexpr uint32_t kSignBufferBytes = 1024;
constexpr const char* kCustomPreferenceUrl = "preference_url";
constexpr const char* kCustomRootCertificate = "root_certificate";

// Lets Uninit see that it already runs on the worker, where waiting for the worker would never
// end.
bool OnTask(CKIVOTaskBase* task) {
    return task && CKIVOTaskBase::GetCurrentTask() == task;
}

}  // namespace

KivoDocsImpl& KivoDocsImpl::Instance() {
    // Made at load; never destroyed, so no export meets a dead object at exit.
    static KivoDocsImpl* instance = new KivoDocsImpl();
    return *instance;
}

// Builds and connects the parts but starts no thread; the worker waits for Init or a failed token.
// The callbacks below capture a plain `this`, so the destructor must drop the parts that hold them
// while the members they use still exist.
KivoDocsImpl::KivoDocsImpl(KivoDocsImplOptions options)
    : options_(std::move(options)),
      settings_(std::make_shared<KivoSettings>()),
      runner_(std::make_shared<UTILS::CKivoQueueRunner>()),
      task_(new CKIVOTaskIO("docs_mt", 10, 1)),
      pdf_cache_(std::make_unique<KivoPdfCacheManager>(this)),
      data_operation_(std::make_shared<KivoDocsDataOperation>()),
      alive_(std::make_shared<std::atomic<bool>>(true)) {
    // Each entry passes a conversion client answer to the method of this object that handles it.
    // The sequence number in front ties the answer to the request that returned it.
    auto sink = std::make_shared<DocConverManagerCallback>();
    sink->upload_progress = [this](uint32_t seq, int32_t code, uint64_t unused, int64_t done,
                                   int64_t total, const std::string& text) {
        Upload_Progress_Callback(seq, code, unused, done, total, text);
    };
    sink->convert_status = [this](uint32_t seq, int32_t code, const KivoDocsConvertInfo* info) {
        ConvertStatus_Callback(seq, code, info);
    };
    sink->download = [this](uint32_t seq, int32_t code, const std::string& name,
                            const std::string& hash, const std::string& file_id, int32_t page,
                            float rate, int32_t type) {
        Download_Callback(seq, code, name, hash, file_id, page, rate, type);
    };
    sink->cancel_upload = [this](uint32_t seq, int32_t code) { CancelUpload_Callback(seq, code); };
    sink->load = [this](uint32_t seq, int32_t code, int32_t type, const std::string& name,
                        const std::string& hash, const std::vector<PdfPage>& pages, int32_t count,
                        bool low_space) {
        Load_Callback(seq, code, type, name, hash, pages, count, low_space);
    };
    sink->file_info = [this](uint32_t seq, int32_t code, const KivoDocsFileInfo* info) {
        QueryDocInfo_Callback(seq, code, info);
    };
    sink->save_as = [this](uint32_t seq, int32_t code) { FileSaveAs_Callback(seq, code); };
    sink->cache_download = [this](uint32_t seq, int32_t code) {
        FileCacheSave_Callback(seq, code);
    };
    sink->cache_exists = [this](uint32_t seq, int32_t code, bool exists) {
        QueryCacheExist_Callback(seq, code, exists);
    };
    sink->cancel_cache = [this](uint32_t seq, int32_t code) { CancelCache_Callback(seq, code); };
    sink->download_progress = [this](uint32_t seq, int32_t code, float fraction) {
        Download_Progress_Callback(seq, code, fraction);
    };

    TransferEnv env;
    // Captures the shared settings instead of `this`, so the settings live as long as the callback
    // does. Offline gives 0; connected with a type still unknown gives 1, so a type of 0 is not
    // mistaken for being offline.
    env.network_type = [settings = settings_] {
        return settings->GetNetworkConnected()
                   ? (settings->GetNetworkType() ? settings->GetNetworkType() : 1)
                   : 0;
    };
    // A plain pointer, so the worker task must outlive the engine; the destructor releases it
    // last.
    env.main_task = task_;
    env.error_callback = [this](const std::string& file_id, int code) {
        Error_Callback(file_id, code);
    };
    env.pre_download_next = [this](const std::string& hash, const std::string& name) {
        // Moves the work to the worker, whatever thread the engine calls from.
        Post([this, hash, name] { pdf_cache_->PreDownload(hash, name); });
    };
    env.upload_finished = [this](const std::string& key, int code) {
        NotifyUploadFinish(key, code);
    };
    env.upload_task_remove = [this](uint32_t seq) {
        // The engine is built before conversion_, so the pointer can still be null when this is
        // called.
        if (conversion_)
            conversion_->UploadTaskRemove(seq);
    };
    // This and the two below read the settings at each call, so an id set after construction is
    // picked up.
    env.app_id = [settings = settings_] { return settings->GetAppID(true); };
    env.device_id = [settings = settings_] { return settings->GetDeviceID(); };
    env.user_id = [settings = settings_] { return settings->GetUserID(); };
    task_manager_ = std::make_shared<TaskManager>(std::move(env));

    conversion_ =
        options_.conversion ? options_.conversion(sink, this) : MakeDocConverManager(sink, this);
}

// Uninit does nothing on an object that was never initialised, so the steps after it must also
// work when Init never ran.
KivoDocsImpl::~KivoDocsImpl() {
    Uninit();
    // HTTP completions and network notices that arrive from here on see false and return before
    // they touch this object.
    alive_->store(false);
    // The pools and the page cache go before the worker whose jobs use them.
    task_manager_.reset();
    for (auto& slot : slots_)
        slot.Set({nullptr, nullptr});
    task_->Stop();
    // The client's last answers still pass through the runner (to a stopped
    // worker, where they are dropped).
    conversion_.reset();
    runner_.reset();
    pdf_cache_.reset();
    data_operation_.reset();
    task_->Release();
}

CKIVOTaskBase* KivoDocsImpl::MainTask() const {
    return task_;
}

uint32_t KivoDocsImpl::Post(const std::function<void()>& job, int64_t delay_ms) {
    return runner_->post_job(job, task_, delay_ms);
}

void KivoDocsImpl::RunOnMain(const std::function<void()>& job) {
    runner_->run_job(job, task_);
}

void KivoDocsImpl::RegisterCallback(int index, void* function, void* context) {
    // Valid slots run from 0 to KIVO_DOCS_CB_COUNT - 1; other indexes are ignored without a word
    // to the caller.
    if (index < 0 || index >= KIVO_DOCS_CB_COUNT)
        return;
    slots_[index].Set({function, function ? context : nullptr});
}

// Lifecycle.

bool KivoDocsImpl::IsInited() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Turns true when a success passes through Init_Callback on the worker, not when Init returns.
    return initialised_;
}

void KivoDocsImpl::StartThreadIfNeeded() {
    KIVO_DOCS_LOG(3, kTagLocal, "start");
    // Makes repeated calls harmless, as when a bad token has started the worker and a good Init
    // follows.
    if (!task_->IsStarted()) {
        KIVO_DOCS_LOG(3, kTagLocal, "main thread not start yeah");
        if (!task_->Start())
            KIVO_DOCS_LOG(1, kTagLocal, "main thread start failed");
    }
    KIVO_DOCS_LOG(3, kTagLocal, "StartThreadIfNeeded end");
}

uint32_t KivoDocsImpl::Init(uint32_t app_id,
                            const uint8_t* sign,
                            uint32_t sign_len,
                            const std::string& data_folder) {
    // Taken before any check, so each refusal below can answer under the number this call returns.
    const uint32_t seq = GetNextSeq();
    if (IsInited()) {
        KIVO_DOCS_LOG(3, kTagLocal, "have Init");
        Init_Callback(seq, KIVO_DOCS_INIT_REFUSED, true);
        return seq;
    }
    KIVO_DOCS_LOG(3, kTagLocal, "start, app_id = %d, sign_len = %u appfolder = %s, seq = %u",
                  static_cast<int>(app_id), sign_len, data_folder.c_str(), seq);
    // Comes before the argument check because Init_Callback only posts, and a refusal needs a
    // running worker to be delivered.
    StartThreadIfNeeded();
    // A sign of 1024 bytes passes and 1025 is refused. A null sign is accepted only with length 0,
    // which makes the copy below an empty range.
    if (sign_len > kSignBufferBytes || (!sign && sign_len > 0)) {
        KIVO_DOCS_LOG(1, kTagLocal, "sign of %u bytes refused", sign_len);
        Init_Callback(seq, KIVO_DOCS_EMPTY_ARGUMENT, true);
        return seq;
    }
    // The job runs after this call has returned, when the caller's buffer may be gone, so it takes
    // its own copy.
    std::vector<uint8_t> copy(sign, sign + sign_len);
    kivonet_init();
    // The HTTP client's one-time global set-up (libcurl, OpenSSL) runs on the
    // caller's thread, as libcurl asks, not on the worker: OpenSSL keeps
    // thread-local state of the thread that first initialises it.
    CONNECTION::KivoConnectionHttp::GetInstance();
    Post([this, app_id, copy, sign_len, data_folder, seq] {
        InitJob(app_id, copy, sign_len, data_folder, seq);
    });
    return seq;
}

uint32_t KivoDocsImpl::InitWithToken(const std::string& token, const std::string& data_folder) {
    uint32_t app_id = 0;
    std::string sign;
    // On success Init draws the sequence number, and only a failure draws one here, so each call
    // uses up a single number.
    if (settings_->DecryptAppInfo(token, app_id, sign)) {
        return Init(app_id, reinterpret_cast<const uint8_t*>(sign.data()),
                    static_cast<uint32_t>(sign.size()), data_folder);
    }
    const uint32_t seq = GetNextSeq();
    // The answer needs a running worker even before any Init.
    StartThreadIfNeeded();
    Post([this, seq] {
        KIVO_DOCS_LOG(1, kTagLocal, "decrypt token failed");
        Init_Callback(seq, KIVO_DOCS_INIT_REFUSED, true);
    });
    return seq;
}

// Runs on the worker, in an order that matters: the settings come before the HTTP, DNS and
// database steps, which take their certificate, hosts and path from them, and the preference fetch
// comes last because it needs the HTTP client running.
void KivoDocsImpl::InitJob(uint32_t app_id,
                           const std::vector<uint8_t>& sign,
                           uint32_t sign_len,
                           const std::string& folder,
                           uint32_t seq) {
    namespace conn = CONNECTION;
    conversion_->Init();
    task_manager_->Init();
    InitNetMonitor();
    settings_->Init(app_id, sign.data(), sign_len, folder);
    // A deployment's own preference address and authority, set by the host
    // as custom configuration before init; "{appid}" is filled in as in the
    // built-in address.
    const std::string preference = settings_->ConvertUrlFromTemplate(
        settings_->GetCustomConfig(kCustomPreferenceUrl), "");
    if (!preference.empty() && !settings_->SetPreferenceHost(preference))
        KIVO_DOCS_LOG(1, kTagLocal, "preference address refused, not https");
    // A certificate from the custom configuration wins over the one in the options. With both
    // empty the HTTP client is left as it is.
    std::string authority = settings_->GetCustomConfig(kCustomRootCertificate);
    if (authority.empty())
        authority = options_.root_certificate;
    conn::KivoConnectionThreadPool::GetInstance()->Init(15, 60000);
    auto http = conn::KivoConnectionHttp::GetInstance();
    http->Init();
    http->SetRequestFreqLimit(150);
    if (!authority.empty())
        http->SetRootCertificate(authority);
    auto dns = conn::KivoConnectionDNS::GetInstance();
    // Resolving ahead is only a head start: if DNS fails to start, the block is skipped and
    // initialisation goes on.
    if (dns->Init() == 0) {
        const std::string preference_host =
            DOC::GetBaseUrl(settings_->GetPreferenceHost().c_str()).c_str();
        for (const std::string& url :
             {settings_->GetPreferenceHost(), settings_->GetDocStorageHost(),
              settings_->GetRootCertHost(), settings_->GetDocDomainHost("")}) {
            const std::string host = DOC::GetBaseUrl(url.c_str()).c_str();
            if (!host.empty())
                dns->PreResolveDomain(host);
        }
        // No backup domain: the deployment gives none.
        if (!preference_host.empty())
            dns->SetFlexibleDomain(preference_host);
    }
    pdf_cache_->Init(_tagKIVOSIZE{640, 840});
    data_operation_->Init("KIVODOCS", GetDataBaseFile());
    // With stored preference data the host gets its success without waiting for the network. The
    // fetch still runs, but its reply finds the object initialised and stays silent, so the host
    // is not told twice.
    if (settings_->IsPreferenceLoaded())
        Init_Callback(seq, 0, true);
    FetchPreferenceData(seq);
    KIVO_DOCS_LOG(3, kTagLocal, "Init end");
}

// Posts even when already on the worker, so the state change and the host's callback happen there
// in the order they were requested. With `notify` false the job does nothing. A seq of 0 means no
// host call is waiting: a refresh that succeeds after a failed init marks the object initialised
// but calls nobody.
void KivoDocsImpl::Init_Callback(uint32_t seq, int32_t code, bool notify) {
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    Post([this, seq, code, notify] {
        if (!notify)
            return;
        {
            // A refusal leaves the state as it is, so Init works after a bad token.
            std::lock_guard<std::recursive_mutex> lock(mutex_);
            if (code == 0)
                initialised_ = true;
        }
        if (seq == 0)
            return;
        KIVO_DOCS_LOG(3, kTagCallback, "%s, uSeq = %d, ec=%d", "Init_Callback",
                      static_cast<int>(seq), code);
        CallSlot<kivo_docs_init_notify_func>(KIVO_DOCS_CB_INIT, seq, code);
    });
}

// Preference fetch.

uint32_t KivoDocsImpl::FetchPreferenceData(uint32_t init_seq) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // Non-zero from the start of a fetch, through its retry and the wait that follows, until the
    // refresh job clears it. This keeps a single chain of fetches; a second request gets 0.
    if (fetch_seq_ != 0) {
        KIVO_DOCS_LOG(2, kTagLocal, "already fetching now... seq: %u", fetch_seq_.load());
        return 0;
    }
    fetch_seq_ = GetNextSeq();
    Post([this, init_seq] { FetchPreferenceDataInner(init_seq, 0); });
    return fetch_seq_;
}

// `retry` is 0 for the first try and 1 for the second. Each try sends a new request to the same
// address.
void KivoDocsImpl::FetchPreferenceDataInner(uint32_t init_seq, int retry) {
    const std::string url = settings_->GetPreferenceHost();
    if (url.empty()) {
        KIVO_DOCS_LOG(1, kTagLocal, "empty host");
        // No fetch can follow: answer now and try again at the long refresh.
        PreferenceReply(nullptr, 1, init_seq, 1);
        return;
    }
    namespace conn = CONNECTION;
    auto http = conn::KivoConnectionHttp::GetInstance();
    auto builder = [http, url](unsigned int, std::shared_ptr<conn::HttpClient> client) {
        // Both tries use the address as configured: it is HTTPS and stays so.
        char text[64];
        // The millisecond tick makes the address differ from one request to the next. The log line
        // shows the address without it.
        snprintf(text, sizeof(text), "?kivotoken=%llu",
                 static_cast<unsigned long long>(kivo_gettickcount_millisecond()));
        const std::string full = url + text;
        KIVO_DOCS_LOG(3, kTagLocal, "FetchPreferenceDataInner REQ, url = %s", url.c_str());
        return static_cast<unsigned int>(http->HttpClientGet(client, full));
    };
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    // The completion may run after this object is gone, so it holds only a weak reference to the
    // flag and tests it before using `this`.
    auto completion = [this, alive, init_seq, retry](std::shared_ptr<conn::HttpContext> result) {
        auto live = alive.lock();
        if (!live || !live->load() || !result)
            return;
        KIVO_DOCS_LOG(3, kTagLocal,
                      "FetchPreferenceDataInner RSP, get preference data, seq: %u, error code: %u",
                      result->seq, result->error);
        OnRespPreferenceData(result->body, result->error, init_seq, retry);
    };
    // A return of 0 is taken as a request that did not start, so the failure is answered here. The
    // first try then goes straight to the second, and the second ends in the scheduled refresh, so
    // the calls cannot nest further.
    if (http->StartRequest(builder, completion, conn::HttpRequestConfig()) == 0)
        PreferenceReply(nullptr, 1, init_seq, retry);
}

void KivoDocsImpl::OnRespPreferenceData(const std::shared_ptr<std::string>& body,
                                        uint32_t error,
                                        uint32_t init_seq,
                                        int retry) {
    // Shutdown sets fetch_seq_ to 0, so an answer that arrives later is dropped here.
    if (fetch_seq_ == 0)
        return;
    Post([this, body, error, init_seq, retry] { PreferenceReply(body, error, init_seq, retry); });
}

void KivoDocsImpl::PreferenceReply(const std::shared_ptr<std::string>& body,
                                   uint32_t error,
                                   uint32_t init_seq,
                                   int retry) {
    // Tested again because a shutdown may have run between the post and this job.
    if (fetch_seq_ == 0)
        return;
    int code = KIVO_DOCS_PREFERENCE_LOST;
    if (error == 0) {
        // A good transfer still counts as lost when the body is missing or the settings refuse to
        // save it.
        code = body && settings_->SavePreference(body) ? 0 : KIVO_DOCS_PREFERENCE_LOST;
    } else if ((error >= 4 && error <= 8) || error == 28 || error == 55 || error == 56) {
        code = KIVO_DOCS_NETWORK_TIMEOUT;
    } else {
        const int mapped = TaskManager::GetErrorFromUrlError(error);
        code = mapped == KIVO_DOCS_NETWORK_TIMEOUT ? mapped : KIVO_DOCS_PREFERENCE_LOST;
    }
    // The kind of failure gets no further than this log line; the host is told
    // KIVO_DOCS_PREFERENCE_FAILED in each case.
    KIVO_DOCS_LOG(3, kTagLocal, "ec=%d", code);
    // The first failure leads to one immediate second try under the same init number, and nothing
    // is reported yet.
    if (code != 0 && retry == 0) {
        FetchPreferenceDataInner(init_seq, 1);
        return;
    }
    // True only while an init is still unanswered or has failed, so refreshes of a running SDK do
    // not reach the host.
    const bool notify = !IsInited();
    int64_t due = options_.refresh_after_success_ms;
    if (code == 0) {
        Init_Callback(init_seq, 0, notify);
    } else {
        Init_Callback(init_seq, KIVO_DOCS_PREFERENCE_FAILED, notify);
        due = options_.refresh_after_failure_ms;
    }
    Post(
        [this] {
            // Must be cleared first, or FetchPreferenceData would take this chain as still busy
            // and return 0. The 0 passed on marks a refresh that no host call waits for.
            fetch_seq_ = 0;
            FetchPreferenceData(0);
        },
        due);
}

// Network changes.

void KivoDocsImpl::InitNetMonitor() {
    auto monitor = CONNECTION::KivoConnectionMonitor::GetInstance();
    // A non-zero id means a delegate is already registered; a second one would deliver each change
    // twice.
    if (!monitor || net_delegate_id_ != 0)
        return;
    const int type = static_cast<int>(monitor->GetNetType());
    settings_->SetNetworkType(type);
    settings_->SetNetworkConnected(type != 0);
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    net_delegate_id_ =
        monitor->RegisterMonitorDelegate([this, alive](CONNECTION::KivoConnectionNetType type) {
            // The monitor may call after this object has ended, so the flag is tested first and
            // the change itself is handled on the worker.
            auto live = alive.lock();
            if (live && live->load())
                Post([this, type] { OnNetworkType(static_cast<int>(type)); });
        });
}

void KivoDocsImpl::OnNetworkType(int type) {
    KIVO_DOCS_LOG(3, kTagLocal, "NetStateChanged net type: %d", type);
    // Read before it is overwritten: the engine is told whether there was a network before. Going
    // from 0 to 2 passes 0, from 2 to 1 passes 1.
    const int old_type = settings_->GetNetworkType();
    const bool changed = settings_->SetNetworkType(type);
    settings_->SetNetworkConnected(type != 0);
    if (changed && task_manager_)
        task_manager_->OnNetworkChange(old_type != 0 ? 1 : 0);
}

void KivoDocsImpl::UnInitNetMonitor() {
    // Swapping in 0 lets a second call skip the removal and a later InitNetMonitor register again.
    const uint32_t id = net_delegate_id_.exchange(0);
    auto monitor = CONNECTION::KivoConnectionMonitor::GetInstance();
    if (id != 0 && monitor)
        monitor->RemoveMonitorDelegate(id);
    KIVO_DOCS_LOG(3, kTagLocal, "%s, over", "UnInitNetMonitor");
}

// Shutdown.

void KivoDocsImpl::Uninit() {
    if (!IsInited())
        return;
    KIVO_DOCS_LOG(3, kTagLocal, "start");
    // On the worker a synchronous job would wait for itself, and with no worker started nothing
    // would run it, so both cases shut down directly.
    if (OnTask(task_) || !task_->IsStarted())
        Shutdown();
    else
        runner_->sync_job([this] { Shutdown(); }, task_);
}

void KivoDocsImpl::Shutdown() {
    namespace conn = CONNECTION;
    // Runs on the worker when it is started, so no other worker job touches these members
    // meanwhile.
    cache_queries_.clear();
    UnInitNetMonitor();
    // The engine's pools and runners read the HTTP client and the settings:
    // they stop and join first.
    task_manager_->UnInit();
    conversion_->UnInit();
    conn::KivoConnectionHttp::GetInstance()->UnInit();
    conn::KivoConnectionDNS::GetInstance()->UnInit();
    settings_->Uninit();
    // Stopped after the HTTP and DNS clients, so they do not lose the pool while they are still
    // running.
    conn::KivoConnectionThreadPool::GetInstance()->UnInit();
    pdf_cache_->UnInit();
    data_operation_->UnInit();
    {
        std::lock_guard<std::recursive_mutex> lock(mutex_);
        initialised_ = false;
        // Makes late preference replies drop out and lets the next Init start a fetch of its own.
        fetch_seq_ = 0;
    }
    KIVO_DOCS_LOG(3, kTagLocal, "Uninit end");
    // Closes the log last, because the steps above still write to it.
    KivoLogUnInit();
}

// Settings and logging.

int KivoDocsImpl::SetLog(const std::string& folder, int level) {
    if (folder.empty())
        return KIVO_DOCS_EMPTY_PATH;
    KivoLogInit(folder, level);
    return 0;
}

void KivoDocsImpl::WriteLog(int level, const std::string& text) {
    KivoLogWriteLog(level, text.c_str());
}

void KivoDocsImpl::SetLogHeadInfo(const std::string& text) {
    KivoLogSetHeadInfo(text.c_str());
}

uint32_t KivoDocsImpl::uploadLog() {
    const uint32_t seq = GetNextSeq();
    KivoLogUpload(seq, std::to_string(settings_->GetAppID(true)));
    return seq;
}

void KivoDocsImpl::SetDeviceId(const std::string& id) {
    KIVO_DOCS_LOG(3, kTagLocal, "device id: %s", id.c_str());
    settings_->SetDeviceID(id);
}

void KivoDocsImpl::SetUserId(const std::string& id) {
    settings_->SetUserID(id);
}

int KivoDocsImpl::SetCacheDirectory(const std::string& directory) {
    if (directory.empty())
        return KIVO_DOCS_EMPTY_PATH;
    std::string path = directory;
    // GetLocalFilePath adds its own "/", so one trailing separator is removed: "data/cache/"
    // becomes "data/cache". The size test keeps a lone "/" from becoming empty.
    if (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    if (!kivo::io::CDirectory::IsExisted(path.c_str()))
        kivo::io::CDirectory::Create(path.c_str());
    SetDocsCacheDirectory(path.c_str());
    return 0;
}

std::string KivoDocsImpl::GetDataBaseFile() {
    std::string md5;
    // The hash of a fixed text gives the same file name on every run, so a stored database is
    // found again. Without a data folder the path is empty.
    KivoSettings::CalculateMD5("skivodocsdc", md5);
    const std::string folder = settings_->GetDataFolder();
    const std::string path = folder.empty() ? std::string() : folder + "/" + md5;
    KIVO_DOCS_LOG(3, kTagLocal, "db full path: %s", path.c_str());
    return path;
}

const char* KivoDocsImpl::GetSDKVersion() {
    return KivoDocsVersion();
}

// The page cache's host.

bool KivoDocsImpl::GetRGBARevert() {
    return settings_->GetRGBARevert();
}

uint32_t KivoDocsImpl::GetMaxVirtualPageSize() {
    const uint64_t size = settings_->GetMaxVirtualPageSize();
    // Clamps instead of cutting off the high bits: 5000000000 becomes 4294967295, where a plain
    // cast would give 705032704.
    return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

void KivoDocsImpl::ResetSplitSize(int32_t width, int32_t height) {
    // The casts select the unsigned overload; without them this method would call itself without
    // end. A negative size wraps, so -1 arrives as 4294967295.
    ResetSplitSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

}  // namespace KIVO
