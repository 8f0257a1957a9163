// A second room member in its own process for tests and benchmarks, driven
// by lines on standard input (peer_io.h). --mode engine drives the audio/video
// engine stand-in directly; --mode gateway the gateway and data-centre
// libraries, whose engine room uses the stand-in.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "testing/peer/engine_mode.h"
#include "testing/peer/gateway_mode.h"
#include "testing/peer/peer_io.h"
#include "testing/peer/tcp_flood.h"

int main(int argc, char** argv) {
    std::string mode_name = "engine";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--mode") == 0) {
            mode_name = argv[i + 1];
        }
    }
    std::unique_ptr<kivo::peer::PeerMode> mode;
    if (mode_name == "engine") {
        mode = std::make_unique<kivo::peer::EngineMode>();
    } else if (mode_name == "gateway") {
        mode = std::make_unique<kivo::peer::GatewayMode>();
    } else {
        std::cerr << "peer: unknown mode " << mode_name << "\n";
        return 2;
    }
    kivo::peer::CommandTable table;
    bool quit = false;
    table.Add("quit", 1, [&](const kivo::peer::CommandLine&, std::string*) {
        quit = true;
        return true;
    });
    // flood <port> <frame bytes>: the relay benchmark's plain TCP reference.
    table.Add("flood", 3, [](const kivo::peer::CommandLine& command, std::string*) {
        return kivo::peer::StartTcpFlood(std::atoi(command.Word(1).c_str()),
                                         std::strtoul(command.Word(2).c_str(), nullptr, 10));
    });
    mode->Register(&table);
    kivo::peer::Emit("ready");
    std::string line;
    while (!quit && std::getline(std::cin, line)) {
        kivo::peer::Emit(table.Run(line));
    }
    mode->Shutdown();
    return 0;
}
