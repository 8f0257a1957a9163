// Frames from one process to another, 1280 x 720 and the 640 x 360 of a
// camera in a room (arguments: width, height). Kivo: a peer publishes the
// engine stand-in's pattern at up to 1000 frames a second through the
// loopback media relay, and this process's engine plays it; an iteration is
// one frame arriving at the render callback. Ref: the peer writes the same
// number of bytes a frame at a time over plain loopback TCP and this process
// reads them; an iteration is one frame read.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"

namespace {

constexpr int kWaitMs = 10000;

size_t FrameBytes(const benchmark::State& state) {
    return static_cast<size_t>(state.range(0)) * static_cast<size_t>(state.range(1)) * 4;
}

// Frames of the published width that reached the render callback.
struct Arrivals {
    explicit Arrivals(int frame_width) : width(frame_width) {}
    const int width;
    std::mutex mutex;
    std::condition_variable arrived;
    uint64_t count = 0;

    bool WaitBeyond(uint64_t seen) {
        std::unique_lock<std::mutex> lock(mutex);
        return arrived.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                                [&] { return count > seen; });
    }
};

void OnFrame(unsigned char**,
             unsigned int*,
             kivo_video_frame_param param,
             const char*,
             void* context) {
    auto* arrivals = static_cast<Arrivals*>(context);
    if (param.width != arrivals->width) {
        return;
    }
    std::lock_guard<std::mutex> lock(arrivals->mutex);
    ++arrivals->count;
    arrivals->arrived.notify_all();
}

void BM_RelayFrames_Kivo(benchmark::State& state) {
    kivo::testing::MediaRelay relay;
    if (!relay.running()) {
        state.SkipWithError(relay.error().c_str());
        return;
    }
    kivo::testing::PeerProcess publisher("engine", {"KIVO_STRATA_RELAY=" + relay.address()});
    publisher.Command("init 1 bench-signature");
    publisher.Command("login bench publisher publisher");
    publisher.WaitEvent("event room_state bench 2");

    Arrivals arrivals(static_cast<int>(state.range(0)));
    kivo_strata_fake_reset();
    kivo_strata_fake_set_relay(relay.address().c_str());
    kivo_strata_engine_init(1, "bench-signature", false, KIVO_SCENARIO_COMMUNICATION);
    kivo_strata_enable_custom_video_render(true, nullptr);
    kivo_register_custom_video_render_remote_frame_data_callback(OnFrame, &arrivals);
    kivo_user user{};
    snprintf(user.user_id, sizeof(user.user_id), "player");
    kivo_strata_login_room("bench", user, nullptr);
    publisher.Command("publish bench-stream " + std::to_string(state.range(0)) + " " +
                      std::to_string(state.range(1)) + " 1000");
    publisher.WaitEvent("event publish bench-stream 2");
    kivo_strata_start_playing_stream("bench-stream", nullptr);
    if (!arrivals.WaitBeyond(0)) {
        state.SkipWithError("no frame arrived");
        kivo_strata_fake_reset();
        return;
    }
    uint64_t seen = 0;
    {
        std::lock_guard<std::mutex> lock(arrivals.mutex);
        seen = arrivals.count;
    }
    for (auto _ : state) {
        if (!arrivals.WaitBeyond(seen)) {
            state.SkipWithError("frames stopped");
            break;
        }
        ++seen;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes(state)));
    kivo_strata_fake_reset();
}

bool ReadExactly(int fd, char* buffer, size_t count) {
    size_t got = 0;
    while (got < count) {
        const ssize_t n = recv(fd, buffer + got, count - got, 0);
        if (n <= 0) {
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

void BM_RelayFrames_Ref(benchmark::State& state) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listener, 1);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    kivo::testing::PeerProcess sender("engine");
    const size_t frame_bytes = FrameBytes(state);
    sender.Command("flood " + std::to_string(ntohs(address.sin_port)) + " " +
                   std::to_string(frame_bytes));
    const int fd = accept(listener, nullptr, nullptr);
    close(listener);
    auto buffer = std::make_unique<char[]>(frame_bytes + 4);
    for (auto _ : state) {
        if (!ReadExactly(fd, buffer.get(), frame_bytes + 4)) {
            state.SkipWithError("sender stopped");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * frame_bytes));
    close(fd);
}

}  // namespace

BENCHMARK(BM_RelayFrames_Kivo)
    ->Args({1280, 720})
    ->Args({640, 360})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);
BENCHMARK(BM_RelayFrames_Ref)
    ->Args({1280, 720})
    ->Args({640, 360})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

BENCHMARK_MAIN();
