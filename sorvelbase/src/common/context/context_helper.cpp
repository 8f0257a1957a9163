/*
 * Forwards connections and disconnections by interface ID to the context installed for a scope.
 * Each function fetches the context anew, so a replaced or destroyed one is noticed at the next
 * call, and it checks its arguments before touching the registry. A false from these checks is
 * silent, whereas an ID without an object is logged by the context.
 */
#include "common/context/context_helper.h"

namespace context_helper {

bool tconnect(TContextEngine::ContextType type,
              const QString& id,
              const char* signal,
              const QObject* receiver,
              const char* slot,
              Qt::ConnectionType connectionType) {
    TApplicationContext* context = TContextEngine::context(type);
    if (context == nullptr || receiver == nullptr) {
        return false;
    }
    return context->connect(id, signal, receiver, slot, connectionType);
}

bool tconnect(TContextEngine::ContextType type,
              const QObject* sender,
              const char* signal,
              const QString& id,
              const char* slot,
              Qt::ConnectionType connectionType) {
    TApplicationContext* context = TContextEngine::context(type);
    if (context == nullptr || sender == nullptr) {
        return false;
    }
    return context->connect(sender, signal, id, slot, connectionType);
}

bool tdisconnect(TContextEngine::ContextType type,
                 const QString& id,
                 const char* signal,
                 const QObject* receiver,
                 const char* slot) {
    TApplicationContext* context = TContextEngine::context(type);
    // Qt reads a null receiver as any receiver, so passing it on would cut the signal's
    // connections to other objects as well.
    if (context == nullptr || receiver == nullptr) {
        return false;
    }
    return context->disconnect(id, signal, receiver, slot);
}

bool tdisconnect(TContextEngine::ContextType type, const QString& id, const QObject* receiver) {
    TApplicationContext* context = TContextEngine::context(type);
    if (context == nullptr || receiver == nullptr) {
        return false;
    }
    return context->disconnect(id, receiver);
}

}  // namespace context_helper
