#include "testing/virtual_x_server.h"

#include <signal.h>

#include "testing/child_process.h"

namespace kivo {
namespace testing {
namespace {

constexpr char kLauncher[] = "/usr/bin/setpriv";
constexpr char kServer[] = "/usr/bin/Xvfb";

bool IsDisplayNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

VirtualXServer::VirtualXServer(const std::vector<std::string>& screens,
                               const std::vector<std::string>& without_extensions) {
    // setpriv puts the parent-death signal on the server and then becomes
    // it: the process the test holds is the server itself.
    std::vector<std::string> args{"--pdeathsig", "TERM", "--", kServer};
    args.insert(args.end(), {"-displayfd", "1", "-nolisten", "tcp"});
    for (size_t i = 0; i < screens.size(); ++i) {
        args.insert(args.end(), {"-screen", std::to_string(i), screens[i]});
    }
    for (const std::string& extension : without_extensions) {
        args.insert(args.end(), {"-extension", extension});
    }
    process_ = std::make_unique<ChildProcess>(kLauncher, args);
    if (!process_->started()) {
        error_ = process_->error();
        return;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    if (process_->ReadLine(&number, kStartTimeoutMs) && IsDisplayNumber(number)) {
        display_ = ":" + number;
        return;
    }
    stop();
    error_ = "Xvfb gave no display number (\"" + number +
             "\"; how it ended: " + process_->exit_text() + ")";
}

VirtualXServer::~VirtualXServer() {
    stop();
}

void VirtualXServer::stop() {
    if (process_ && process_->Signal(SIGTERM)) {
        process_->Stop(kStopGraceMs);
    }
}

}  // namespace testing
}  // namespace kivo
