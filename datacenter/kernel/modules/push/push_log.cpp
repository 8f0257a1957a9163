#include "datacenter/kernel/modules/push/push_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace KIVO {
namespace PUSH {

namespace {

constexpr size_t kLineLimit = 10240;

std::atomic<PushLogObserver> g_observer{nullptr};

}  // namespace

void SetPushLogObserver(PushLogObserver observer) {
    g_observer.store(observer, std::memory_order_release);
}

PushLogObserver GetPushLogObserver() {
    return g_observer.load(std::memory_order_acquire);
}

void NotifyPushLogObserver(PushLogObserver observer,
                           int level,
                           const char* function,
                           int line,
                           const char* format,
                           ...) {
    char text[kLineLimit + 1];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    observer(level, function, line, text);
}

}  // namespace PUSH
}  // namespace KIVO
