// Lookups and connections on the installed application contexts.
//
// Every function answers null or false, without failing, when the context or
// object is missing. Main thread.
#pragma once

#include "common/context/context_engine.h"

namespace context_helper {

template <typename T>
T* inMeetingInstance() {
    return TContextEngine::queryInterfaceWithContext<T*>(TContextEngine::kContextTypeInMeeting);
}

template <typename T>
T* exportImplInstance() {
    return TContextEngine::queryInterfaceWithContext<T*>(TContextEngine::kContextTypeExportImpl);
}

template <typename T>
T* servicesInstance() {
    return TContextEngine::queryInterfaceWithContext<T*>(TContextEngine::kContextTypeServices);
}

template <typename T>
T* globalInstance() {
    return TContextEngine::queryInterfaceWithContext<T*>(TContextEngine::kContextTypeGlobal);
}

// False without the context or with a null receiver (sender in the second form).
bool tconnect(TContextEngine::ContextType type,
              const QString& id,
              const char* signal,
              const QObject* receiver,
              const char* slot,
              Qt::ConnectionType connectionType = Qt::AutoConnection);
bool tconnect(TContextEngine::ContextType type,
              const QObject* sender,
              const char* signal,
              const QString& id,
              const char* slot,
              Qt::ConnectionType connectionType = Qt::AutoConnection);
bool tdisconnect(TContextEngine::ContextType type,
                 const QString& id,
                 const char* signal,
                 const QObject* receiver,
                 const char* slot);
bool tdisconnect(TContextEngine::ContextType type, const QString& id, const QObject* receiver);

}  // namespace context_helper
