// Exported connection by interface ID on the export context, for the public
// SDK framework. Main thread.
#pragma once

#include <QObject>
#include <QString>

#define SORVEL_BASE_EXPORT __attribute__((visibility("default")))

namespace sorvel_base {

// The export context's connect(id, signal, receiver, slot, type); false when
// that context is not installed.
SORVEL_BASE_EXPORT bool connect(const QString& id,
                                const char* signal,
                                const QObject* receiver,
                                const char* slot,
                                Qt::ConnectionType type = Qt::AutoConnection);

}  // namespace sorvel_base
