#include "docsview/logger/kivo_log_uploader_impl.h"

#include "base/io/kivo_file.h"
#include "base/task/kivo_queue_runner.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/upload/upload_zip_entries.h"
#include "docsview/logger/kivo_log_mgr_impl.h"
#include "docsview/logger/kivo_log_writer_impl.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace LOGGER {
namespace {

constexpr char kTag[] = "KEY_UPLOAD";

bool EndsWithZip(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".zip") == 0;
}

}  // namespace

KivoLogUploaderImpl::KivoLogUploaderImpl(const std::string&) {}

KivoLogUploaderImpl::~KivoLogUploaderImpl() = default;

void KivoLogUploaderImpl::Init(const KivoLogUploaderParam& param) {
    Init(param.app_id, param.app_sign, param.app_name, param.app_version);
}

void KivoLogUploaderImpl::Init(const std::string& app_id,
                               const std::string& app_sign,
                               const std::string& app_name,
                               const std::string& app_version) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (initialised_)
            return;
        KivoLogMgrImpl::Instance()->Start();
        app_id_ = app_id.empty() ? "0" : app_id;
        app_sign_ = app_sign.empty() ? "0" : app_sign;
        app_name_ = app_name.empty() ? "unknown" : app_name;
        app_version_ = app_version.empty() ? "0.0.0" : app_version;
    }
    ResetCallback();
    std::lock_guard<std::mutex> lock(mutex_);
    initialised_ = true;
}

void KivoLogUploaderImpl::Uninit() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_)
            return;
        initialised_ = false;
    }
    KivoLogMgrImpl::Instance()->Stop();
}

void KivoLogUploaderImpl::ResetCallback() {
    std::lock_guard<std::mutex> lock(mutex_);
    extra_info_ = {[](const std::shared_ptr<KivoLogUploadPkg>&, const void*) {
                       return std::string("default Extra info");
                   },
                   nullptr};
    zip_name_ = {[](const std::shared_ptr<KivoLogUploadPkg>& pkg, const void*) {
                     auto uploader = pkg->GetUploader().lock();
                     return uploader ? uploader->GetDefaultZipName(pkg) : std::string();
                 },
                 nullptr};
    file_path_ = {[](const std::shared_ptr<KivoLogUploadPkg>& pkg, const void*) {
                      auto uploader = pkg->GetUploader().lock();
                      return uploader ? uploader->GetDefaultFilePath(pkg) : std::string();
                  },
                  nullptr};
}

void KivoLogUploaderImpl::SetTestEnv(bool test) {
    std::lock_guard<std::mutex> lock(mutex_);
    test_env_ = test;
}

uint32_t KivoLogUploaderImpl::AddModules(const std::vector<std::string>& names) {
    uint32_t count = 0;
    auto* manager = KivoLogMgrImpl::Instance();
    for (const std::string& name : names) {
        if (!manager->HasWriter(name))
            continue;
        auto writer = manager->GetWriter(name);
        std::lock_guard<std::mutex> lock(mutex_);
        modules_.insert(writer);
        ++count;
    }
    return count;
}

void KivoLogUploaderImpl::Upload() {
    Upload(KivoLogUploadCallback([](const std::shared_ptr<KivoLogUploadPkg>&, KivoLogErrorCode,
                                    const void*) {}),
           nullptr);
}

void KivoLogUploaderImpl::Upload(const std::string& name) {
    Upload(name, [](const std::shared_ptr<KivoLogUploadPkg>&, KivoLogErrorCode, const void*) {},
           nullptr);
}

void KivoLogUploaderImpl::Upload(const std::vector<std::string>& names) {
    Upload(names, [](const std::shared_ptr<KivoLogUploadPkg>&, KivoLogErrorCode, const void*) {},
           nullptr);
}

void KivoLogUploaderImpl::UploadFiles(const std::vector<std::string>& files) {
    UploadFiles(files,
                [](const std::shared_ptr<KivoLogUploadPkg>&, KivoLogErrorCode, const void*) {},
                nullptr);
}

std::shared_ptr<KivoLogUploadPkg> KivoLogUploaderImpl::MakePkg() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!initialised_)
            return nullptr;
    }
    auto pkg = std::make_shared<KivoLogUploadPkg>();
    pkg->uploader = weak_from_this();
    pkg->seq = GetNextSeq();
    pkg->timestamp = static_cast<int64_t>(Now());
    return pkg;
}

void KivoLogUploaderImpl::Upload(KivoLogUploadCallback cb, const void* context) {
    auto pkg = MakePkg();
    if (!pkg)
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pkg->writers.assign(modules_.begin(), modules_.end());
    }
    Job job{pkg, std::move(cb), context};
    Post([self = shared_from_this(), job] { self->PrepareWriterFiles(job); });
}

void KivoLogUploaderImpl::Upload(const std::string& name,
                                 KivoLogUploadCallback cb,
                                 const void* context) {
    Upload(std::vector<std::string>{name}, std::move(cb), context);
}

void KivoLogUploaderImpl::Upload(const std::vector<std::string>& names,
                                 KivoLogUploadCallback cb,
                                 const void* context) {
    auto pkg = MakePkg();
    if (!pkg)
        return;
    auto* manager = KivoLogMgrImpl::Instance();
    for (const std::string& name : names) {
        if (manager->HasWriter(name))
            pkg->writers.push_back(manager->GetWriter(name));
    }
    Job job{pkg, std::move(cb), context};
    Post([self = shared_from_this(), job] { self->PrepareWriterFiles(job); });
}

void KivoLogUploaderImpl::UploadFiles(const std::vector<std::string>& files,
                                      KivoLogUploadCallback cb,
                                      const void* context) {
    auto pkg = MakePkg();
    if (!pkg)
        return;
    for (const std::string& file : files) {
        if (!file.empty())
            pkg->files.push_back(file);
    }
    Job job{pkg, std::move(cb), context};
    Post([self = shared_from_this(), job] { self->PrepareGivenFiles(job); });
}

void KivoLogUploaderImpl::Post(std::function<void()> step) {
    auto* manager = KivoLogMgrImpl::Instance();
    // A writer's Uninit stops the shared worker; an upload under way starts it
    // again rather than waiting in its queue.
    manager->Start();
    UTILS::CKivoQueueRunner::run_job(manager->GetQueueRunner(), step, manager->GetWorkerTask());
}

void KivoLogUploaderImpl::PrepareWriterFiles(const Job& job) {
    if (job.pkg->writers.empty()) {
        Report(job, kKivoLogUploadNoWriter);
        return;
    }
    for (const auto& writer : job.pkg->writers) {
        // The zip holds every line written before the upload started.
        if (auto* impl = dynamic_cast<KivoLogWriterImpl*>(writer.get()))
            impl->Flush();
        const std::vector<std::string>& files = writer->GetLogFiles();
        job.pkg->files.insert(job.pkg->files.end(), files.begin(), files.end());
        if (auto* impl = dynamic_cast<KivoLogWriterImpl*>(writer.get()))
            job.pkg->folder = impl->GetFolder();
    }
    Pack(job);
}

void KivoLogUploaderImpl::PrepareGivenFiles(const Job& job) {
    if (job.pkg->files.empty()) {
        Report(job, kKivoLogUploadNothingToPack);
        return;
    }
    for (std::string& file : job.pkg->files) {
        for (char& c : file) {
            if (c == '\\')
                c = '/';
        }
    }
    const std::string& first = job.pkg->files.front();
    const size_t slash = first.rfind('/');
    job.pkg->folder = slash == std::string::npos ? std::string() : first.substr(0, slash + 1);
    Pack(job);
}

void KivoLogUploaderImpl::Report(const Job& job, KivoLogErrorCode code) {
    KIVO_DOCS_LOG(code == 0 ? 3 : 1, kTag, "seq: %u, result: %d", job.pkg->seq,
                  static_cast<int>(code));
    if (job.cb)
        job.cb(job.pkg, code, job.context);
    const KivoLogUploadPkg& pkg = *job.pkg;
    if (!pkg.zip_path.empty() && !pkg.file_name.empty() &&
        kivo::io::CFile::IsExisted(pkg.zip_path.c_str()) && EndsWithZip(pkg.file_name))
        kivo::io::CFile::Remove(pkg.zip_path.c_str());
}

int KivoLogUploaderImpl::SetZipNameCallback(KivoLogPkgTextCallback cb, const void* context) {
    if (!cb)
        return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    zip_name_ = {std::move(cb), context};
    return 0;
}

int KivoLogUploaderImpl::SetFilePathCallback(KivoLogPkgTextCallback cb, const void* context) {
    if (!cb)
        return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    file_path_ = {std::move(cb), context};
    return 0;
}

int KivoLogUploaderImpl::SetExtraInfoCallback(KivoLogPkgTextCallback cb, const void* context) {
    if (!cb)
        return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    extra_info_ = {std::move(cb), context};
    return 0;
}

KivoLogUploaderImpl::TextCallback KivoLogUploaderImpl::Callback(const TextCallback& which) {
    std::lock_guard<std::mutex> lock(mutex_);
    return which;
}

void KivoLogUploaderImpl::SetAppID(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text.empty())
        app_id_ = text;
}

void KivoLogUploaderImpl::SetAppSign(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text.empty())
        app_sign_ = text;
}

void KivoLogUploaderImpl::SetAppName(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text.empty())
        app_name_ = text;
}

void KivoLogUploaderImpl::SetAppVersion(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!text.empty())
        app_version_ = text;
}

std::string KivoLogUploaderImpl::GetAppID() {
    std::lock_guard<std::mutex> lock(mutex_);
    return app_id_;
}

std::string KivoLogUploaderImpl::GetAppSign() {
    std::lock_guard<std::mutex> lock(mutex_);
    return app_sign_;
}

std::string KivoLogUploaderImpl::GetAppName() {
    std::lock_guard<std::mutex> lock(mutex_);
    return app_name_;
}

std::string KivoLogUploaderImpl::GetAppVersion() {
    std::lock_guard<std::mutex> lock(mutex_);
    return app_version_;
}

std::string KivoLogUploaderImpl::GetDefaultZipName(const std::shared_ptr<KivoLogUploadPkg>& pkg) {
    return UPLOAD::LocalTimeStamp(Now()) + "_" + std::to_string(pkg ? pkg->seq : 0) + "_mac.zip";
}

std::string KivoLogUploaderImpl::GetDefaultFilePath(const std::shared_ptr<KivoLogUploadPkg>&) {
    return std::string();
}

void KivoLogUploaderImpl::SetClock(std::function<time_t()> now) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(now);
}

void KivoLogUploaderImpl::SetMaxZipBytes(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    max_zip_bytes_ = bytes;
}

time_t KivoLogUploaderImpl::Now() {
    std::function<time_t()> clock;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        clock = clock_;
    }
    return clock ? clock() : time(nullptr);
}

}  // namespace LOGGER
}  // namespace KIVO
