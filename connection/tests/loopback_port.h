// Loopback ports for tests: a socket of `type` (SOCK_STREAM, SOCK_DGRAM) is
// bound to 127.0.0.1 on a free port. With keep_open the test keeps the socket
// (a silent or test-served port); without, it is closed again, so the port
// refuses.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

inline int LoopbackPort(int type, int* keep_open = nullptr) {
    int fd = socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    if (keep_open)
        *keep_open = fd;
    else
        close(fd);
    return ntohs(address.sin_port);
}

// A TCP port with nothing listening on it. The socket stays bound for the
// process's life: a closed port could be taken by another test's server, or
// picked as the local end of a connect to itself, which then succeeds.
inline int ClosedPort() {
    int held = -1;
    return LoopbackPort(SOCK_STREAM, &held);
}
