// Push channel: the frame coder against the protobuf runtime alone.
//
// UnPack: 64 framed PushMessage bodies in one chunk, unframed and parsed,
// against parsing the same 64 bodies straight from memory.
// Send: serialising and framing a LoginReq (what Send does before the socket)
// against SerializeToString of the same message.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "service.access.general.pb.h"
#include "service.access.message.pb.h"

namespace {

constexpr int kFrames = 64;

std::vector<std::string> Bodies() {
    std::vector<std::string> bodies;
    for (int i = 0; i < kFrames; ++i) {
        protocol::PushMessage message;
        message.set_messageid("msg-" + std::to_string(i));
        message.set_contenttype(3);
        message.set_title("A title of a pushed message");
        message.set_author("system");
        message.set_content(std::string(200, 'c'));
        message.set_createtime(1700000000000ull + i);
        bodies.push_back(message.SerializeAsString());
    }
    return bodies;
}

protocol::LoginReq Login() {
    protocol::LoginReq request;
    request.set_productid(2);
    request.set_userid(123456789);
    request.set_deviceid("6f1c2b1e-0f6b-4d0b-9a3c-1b2c3d4e5f60");
    request.set_pushtoken("roeqxso_ugtfg");
    protocol::CommonRequest* common = request.mutable_common();
    common->set_deviceid(request.deviceid());
    common->set_devicename("workstation");
    common->set_systemversion("Linux 6.1");
    common->set_platformtype(2);
    common->set_appversion("30201");
    common->set_appversionstring("3.2.1");
    common->set_distributionnumber(7);
    common->set_mac("0123456789abcdef0123456789abcdef");
    return request;
}

void BM_PushUnPack_Kivo(benchmark::State& state) {
    KIVO::HallaPackageCoder coder;
    std::string chunk;
    for (const std::string& body : Bodies()) {
        chunk += *coder.Pack(101, body);
    }
    protocol::PushMessage message;
    for (auto _ : state) {
        int parsed = 0;
        coder.UnPack(chunk, [&](int error, unsigned, const std::string& body) {
            parsed +=
                error == 0 && message.ParseFromArray(body.data(), static_cast<int>(body.size()));
        });
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PushUnPack_Kivo);

void BM_PushUnPack_Ref(benchmark::State& state) {
    const std::vector<std::string> bodies = Bodies();
    protocol::PushMessage message;
    for (auto _ : state) {
        int parsed = 0;
        for (const std::string& body : bodies) {
            parsed += message.ParseFromArray(body.data(), static_cast<int>(body.size()));
        }
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PushUnPack_Ref);

void BM_PushSend_Kivo(benchmark::State& state) {
    const KIVO::HallaPackageCoder coder;
    const protocol::LoginReq request = Login();
    std::shared_ptr<std::string> frame;
    for (auto _ : state) {
        benchmark::DoNotOptimize(coder.PackMessage(100, &request, &frame));
        benchmark::DoNotOptimize(frame->data());
    }
}
BENCHMARK(BM_PushSend_Kivo);

void BM_PushSend_Ref(benchmark::State& state) {
    const protocol::LoginReq request = Login();
    std::string out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(request.SerializeToString(&out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PushSend_Ref);

}  // namespace

BENCHMARK_MAIN();
