// The listener lists of the facade: not owning, no null, no duplicate, the
// newest first.
#pragma once

#include <QList>

namespace kivo_halla {

template <typename Listener>
void installListener(QList<Listener*>& list, Listener* listener) {
    if (listener == nullptr || list.contains(listener))
        return;
    list.prepend(listener);
}

template <typename Listener>
void removeListener(QList<Listener*>& list, Listener* listener) {
    list.removeOne(listener);
}

// Calls `call` on each listener in order. Runs over a copy: a listener may
// remove itself from inside its callback.
template <typename Listener, typename Call>
void notifyListeners(const QList<Listener*>& list, Call call) {
    const QList<Listener*> listeners = list;
    for (Listener* listener : listeners) {
        if (listener != nullptr)
            call(listener);
    }
}

}  // namespace kivo_halla
