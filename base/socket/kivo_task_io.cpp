#include "base/socket/kivo_task_io.h"

#include "base/log/kivo_log.h"
#include "base/socket/kivo_fevent.h"

CKIVOTaskIO::CKIVOTaskIO(const char* name, int idle_sleep_ms, ethread_priority priority)
    : CKIVOTaskBase(name, idle_sleep_ms, priority), m_fevent(kivofe_alloc()) {}

CKIVOTaskIO::~CKIVOTaskIO() {
    // The loop turn uses the pump: the thread ends before the pump goes.
    EndThread();
    kivofe_free(m_fevent);
    m_fevent = nullptr;
}

bool CKIVOTaskIO::Eachloop() {
    const bool ranCall = CKIVOTaskBase::Eachloop();
    // The waiting is WaitForWork's: look at the sockets without it.
    const bool fired = kivofe_loop_wait(m_fevent, 0) > 0;
    return ranCall || fired;
}

void CKIVOTaskIO::WaitForWork(int ms) {
    kivofe_wait(m_fevent, ms);
}

void CKIVOTaskIO::OnWakeRequested() {
    if (m_fevent != nullptr) {
        kivofe_wake(m_fevent);
    }
}

void* CKIVOTaskIO::GetFevent() {
    CKIVOTaskBase* task = CKIVOTaskBase::GetCurrentTask();
    if (task == nullptr) {
        syslog(kivolog_notice, "task", __LINE__, "get task error");
        return nullptr;
    }
    CKIVOTaskIO* io = dynamic_cast<CKIVOTaskIO*>(task);
    return io != nullptr ? io->m_fevent : nullptr;
}
