// The callbacks of requests to the whiteboard library that are still out,
// by the request's sequence number, each beside the object that asked. An
// answer runs its callback at most once, and only while that object lives;
// the request is forgotten either way. Main thread.
#pragma once

#include <functional>
#include <utility>

#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>

#include "common/log/log_stream.h"
#include "engine/kivo_whiteboard_error.h"
#include "service/docs/kivo_docs_types.h"

namespace sorvel {
namespace services {

template <class Callback>
class TWhiteboardCallbackTable {
  public:
    // An empty callback is not kept; a number already held is replaced.
    void store(KIVOWHITEBOARDVIEW::KivoSeq seq, const QPointer<QObject>& caller, Callback callback) {
        if (callback)
            m_entries.insert(seq, qMakePair(caller, std::move(callback)));
    }

    // `kind` names the callback in the warning for a caller that is gone
    // ("SUCCESS", "FAIL"). A number not held does nothing.
    template <class... Args>
    void answer(KIVOWHITEBOARDVIEW::KivoSeq seq, const char* kind, Args&&... args) {
        const auto found = m_entries.find(seq);
        if (found == m_entries.end())
            return;
        // Taken out first: the callback may send the next request.
        const QPair<QPointer<QObject>, Callback> entry = found.value();
        m_entries.erase(found);
        if (!entry.first) {
            HALLA_WARNING << kind << "CALLBACK IS NOT VALID!!! caller is:" << "nullptr";
            return;
        }
        entry.second(std::forward<Args>(args)...);
    }

    void forget(KIVOWHITEBOARDVIEW::KivoSeq seq) { m_entries.remove(seq); }
    bool contains(KIVOWHITEBOARDVIEW::KivoSeq seq) const { return m_entries.contains(seq); }
    int size() const { return m_entries.size(); }

  private:
    QMap<KIVOWHITEBOARDVIEW::KivoSeq, QPair<QPointer<QObject>, Callback>> m_entries;
};

// A request answered by success (error 0, a value) or failure (the error):
// one of the two callbacks runs, then both are forgotten.
template <class SuccessCallback>
class TWhiteboardRequestCallbacks {
  public:
    using FailCallback = std::function<void(KIVOWHITEBOARDVIEW::KivoWhiteboardError)>;

    // False, with a warning and nothing kept, for a refused request (0).
    bool keep(KIVOWHITEBOARDVIEW::KivoSeq seq, const QPointer<QObject>& caller,
              const SuccessCallback& success, const FailCallback& fail) {
        if (seq == 0) {
            HALLA_WARNING << "seq is invalid";
            return false;
        }
        m_successes.store(seq, caller, success);
        m_failures.store(seq, caller, fail);
        return true;
    }

    template <class Value>
    void answer(KIVOWHITEBOARDVIEW::KivoSeq seq, KIVOWHITEBOARDVIEW::KivoWhiteboardError error,
                const Value& value) {
        if (error == KIVOWHITEBOARDVIEW::kWhiteboardNoError)
            m_successes.answer(seq, "SUCCESS", value);
        else
            m_failures.answer(seq, "FAIL", error);
        m_successes.forget(seq);
        m_failures.forget(seq);
    }

    int size() const { return m_successes.size() + m_failures.size(); }

  private:
    TWhiteboardCallbackTable<SuccessCallback> m_successes;
    TWhiteboardCallbackTable<FailCallback> m_failures;
};

}  // namespace services
}  // namespace sorvel
