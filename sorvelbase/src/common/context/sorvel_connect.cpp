/*
 * Forwards to the export context, looked up on every call, so a connection can succeed only after
 * that context is installed and the ID is registered in it.
 */
#include "common/context/sorvel_connect.h"

#include "common/context/context_engine.h"

namespace sorvel_base {

bool connect(const QString& id,
             const char* signal,
             const QObject* receiver,
             const char* slot,
             Qt::ConnectionType type) {
    TApplicationContext* context = TContextEngine::context(TContextEngine::kContextTypeExportImpl);
    if (context == nullptr) {
        return false;
    }
    return context->connect(id, signal, receiver, slot, type);
}

}  // namespace sorvel_base
