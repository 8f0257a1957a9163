#include "connection/pool/kivo_thread_pool_impl.h"

namespace KIVO {
namespace CONNECTION {

namespace {
constexpr int kDefaultPoolMaxTasks = 5;
}  // namespace

int CThreadPoolImpl::Init(int max_task_count, int auto_exit_ms) {
    std::shared_ptr<CThreadPool> named;
    std::shared_ptr<CDefaultThreadPool> anonymous;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!named_)
            named_ = std::make_shared<CThreadPool>();
        if (!default_)
            default_ = std::make_shared<CDefaultThreadPool>();
        named = named_;
        anonymous = default_;
    }
    named->SetMaxBaseTaskCount(max_task_count);
    anonymous->SetMaxBaseTaskCount(kDefaultPoolMaxTasks);
    named->SetThreadAutoExit(auto_exit_ms);
    anonymous->SetThreadAutoExit(auto_exit_ms);
    named->Init();
    anonymous->Init();
    return 0;
}

void CThreadPoolImpl::UnInit() {
    if (auto pool = named_pool())
        pool->UnInit();
    if (auto pool = default_pool())
        pool->UnInit();
}

CKIVOTaskBase* CThreadPoolImpl::GetTaskBase(int kind) {
    auto pool = named_pool();
    return pool ? pool->GetTaskBase(kind) : nullptr;
}

int CThreadPoolImpl::DetachTaskBase(CKIVOTaskBase* task) {
    if (auto pool = named_pool())
        pool->DetachTaskBase(task);
    return 0;
}

uint32_t CThreadPoolImpl::AsyncRun(const std::function<void()>& job) {
    auto pool = default_pool();
    return pool ? pool->AsyncRun(job) : 0;
}

bool CThreadPoolImpl::SyncRun(const std::function<void()>& job, int timeout_ms) {
    auto pool = default_pool();
    return pool ? pool->SyncRun(job, timeout_ms) : false;
}

std::shared_ptr<CThreadPool> CThreadPoolImpl::named_pool() {
    std::lock_guard<std::mutex> lock(mutex_);
    return named_;
}

std::shared_ptr<CDefaultThreadPool> CThreadPoolImpl::default_pool() {
    std::lock_guard<std::mutex> lock(mutex_);
    return default_;
}

}  // namespace CONNECTION
}  // namespace KIVO
