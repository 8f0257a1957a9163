// Screen capture on an X server of the program's own (Xvfb, 1920 x 1080,
// with Composite): a frame of the whole screen with three windows left out
// and painted from what lies below them (six windows and the root), against
// a plain MIT-SHM grab of the same screen (xcb_shm_get_image).
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "testing/virtual_x_server.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

xcb_connection_t* g_connection = nullptr;
std::vector<KivoWindowHandle> g_left_out;

xcb_window_t Window(xcb_screen_t* screen, int x, int y, int width, int height, uint32_t colour) {
    const xcb_window_t window = xcb_generate_id(g_connection);
    xcb_create_window(g_connection, XCB_COPY_FROM_PARENT, window, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &colour);
    xcb_map_window(g_connection, window);
    return window;
}

// Six windows of a desktop, three left-out ones over them.
void MakeDesktop() {
    g_connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(g_connection)).data;
    for (int i = 0; i < 6; ++i) {
        Window(screen, 100 + i * 250, 80 + (i % 3) * 200, 600, 500, 0x203040u + 0x101010u * i);
    }
    const int places[3][2] = {{300, 200}, {900, 400}, {1400, 650}};
    for (const auto& place : places) {
        g_left_out.push_back(Window(screen, place[0], place[1], 400, 300, 0x13AB57));
    }
    std::free(xcb_get_input_focus_reply(g_connection, xcb_get_input_focus(g_connection), nullptr));
}

// Whether a BGRA frame shows a left-out window's colour anywhere.
bool ShowsLeftOut(const std::vector<unsigned char>& frame) {
    for (size_t i = 0; i + 3 < frame.size(); i += 4) {
        if (frame[i] == 0x57 && frame[i + 1] == 0xAB && frame[i + 2] == 0x13) {
            return true;
        }
    }
    return false;
}

void BM_PaintUnder_Kivo(benchmark::State& state) {
    kivo_screencapture_set_excluded_windows(g_left_out.data(), static_cast<uint32_t>(g_left_out.size()), true);
    std::vector<unsigned char> frame(static_cast<size_t>(kWidth) * kHeight * 4);
    KivoScreenCaptureVideoCaptureFormat format{};
    if (!kivo_screencapture_fake_has_display() ||
        !kivo_screencapture_fake_grab(1, frame.data(), static_cast<uint32_t>(frame.size()), &format) ||
        format.width != kWidth || ShowsLeftOut(frame)) {
        state.SkipWithError("no 1920 x 1080 display, or the left-out windows show");
        return;
    }
    for (auto _ : state) {
        if (!kivo_screencapture_fake_grab(1, frame.data(), static_cast<uint32_t>(frame.size()), &format)) {
            state.SkipWithError("the grab failed");
            break;
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * frame.size());
}
BENCHMARK(BM_PaintUnder_Kivo)->Unit(benchmark::kMillisecond);

void BM_PaintUnder_Ref(benchmark::State& state) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const size_t size = static_cast<size_t>(kWidth) * kHeight * 4;
    const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    void* memory = shmat(id, nullptr, 0);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    std::free(xcb_request_check(connection, xcb_shm_attach_checked(connection, segment, static_cast<uint32_t>(id), 0)));
    shmctl(id, IPC_RMID, nullptr);
    for (auto _ : state) {
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            connection,
            xcb_shm_get_image(connection, screen->root, 0, 0, kWidth, kHeight, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              segment, 0),
            nullptr);
        if (!reply) {
            state.SkipWithError("the grab failed");
            break;
        }
        std::free(reply);
        benchmark::DoNotOptimize(memory);
    }
    xcb_shm_detach(connection, segment);
    shmdt(memory);
    xcb_disconnect(connection);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BM_PaintUnder_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const kivo::testing::VirtualXServer server(
        {std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"});
    if (!server.started()) {
        std::fprintf(stderr, "capture_paint_under_bench: %s\n", server.error().c_str());
        return 1;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    MakeDesktop();
    kivo_screencapture_fake_use_pattern(false);
    kivo_screencapture_init();
    benchmark::RunSpecifiedBenchmarks();
    kivo_screencapture_uninit();
    xcb_disconnect(g_connection);
    return 0;
}
