#include "connection/pool/kivo_pool_task.h"

#include <cstdio>

#include "base/log/kivo_log.h"

namespace {
constexpr char kTag[] = "threadpool";
constexpr int kPoolTaskIdleMs = 10;
constexpr int kMiddlePriority = 1;
}  // namespace

CThreadPoolTaskBase::CThreadPoolTaskBase(const char* name, ICPoolTaskEvent* pool)
    : CKIVOTaskBase(name, kPoolTaskIdleMs, kMiddlePriority), CPoolTaskBase(pool, kPoolTaskNormal) {}

CThreadPoolTaskBase::~CThreadPoolTaskBase() {
    // The loop calls this object's hooks: end it before the members go.
    EndThread();
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolTaskBase::~CThreadPoolTaskBase]");
}

void CThreadPoolTaskBase::OnStart() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolTaskBase::OnStart]");
    CKIVOTaskBase::OnStart();
    pool()->OnPoolTaskStart(this);
}

void CThreadPoolTaskBase::OnStop() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolTaskBase::OnStop]");
    pool()->OnPoolTaskStop(this);
}

void CThreadPoolTaskBase::OnIdle() {
    pool()->OnPoolTaskIdle(this);
}

CThreadPoolIOTask::CThreadPoolIOTask(const char* name, ICPoolTaskEvent* pool)
    : CKIVOTaskIO(name, kPoolTaskIdleMs, kMiddlePriority), CPoolTaskBase(pool, kPoolTaskIO) {}

CThreadPoolIOTask::~CThreadPoolIOTask() {
    EndThread();
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolIOTask::~CThreadPoolIOTask]");
}

bool CThreadPoolIOTask::StopPoolTask() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolIOTask::StopPoolTask] stop thread = %s",
           GetName());
    return Stop();
}

void CThreadPoolIOTask::OnStart() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolIOTask::OnStart]");
    CKIVOTaskIO::OnStart();
    pool()->OnPoolTaskStart(this);
}

void CThreadPoolIOTask::OnStop() {
    syslog(kivolog_notice, kTag, __LINE__, "[CThreadPoolIOTask::OnStop]");
    pool()->OnPoolTaskStop(this);
}

void CThreadPoolIOTask::OnIdle() {
    pool()->OnPoolTaskIdle(this);
}

CPoolTaskBase* CreatePoolTask(int kind, int n, ICPoolTaskEvent* pool) {
    char name[32];
    if (kind == kPoolTaskIO) {
        std::snprintf(name, sizeof(name), "io_%d", n);
        return new CThreadPoolIOTask(name, pool);
    }
    if (kind == kPoolTaskNormal) {
        std::snprintf(name, sizeof(name), "base_%d", n);
        return new CThreadPoolTaskBase(name, pool);
    }
    return nullptr;
}
