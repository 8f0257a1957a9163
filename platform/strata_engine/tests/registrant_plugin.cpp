/*
 * Counts room-state events into an atomic of the caller's, which must outlive the registration;
 * registering from here fills this object's slot, not the test's.
 */
#include "platform/strata_engine/tests/registrant_plugin.h"

#include "platform/strata_engine/kivo_strata_engine.h"

namespace {

void OnRoomState(const char*, kivo_room_state, int, const char*, void* context) {
    static_cast<std::atomic<int>*>(context)->fetch_add(1);
}

}  // namespace

void strata_plugin_register(bool on, std::atomic<int>* counter) {
    if (on) {
        kivo_register_room_state_update_callback(OnRoomState, counter);
    } else {
        kivo_register_room_state_update_callback(nullptr, nullptr);
    }
}
