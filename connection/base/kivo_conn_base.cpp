#include "connection/base/kivo_conn_base.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_task_io.h"
#include "connection/base/kivo_process_singleton.h"

namespace KIVO {
namespace CONNECTION {

namespace {
constexpr char kTag[] = "BaseImpl";
constexpr int kNetTaskIdleMs = 10;
constexpr int kMiddlePriority = 1;
}  // namespace

std::shared_ptr<BaseImpl> BaseImpl::GetInstance() {
    return KivoProcessSingleton<BaseImpl>::Get();
}

BaseImpl::BaseImpl() : runner_(new KIVO::BASE::CKivoQueueRunner()) {}

BaseImpl::~BaseImpl() {
    delete runner_;
    if (net_task_) {
        if (net_task_->IsStarted())
            net_task_->Stop();
        net_task_->Release();
        net_task_ = nullptr;
    }
}

CKIVOTaskIO* BaseImpl::GetNetTask() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!net_task_) {
        net_task_ = new CKIVOTaskIO("net", kNetTaskIdleMs, kMiddlePriority);
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[BaseImpl::GetNetTask] create net task");
    }
    // On its own thread the task is running (perhaps being stopped by another
    // thread, which waits for this turn): starting it here would wait for that stop.
    if (!net_task_->IsStarted() && CKIVOTaskBase::GetCurrentTask() != net_task_)
        net_task_->Start();
    return net_task_;
}

void BaseImpl::AddModuleRef(int bit) {
    std::lock_guard<std::mutex> lock(mutex_);
    module_mask_ |= bit;
}

void BaseImpl::RemoveModuleRef(int bit) {
    CKIVOTaskIO* to_stop = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        module_mask_ &= ~bit;
        if (module_mask_ == 0 && net_task_ && net_task_->IsStarted())
            to_stop = net_task_;
    }
    // Stopping waits for the task's thread, whose jobs may call GetNetTask:
    // never wait with the mutex held. The task object lives until destruction.
    if (to_stop) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[BaseImpl::RemoveModuleRef] stop net task");
        to_stop->Stop();
    }
}

int BaseImpl::GetModuleMask() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return module_mask_;
}

}  // namespace CONNECTION
}  // namespace KIVO
