// Loopback ports for tests: a socket of `type` (SOCK_STREAM, SOCK_DGRAM) is
// bound to 127.0.0.1 on a free port. With keep_open the test keeps the socket
// (a silent or test-served port); without, it is closed again, so the port
// refuses.
#pragma once

#include <unistd.h>

#include "base/tests/socket_test_support.h"

inline int LoopbackPort(int type, int* keep_open = nullptr) {
    unsigned short port = 0;
    const int fd = socket_test::BoundLoopback(type, &port);
    if (keep_open)
        *keep_open = fd;
    else
        close(fd);
    return port;
}

// A TCP port with nothing listening on it, held for the process's life.
inline int ClosedPort() {
    return socket_test::ClosedPort();
}
