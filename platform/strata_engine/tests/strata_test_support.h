// Shared by the engine's tests: a thread-safe record of what the callbacks
// saw, waits with deadlines, and a fixture that starts from a fresh engine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"

namespace strata_test {

// Waits return as soon as their condition holds: long, for loaded machines.
constexpr int kWaitMs = 30000;

// Lines the callbacks wrote, in arrival order.
class Events {
  public:
    void Add(const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(line);
        changed_.notify_all();
    }
    std::vector<std::string> Lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    int Count(const std::string& line) const {
        std::lock_guard<std::mutex> lock(mutex_);
        int count = 0;
        for (const auto& kept : lines_) {
            count += kept == line ? 1 : 0;
        }
        return count;
    }
    // Waits until `line` has arrived `count` times.
    bool WaitFor(const std::string& line, int count = 1, int timeout_ms = kWaitMs) const {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] {
            int seen = 0;
            for (const auto& kept : lines_) {
                seen += kept == line ? 1 : 0;
            }
            return seen >= count;
        });
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
};

// Waits until `condition` holds, checking it whenever `wake` is notified or
// every few milliseconds.
inline bool WaitUntil(const std::function<bool()>& condition, int timeout_ms = kWaitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock<std::mutex> lock(mutex);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        never.wait_for(lock, std::chrono::milliseconds(2));
    }
    return true;
}

// Media player loads and states into `events`: "load <result> <index>",
// "state <state> <error> <index>".
inline void RecordMediaPlayerLoadsAndStates(Events* events) {
    kivo_register_media_player_load_resource_callback(
        [](int error_code, int index, void* context) {
            static_cast<Events*>(context)->Add("load " + std::to_string(error_code) + " " +
                                               std::to_string(index));
        },
        events);
    kivo_register_media_player_state_update_callback(
        [](kivo_media_player_state state, int error_code, int index, void* context) {
            static_cast<Events*>(context)->Add("state " + std::to_string(state) + " " +
                                               std::to_string(error_code) + " " +
                                               std::to_string(index));
        },
        events);
}

// Everything the events lane has to deliver so far has been delivered:
// a fired event goes through the same FIFO after it.
inline void DrainEvents() {
    kivo_strata_fake_fire_network_mode_changed(KIVO_NETWORK_MODE_ETHERNET);
}

inline kivo_user User(const char* id, const char* name) {
    kivo_user user{};
    snprintf(user.user_id, sizeof(user.user_id), "%s", id);
    snprintf(user.user_name, sizeof(user.user_name), "%s", name);
    return user;
}

inline std::string RoomStateLine(const char* room_id,
                                 int state,
                                 int error_code,
                                 const char* extended_data) {
    return std::string("room_state ") + (room_id ? room_id : "(null)") + " " +
           std::to_string(state) + " " + std::to_string(error_code) + " " +
           (extended_data ? extended_data : "(null)");
}

// A fresh engine for every test, stopped again at the end.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
    }
    void TearDown() override { kivo_strata_fake_reset(); }

    void Init() {
        ASSERT_EQ(
            kivo_strata_engine_init(1234, "test-signature", true, KIVO_SCENARIO_COMMUNICATION), 0);
    }
    // Registers the room-state callback into `events_`.
    void RecordRoomStates() {
        kivo_register_room_state_update_callback(
            [](const char* room_id, kivo_room_state state, int error_code, const char* extended,
               void* context) {
                static_cast<Events*>(context)->Add(
                    RoomStateLine(room_id, state, error_code, extended));
            },
            &events_);
    }
    // Registers the side-information callback: "sei <stream> <bytes>".
    void RecordSei() {
        kivo_register_player_recv_sei_callback(
            [](const char* stream_id, const unsigned char* data, unsigned int length,
               void* context) {
                static_cast<Events*>(context)->Add(
                    std::string("sei ") + stream_id + " " +
                    std::string(reinterpret_cast<const char*>(data), length));
            },
            &events_);
    }
    void LoginAndWait(const char* room_id, const char* user_id = "u1") {
        RecordRoomStates();
        kivo_user user = User(user_id, "self");
        ASSERT_EQ(kivo_strata_login_room(room_id, user, nullptr), 0);
        ASSERT_TRUE(events_.WaitFor(RoomStateLine(room_id, 2, 0, "")));
    }

    Events events_;
};

}  // namespace strata_test
