#include "connection/pool/kivo_connection_thread_pool.h"

#include "connection/base/kivo_process_singleton.h"
#include "connection/pool/kivo_thread_pool_impl.h"

namespace KIVO {
namespace CONNECTION {

std::shared_ptr<KivoConnectionThreadPool> KivoConnectionThreadPool::GetInstance() {
    return KivoProcessSingleton<KivoConnectionThreadPool>::Get();
}

KivoConnectionThreadPool::KivoConnectionThreadPool() : impl_(std::make_shared<CThreadPoolImpl>()) {}

KivoConnectionThreadPool::~KivoConnectionThreadPool() = default;

int KivoConnectionThreadPool::Init(int max_task_count, int auto_exit_ms) {
    return impl_ ? impl_->Init(max_task_count, auto_exit_ms) : 0;
}

void KivoConnectionThreadPool::UnInit() {
    if (impl_)
        impl_->UnInit();
}

CKIVOTaskBase* KivoConnectionThreadPool::GetTaskBase(int kind) {
    return impl_ ? impl_->GetTaskBase(kind) : nullptr;
}

int KivoConnectionThreadPool::DetachTaskBase(CKIVOTaskBase* task) {
    return impl_ ? impl_->DetachTaskBase(task) : 0;
}

uint32_t KivoConnectionThreadPool::AsyncRun(const std::function<void()>& job) {
    return impl_ ? impl_->AsyncRun(job) : 0;
}

bool KivoConnectionThreadPool::SyncRun(const std::function<void()>& job, int timeout_ms) {
    return impl_ ? impl_->SyncRun(job, timeout_ms) : false;
}

}  // namespace CONNECTION
}  // namespace KIVO
