// The reference sender of the relay benchmark: plain loopback TCP that writes
// the same bytes a frame message would carry, as fast as the reader takes
// them, until the reader closes.
#pragma once

#include <cstddef>

namespace kivo {
namespace peer {

// Connects to 127.0.0.1:`port` and starts sending frames of `frame_bytes`
// (each after its 4-byte length) on a thread of its own; false when the
// connection failed.
bool StartTcpFlood(int port, size_t frame_bytes);

}  // namespace peer
}  // namespace kivo
