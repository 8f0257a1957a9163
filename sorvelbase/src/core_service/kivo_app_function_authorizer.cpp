#include "core_service/kivo_app_function_authorizer.h"

#include <atomic>
#include <mutex>

#include "common/log/preformatted_line.h"

class KivoAppFunctionAuthorizerPrivate {
  public:
    bool isSupportMultiScreen() const { return false; }

    static std::atomic<KivoAppFunctionAuthorizer*> m_singleton;
    static std::mutex m_mtxSingleton;
};

std::atomic<KivoAppFunctionAuthorizer*> KivoAppFunctionAuthorizerPrivate::m_singleton{nullptr};
std::mutex KivoAppFunctionAuthorizerPrivate::m_mtxSingleton;

KivoAppFunctionAuthorizer* KivoAppFunctionAuthorizer::instance() {
    KivoAppFunctionAuthorizer* instance =
        KivoAppFunctionAuthorizerPrivate::m_singleton.load(std::memory_order_acquire);
    if (instance != nullptr)
        return instance;
    std::lock_guard<std::mutex> lock(KivoAppFunctionAuthorizerPrivate::m_mtxSingleton);
    instance = KivoAppFunctionAuthorizerPrivate::m_singleton.load(std::memory_order_relaxed);
    if (instance == nullptr) {
        instance = new KivoAppFunctionAuthorizer;
        KivoAppFunctionAuthorizerPrivate::m_singleton.store(instance, std::memory_order_release);
    }
    return instance;
}

KivoAppFunctionAuthorizer::KivoAppFunctionAuthorizer()
    : d_ptr(new KivoAppFunctionAuthorizerPrivate) {}

KivoAppFunctionAuthorizer::~KivoAppFunctionAuthorizer() = default;

bool KivoAppFunctionAuthorizer::can(Function function) const {
    Q_D(const KivoAppFunctionAuthorizer);
    if (function == MultiScreen)
        return d->isSupportMultiScreen();
    HALLA_WARN_LINE("App Function", "unknown key");
    return false;
}
