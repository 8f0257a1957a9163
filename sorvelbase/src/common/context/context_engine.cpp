#include "common/context/context_engine.h"

TContextEngine::TContextEngine() {
    qRegisterMetaType<TContextEngine::ContextType>("TContextEngine::ContextType");
}

TContextEngine::~TContextEngine() = default;

TContextEngine* TContextEngine::instance() {
    static TContextEngine engine;
    return &engine;
}

bool TContextEngine::addContext(ContextType type, TApplicationContext* context) {
    if (context == nullptr) {
        return false;
    }
    TContextEngine* engine = instance();
    QPointer<TApplicationContext>& entry = engine->m_contexts[type];
    if (!entry.isNull()) {
        return false;
    }
    entry = context;
    emit engine->contextAdded(type);
    return true;
}

bool TContextEngine::removeContext(ContextType type) {
    TContextEngine* engine = instance();
    const auto entry = engine->m_contexts.find(type);
    if (entry == engine->m_contexts.end()) {
        return false;
    }
    const bool live = !entry.value().isNull();
    engine->m_contexts.erase(entry);
    if (!live) {
        return false;
    }
    emit engine->contextRemoved(type);
    return true;
}

TApplicationContext* TContextEngine::context(ContextType type) {
    return instance()->m_contexts.value(type).data();
}
