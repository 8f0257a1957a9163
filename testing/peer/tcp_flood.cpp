/*
 * Connects to a loopback port and hands the socket to a detached thread, which sends one prebuilt
 * message over and over and closes the socket when a send fails.
 */
#include "testing/peer/tcp_flood.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>

namespace kivo {
namespace peer {

bool StartTcpFlood(int port, size_t frame_bytes) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    std::thread([fd, frame_bytes] {
        std::string message(4 + frame_bytes, '\x80');
        // The length goes out low byte first: 1000 is sent as E8 03 00 00.
        for (int i = 0; i < 4; ++i) {
            message[i] = static_cast<char>((frame_bytes >> (8 * i)) & 0xFF);
        }
        for (;;) {
            size_t sent = 0;
            while (sent < message.size()) {
                // A send may take only part of the message, so the loop resumes at sent.
                // MSG_NOSIGNAL makes a closed reader an error return instead of a SIGPIPE that
                // would end the process.
                const ssize_t n =
                    send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    close(fd);
                    return;
                }
                sent += static_cast<size_t>(n);
            }
        }
    }).detach();
    return true;
}

}  // namespace peer
}  // namespace kivo
