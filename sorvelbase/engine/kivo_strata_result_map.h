// KivoResultMap: result callbacks waiting for the engine library's answer,
// keyed by what the answer carries (a sequence number, a channel, a stream
// ID). Each callback is called at most once: the answer takes it out under
// the lock and calls it outside the lock. A second callback stored under a
// key that is still waiting is dropped; the first one stays.
//
// With keepEarlyAnswers (maps keyed by a sequence number) an answer that
// finds no callback is kept, and the callback stored later under its number
// is called at once with it: a fast engine may answer on its own thread
// before the call that returned the number has stored the callback. Only the
// kMaxEarlyAnswers latest such answers are kept (answers nobody waits for
// would pile up otherwise).
//
// Any thread; one recursive mutex per map, never held while calling out.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace KIVO {
namespace STRATA {

template <typename Key, typename... Args>
class KivoResultMap {
  public:
    using KeyType = Key;
    using Callback = std::function<void(Args...)>;
    static constexpr size_t kMaxEarlyAnswers = 32;

    explicit KivoResultMap(bool keepEarlyAnswers = false) : m_keepEarlyAnswers(keepEarlyAnswers) {}

    // Stores the callback unless one waits under the key; an early answer
    // kept for the key is delivered at once instead.
    void insert(const Key& key, Callback callback) {
        if (!callback)
            return;
        std::tuple<std::decay_t<Args>...> answer;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            if (!takeEarlyAnswer(key, &answer)) {
                m_callbacks.emplace(key, std::move(callback));
                return;
            }
        }
        std::apply(callback, answer);
    }

    Callback get(const Key& key) const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        auto found = m_callbacks.find(key);
        return found == m_callbacks.end() ? Callback() : found->second;
    }

    Callback erase(const Key& key) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        Callback callback = get(key);
        m_callbacks.erase(key);
        return callback;
    }

    // The library's answer: calls and forgets the callback waiting under the
    // key, or keeps the answer (see above).
    template <typename... Values>
    void answer(const Key& key, Values&&... values) {
        Callback callback;
        {
            std::lock_guard<std::recursive_mutex> lock(m_mutex);
            callback = erase(key);
            if (!callback) {
                if (m_keepEarlyAnswers)
                    keepEarlyAnswer(key, std::forward<Values>(values)...);
                return;
            }
        }
        callback(std::forward<Values>(values)...);
    }

    void clear() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_callbacks.clear();
        m_earlyAnswers.clear();
        m_earlyOrder.clear();
    }

    size_t size() const {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        return m_callbacks.size();
    }

  private:
    template <typename... Values>
    void keepEarlyAnswer(const Key& key, Values&&... values) {
        if (m_earlyAnswers.count(key) != 0)
            return;  // a repeated answer: the first one counts
        if (m_earlyOrder.size() >= kMaxEarlyAnswers) {
            m_earlyAnswers.erase(m_earlyOrder.front());
            m_earlyOrder.pop_front();
        }
        m_earlyAnswers.emplace(key, std::tuple<std::decay_t<Args>...>(values...));
        m_earlyOrder.push_back(key);
    }

    bool takeEarlyAnswer(const Key& key, std::tuple<std::decay_t<Args>...>* answer) {
        auto found = m_earlyAnswers.find(key);
        if (found == m_earlyAnswers.end())
            return false;
        *answer = std::move(found->second);
        m_earlyAnswers.erase(found);
        for (auto it = m_earlyOrder.begin(); it != m_earlyOrder.end(); ++it) {
            if (*it == key) {
                m_earlyOrder.erase(it);
                break;
            }
        }
        return true;
    }

    const bool m_keepEarlyAnswers;
    std::unordered_map<Key, Callback> m_callbacks;
    std::unordered_map<Key, std::tuple<std::decay_t<Args>...>> m_earlyAnswers;
    std::deque<Key> m_earlyOrder;
    mutable std::recursive_mutex m_mutex;
};

}  // namespace STRATA
}  // namespace KIVO
