#include "testing/peer/gateway_mode.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/tests/dc_startup_support.h"
#include "gateway/kivo_gateway_api.h"

namespace kivo {
namespace peer {
namespace {

constexpr int kInitWaitMs = 20000;
constexpr int kClosedPort = 9;

// The init and uninit callbacks, waited for by the command that started them.
struct Ends {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<unsigned, int> inits;  // seq -> code
    std::map<unsigned, bool> uninits;
    int baseUninits = 0;       // answers to the "/base/uninit" that an uninit sends
    bool initialized = false;  // the last init succeeded and no uninit followed
};

Ends& TheEnds() {
    static Ends* ends = new Ends();
    return *ends;
}

void OnExecute(unsigned seq, const char* api, const char* result, void*) {
    if (api && std::strcmp(api, "/base/uninit") == 0) {
        Ends& ends = TheEnds();
        std::lock_guard<std::mutex> lock(ends.mutex);
        ++ends.baseUninits;
        ends.changed.notify_all();
    }
    Emit("event answer " + std::to_string(seq) + " " + (api ? api : "") + " " +
         (result ? result : ""));
}

void OnNotify(const char* name, const char* json, void*) {
    Emit("event notify " + std::string(name ? name : "") + " " + (json ? json : ""));
}

void OnInit(unsigned seq, int code, const char*, void*) {
    Ends& ends = TheEnds();
    std::lock_guard<std::mutex> lock(ends.mutex);
    ends.inits[seq] = code;
    ends.initialized = ends.initialized || code == 0;
    ends.changed.notify_all();
}

void OnUninit(unsigned seq, void*) {
    Ends& ends = TheEnds();
    std::lock_guard<std::mutex> lock(ends.mutex);
    ends.uninits[seq] = true;
    ends.changed.notify_all();
}

// A new private folder under /tmp; "" when none could be made.
std::string TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// Every host of the data-centre library on the loopback port, a private
// cache and data folder: nothing leaves this machine.
std::string PrepareDataCentre(int port, const std::string& name) {
    setenv("XDG_CACHE_HOME", TempFolder(name + "_cache").c_str(), 1);
    dc_startup::UseLoopbackBuiltins(port);
    KIVO::PushSettings push;
    push.port = kClosedPort;
    KIVO::KivoHallaDCImpl::Instance().SetPushSettings(push);
    const std::string data = TempFolder(name + "_data") + "/";
    return dc_startup::InitParams(port, data, "");
}

bool Init(const CommandLine& command, std::string* reply) {
    const int port = std::atoi(command.Word(1).c_str());
    if (port <= 0 || port > 65535) {
        *reply = "bad port";
        return false;
    }
    const unsigned seq = kivo_gateway_init(PrepareDataCentre(port, command.Word(2)).c_str());
    Ends& ends = TheEnds();
    std::unique_lock<std::mutex> lock(ends.mutex);
    if (!ends.changed.wait_for(lock, std::chrono::milliseconds(kInitWaitMs),
                               [&] { return ends.inits.count(seq) != 0; })) {
        *reply = "no init answer";
        return false;
    }
    *reply = std::to_string(ends.inits[seq]);
    return true;
}

// Waits for the uninit callback and, when the gateway was initialised, for
// the data-centre library's own uninit, which runs after it: the process
// must not end while that library still works.
bool Uninit(std::string* reply) {
    Ends& ends = TheEnds();
    int base_uninits = 0;
    bool initialized = false;
    {
        std::lock_guard<std::mutex> lock(ends.mutex);
        base_uninits = ends.baseUninits;
        initialized = ends.initialized;
    }
    const unsigned seq = kivo_gateway_uninit();
    std::unique_lock<std::mutex> lock(ends.mutex);
    const bool done = ends.changed.wait_for(lock, std::chrono::milliseconds(kInitWaitMs), [&] {
        return ends.uninits.count(seq) != 0 && (!initialized || ends.baseUninits > base_uninits);
    });
    if (!done) {
        *reply = "no uninit answer";
        return false;
    }
    ends.initialized = false;
    return true;
}

}  // namespace

GatewayMode::GatewayMode() {
    kivo_gateway_reg_callback(&OnExecute, nullptr);
    kivo_gateway_reg_notify(&OnNotify, nullptr);
    kivo_gateway_reg_init_callback(&OnInit, nullptr);
    kivo_gateway_reg_uninit_callback(&OnUninit, nullptr);
}

GatewayMode::~GatewayMode() = default;

void GatewayMode::Register(CommandTable* table) {
    table->Add("init", 3,
               [](const CommandLine& command, std::string* reply) { return Init(command, reply); });
    table->Add("call", 2, [](const CommandLine& command, std::string* reply) {
        const std::string params = command.Rest(2);
        *reply = std::to_string(kivo_gateway_execute(command.Word(1).c_str(), params.c_str()));
        return true;
    });
    table->Add("uninit", 1, [](const CommandLine&, std::string* reply) { return Uninit(reply); });
}

void GatewayMode::Shutdown() {
    std::string ignored;
    Uninit(&ignored);
    kivo_gateway_reg_callback(nullptr, nullptr);
    kivo_gateway_reg_notify(nullptr, nullptr);
    kivo_gateway_reg_init_callback(nullptr, nullptr);
    kivo_gateway_reg_uninit_callback(nullptr, nullptr);
    // The libraries' tasks outlive an uninit: the process ends here, before
    // static objects they may still use are destroyed under them.
    fflush(stdout);
    std::_Exit(0);
}

}  // namespace peer
}  // namespace kivo
