/*
 * Holds at most one live context per lifetime scope in a single static engine, reached through
 * static methods. Signals are emitted after the table has changed, so a directly connected slot
 * that calls context() sees the new state.
 */
#include "common/context/context_engine.h"

TContextEngine::TContextEngine() {
    // The fully qualified name matches the signals' parameter type, which queued connections need
    // to find by name.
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
    Entry& entry = engine->m_contexts[type];
    if (!entry.context.isNull()) {
        return false;
    }
    entry.context = context;
    entry.address = context;
    emit engine->contextAdded(type);
    return true;
}

bool TContextEngine::removeContext(ContextType type) {
    TContextEngine* engine = instance();
    const auto entry = engine->m_contexts.find(type);
    if (entry == engine->m_contexts.end()) {
        return false;
    }
    // Liveness is read before erase invalidates the iterator. An entry whose context has died is
    // erased too, but returns false and emits nothing.
    const bool live = !entry.value().context.isNull();
    engine->m_contexts.erase(entry);
    if (!live) {
        return false;
    }
    emit engine->contextRemoved(type);
    return true;
}

bool TContextEngine::removeContext(ContextType type, const QObject* context) {
    const auto entry = instance()->m_contexts.constFind(type);
    if (context == nullptr || entry == instance()->m_contexts.constEnd() ||
        entry.value().address != context) {
        return false;
    }
    return removeContext(type);
}

TApplicationContext* TContextEngine::context(ContextType type) {
    return instance()->m_contexts.value(type).context.data();
}
