// Level filters and the hook registry.
#include <cerrno>

#include "base/log/kivo_log_state.h"

namespace kivo_log_internal {

// Built on first use, which the language makes thread-safe, so static initialisers elsewhere may
// install hooks before this file's own statics would be ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace kivo_log_internal

namespace {

using kivo_log_internal::State;

// The first hook of a kind stays; a second install fails with EEXIST.
template <typename Hook>
int Install(std::atomic<Hook>& slot, Hook hook) {
    // One atomic exchange from null decides the winner, so of two threads installing at once
    // exactly one succeeds. Passing a null hook cannot clear a filled slot; it fails like any
    // other second install.
    Hook expected = nullptr;
    if (!slot.compare_exchange_strong(expected, hook)) {
        errno = EEXIST;
        return EEXIST;
    }
    return 0;
}

}  // namespace

int syslog_setlevel(int level) {
    State().plain_level.store(level);
    return 0;
}

int syslog_setlevel_ex(int kind, int level) {
    // Kinds 1 and 2 share one level, so setting either changes both; other kinds are ignored and
    // still give 0.
    if (kind == 0)
        State().kind0_level.store(level);
    else if (kind == 1 || kind == 2)
        State().shared_level.store(level);
    return 0;
}

int syslog_hook(syslog_line_hook hook) {
    return Install(State().plain_hook, hook);
}

int syslog_hook_ex(int kind, syslog_line_hook hook) {
    switch (kind) {
        case 0:
            return Install(State().kind0_hook, hook);
        case 1:
            return Install(State().kind1_hook, hook);
        case 3:
            return Install(State().kind3_hook, hook);
        // Nothing is stored for these kinds; kind 2 takes a record hook through syslog_hook_ex_s.
        default:
            return 0;
    }
}

int syslog_hook_ex_s(int kind, syslog_record_hook hook) {
    return kind == 2 ? Install(State().record_hook, hook) : 0;
}

int syslog_hook_ex_sa(syslog_record_hook hook) {
    return Install(State().second_record_hook, hook);
}

int sysregulartime_hook(syslog_time_hook hook) {
    return Install(State().time_hook, hook);
}

syslog_line_hook get_syslog_hook_ex() {
    return State().kind1_hook.load();
}

syslog_record_hook get_syslog_hook_ex_s() {
    return State().record_hook.load();
}

syslog_record_hook get_syslog_hook_ex_sa() {
    return State().second_record_hook.load();
}

// Levels and installed hooks stay in force after this call.
void StopLog() {}
