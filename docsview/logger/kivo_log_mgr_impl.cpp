#include "docsview/logger/kivo_log_mgr_impl.h"

#include "base/socket/kivo_task_io.h"
#include "base/task/kivo_queue_runner.h"
#include "docsview/logger/kivo_log_connection_center.h"
#include "docsview/logger/kivo_log_uploader_impl.h"
#include "docsview/logger/kivo_log_writer_impl.h"

namespace KIVO {
namespace LOGGER {

KivoLogMgrImpl* KivoLogMgrImpl::Instance() {
    static KivoLogMgrImpl* instance = new KivoLogMgrImpl();
    return instance;
}

KivoLogMgrImpl::KivoLogMgrImpl()
    : queue_runner_(std::make_unique<UTILS::CKivoQueueRunner>()),
      worker_task_(new CKIVOTaskIO("KivoLoggerWorkerMain", 10, 1)),
      connection_center_(std::make_shared<KivoLogConnectionCenter>()) {
    // The worker and the writers' tasks end before the statics they use.
    CKIVOTaskBase::StopAllAtExit();
}

void KivoLogMgrImpl::Start() {
    started_.store(true);
    // The worker's own jobs run inline and cannot restart the loop they run
    // in: a stop under way ends it, and the next call from outside starts it.
    if (CKIVOTaskBase::GetCurrentTask() == worker_task_)
        return;
    // Not the flag: a job that ran during a stop may have set it meanwhile.
    if (!worker_task_->IsStarted())
        worker_task_->Start();
}

void KivoLogMgrImpl::Stop() {
    if (started_.exchange(false)) {
        connection_center_->UnInit();
        worker_task_->Stop();
    }
}

std::shared_ptr<KivoLogWriter> KivoLogMgrImpl::GetWriter(const std::string& name) {
    std::lock_guard<std::mutex> lock(registry_mutex_);
    auto& writer = writers_[name];
    if (!writer)
        writer = std::make_shared<KivoLogWriterImpl>(name);
    return writer;
}

std::shared_ptr<KivoLogUploader> KivoLogMgrImpl::GetUploader(const std::string& name) {
    std::lock_guard<std::mutex> lock(registry_mutex_);
    auto& uploader = uploaders_[name];
    if (!uploader)
        uploader = std::make_shared<KivoLogUploaderImpl>(name);
    return uploader;
}

bool KivoLogMgrImpl::HasWriter(const std::string& name) {
    std::lock_guard<std::mutex> lock(registry_mutex_);
    return writers_.count(name) != 0;
}

CKIVOTaskBase* KivoLogMgrImpl::GetWorkerTask() {
    return worker_task_;
}

UTILS::CKivoQueueRunner* KivoLogMgrImpl::GetQueueRunner() {
    return queue_runner_.get();
}

std::shared_ptr<KivoLogConnectionCenter> KivoLogMgrImpl::GetConnectionCenter() {
    std::call_once(center_once_, [this] { connection_center_->Init(); });
    return connection_center_;
}

std::shared_ptr<KivoLogWriter> GetLogWriter(const std::string& name) {
    return KivoLogMgrImpl::Instance()->GetWriter(name);
}

std::shared_ptr<KivoLogUploader> GetLogUploader(const std::string& name) {
    return KivoLogMgrImpl::Instance()->GetUploader(name);
}

}  // namespace LOGGER
}  // namespace KIVO
