#include "testing/fake_service.h"

#include <cstdlib>
#include <vector>

namespace kivo {
namespace testing {

std::string FakesDirectory() {
    return KIVO_FAKES_DIR;
}

FakeService::FakeService(const std::string& name, const std::vector<std::string>& args) {
    const char* python = std::getenv("KIVO_PYTHON");
    const std::string interpreter = python && *python ? python : "/usr/bin/python3";
    std::vector<std::string> argv = {"-u", FakesDirectory() + "/" + name + ".py"};
    argv.insert(argv.end(), args.begin(), args.end());
    process_ = std::make_unique<ChildProcess>(interpreter, argv);
    if (!process_->started()) {
        error_ = process_->error();
        return;
    }
    std::string line;
    // Returns at the first line: the deadline only matters on a loaded machine,
    // where a dozen interpreters starting at once took over 20 s.
    if (!process_->ReadLine(&line, 60000)) {
        error_ = "fake " + name + " printed no port";
        process_.reset();
        return;
    }
    first_line_ = line;
    // A fake with several ports prints one JSON object of them: the first is
    // the main one.
    const size_t colon = line.find(':');
    const bool ports = !line.empty() && line[0] == '{' && colon != std::string::npos;
    port_ = std::atoi(line.c_str() + (ports ? colon + 1 : 0));
    if (port_ <= 0) {
        error_ = "fake " + name + " printed '" + line + "' instead of a port";
        port_ = 0;
        process_.reset();
    }
}

FakeService::~FakeService() = default;

std::string FakeService::Call(const std::string& command, int timeout_ms) {
    std::string reply;
    if (!process_ || !process_->WriteLine(command)) {
        return std::string();
    }
    return process_->ReadLine(&reply, timeout_ms) ? reply : std::string();
}

}  // namespace testing
}  // namespace kivo
