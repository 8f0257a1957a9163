// A shared object of its own that registers a room-state callback, so that
// tests see two registering objects.
#pragma once

#include <atomic>

extern "C" {
// Registers (or with false clears) this object's room-state slot; every
// event adds one to `counter`.
__attribute__((visibility("default"))) void strata_plugin_register(bool on,
                                                                   std::atomic<int>* counter);
}
