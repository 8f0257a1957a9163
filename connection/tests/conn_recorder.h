// Records what a callback is given. The callback holds the records itself, so
// a call that comes after the test's recorder is gone (a request that
// TearDown's UnInit ends, a dispatch finishing late) lands safely.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "connection/tests/conn_wait.h"

template <class T>
class Recorder {
  public:
    std::function<void(const T&)> Callback() const {
        std::shared_ptr<State> state = state_;
        return [state](const T& value) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->values.push_back(value);
        };
    }
    std::vector<T> values() const {
        std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->values;
    }
    bool Wait(size_t count, int limit_ms = 30000) const {
        return WaitFor([&] { return values().size() >= count; }, limit_ms);
    }

  private:
    struct State {
        std::mutex mutex;
        std::vector<T> values;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
