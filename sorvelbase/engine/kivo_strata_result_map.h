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
// would pile up otherwise). A repeated answer for a number already answered
// (the latest kMaxEarlyAnswers such numbers) is dropped: kept, it would go to
// the next callback stored under that number.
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
#include <unordered_set>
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
            rememberAnswered(key);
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
                if (m_keepEarlyAnswers && m_answered.count(key) == 0)
                    keepEarlyAnswer(key, std::forward<Values>(values)...);
                return;
            }
            rememberAnswered(key);
        }
        callback(std::forward<Values>(values)...);
    }

    void clear() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_callbacks.clear();
        m_earlyAnswers.clear();
        m_earlyOrder.clear();
        m_answered.clear();
        m_answeredOrder.clear();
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

    void rememberAnswered(const Key& key) {
        if (!m_keepEarlyAnswers || !m_answered.insert(key).second)
            return;
        if (m_answeredOrder.size() >= kMaxEarlyAnswers) {
            m_answered.erase(m_answeredOrder.front());
            m_answeredOrder.pop_front();
        }
        m_answeredOrder.push_back(key);
    }

    static void eraseFirst(std::deque<Key>& order, const Key& key) {
        for (auto it = order.begin(); it != order.end(); ++it) {
            if (*it == key) {
                order.erase(it);
                return;
            }
        }
    }

    bool takeEarlyAnswer(const Key& key, std::tuple<std::decay_t<Args>...>* answer) {
        auto found = m_earlyAnswers.find(key);
        if (found == m_earlyAnswers.end())
            return false;
        *answer = std::move(found->second);
        m_earlyAnswers.erase(found);
        eraseFirst(m_earlyOrder, key);
        return true;
    }

    const bool m_keepEarlyAnswers;
    std::unordered_map<Key, Callback> m_callbacks;
    std::unordered_map<Key, std::tuple<std::decay_t<Args>...>> m_earlyAnswers;
    std::deque<Key> m_earlyOrder;
    std::unordered_set<Key> m_answered;
    std::deque<Key> m_answeredOrder;
    mutable std::recursive_mutex m_mutex;
};

}  // namespace STRATA
}  // namespace KIVO
