// The process-wide registry of application contexts by lifetime scope.
//
// Created on first use (thread-safe) and destroyed at process exit. It owns no
// context: each is owned by its Qt parent, and its entry reads as empty once it
// is destroyed. Registration and lookup run on the main thread; the hash is
// not locked.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "common/context/application_context.h"

class TContextEngine : public QObject {
    Q_OBJECT

  public:
    enum ContextType {
        kContextTypeInMeeting = 0,
        kContextTypeExportImpl = 1,
        kContextTypeServices = 2,
        kContextTypeGlobal = 3,
    };
    Q_ENUM(ContextType)

    static TContextEngine* instance();

    // False when a live context is installed under the type; otherwise stores
    // it (replacing a destroyed one) and emits contextAdded.
    static bool addContext(ContextType type, TApplicationContext* context);
    // True, with contextRemoved, only when a live context was installed.
    static bool removeContext(ContextType type);
    // As removeContext, but only while the entry is still `context`: a
    // context's own clean-up (from its destroyed signal, when its guarded
    // pointer already reads null) never removes a successor. False, with
    // nothing changed, for another entry.
    static bool removeContext(ContextType type, const QObject* context);
    static TApplicationContext* context(ContextType type);

    // TApplicationContext::queryInterface<T> on the context of that type; null
    // without a live context.
    template <typename T>
    static T queryInterfaceWithContext(ContextType type) {
        TApplicationContext* found = context(type);
        return found ? found->queryInterface<T>() : nullptr;
    }

    TContextEngine();
    ~TContextEngine() override;

  signals:
    void contextAdded(TContextEngine::ContextType type);
    void contextRemoved(TContextEngine::ContextType type);

  private:
    struct Entry {
        QPointer<TApplicationContext> context;
        // Identity only, never dereferenced: still readable in `context`'s
        // destroyed signal.
        const QObject* address = nullptr;
    };
    QHash<int, Entry> m_contexts;
};
