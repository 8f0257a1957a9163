// The QUIC front of the fake access hub as a program (see
// quic_front_server.h for what it serves and relays).
//
// usage: quic_front --core-port P --cert server.pem --key server.key
//                   [--alpn kivo-hub] [--stream-limit N]
// Prints its UDP port on the first line, then relays to the core at port P
// until that connection ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/quic_front/quic_front_server.h"

int main(int argc, char** argv) {
    int core_port = 0;
    QuicFrontOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--core-port")
            core_port = std::atoi(argv[i + 1]);
        else if (name == "--cert")
            options.cert = argv[i + 1];
        else if (name == "--key")
            options.key = argv[i + 1];
        else if (name == "--alpn")
            options.alpn = argv[i + 1];
        else if (name == "--stream-limit")
            options.stream_limit = std::strtoull(argv[i + 1], nullptr, 10);
    }
    QuicFrontServer server;
    if (!server.Open(options))
        return 1;
    const int core = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in core_at{};
    core_at.sin_family = AF_INET;
    core_at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    core_at.sin_port = htons(static_cast<uint16_t>(core_port));
    printf("%d\n", server.port());
    fflush(stdout);
    if (connect(core, reinterpret_cast<sockaddr*>(&core_at), sizeof(core_at)) != 0)
        return 1;
    // Relayed messages follow each other closely: none waits for the core's
    // acknowledgement of the one before.
    const int no_delay = 1;
    setsockopt(core, IPPROTO_TCP, TCP_NODELAY, &no_delay, sizeof(no_delay));
    server.Run(core);
    close(core);
    return 0;
}
