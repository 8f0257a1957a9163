// The poll() the event pump waits in, replaceable inside the base library's
// own tests: Linux reports a closed descriptor per entry (POLLNVAL), never as
// a failed call, so only a stand-in can make the whole list fail the way
// other systems' poll does. Not exported; set it on the pump's thread while
// no pass runs.
#pragma once

#include <poll.h>

namespace kivo_fevent_internal {

using PollFunction = int (*)(pollfd* entries, nfds_t count, int timeout_ms);

// Null restores the system's poll.
void SetPollFunction(PollFunction function);

}  // namespace kivo_fevent_internal
