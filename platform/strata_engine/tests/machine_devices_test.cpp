// The machine's devices from recorded system answers: VIDIOC_QUERYCAP of
// capture, metadata and odd nodes, ALSA hint records of a laptop and of a
// machine without sound cards, and camera frames in both formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/strata_engine/machine/camera_frames.h"
#include "platform/strata_engine/machine/machine_devices.h"

namespace kivo {
namespace strata {
namespace {

// Copies the texts without a closing zero when they fill their field, as the 32-byte card below
// does; shorter ones end in the zeroes of the memset. The code under test must therefore stop at
// the field's width and not search for a zero.
v4l2_capability Capability(const char* card, const char* bus, __u32 caps, __u32 device_caps) {
    v4l2_capability capability;
    std::memset(&capability, 0, sizeof(capability));
    std::snprintf(reinterpret_cast<char*>(capability.driver), sizeof(capability.driver), "uvcvideo");
    std::memcpy(capability.card, card, std::min(std::strlen(card), sizeof(capability.card)));
    std::memcpy(capability.bus_info, bus, std::min(std::strlen(bus), sizeof(capability.bus_info)));
    capability.capabilities = caps;
    capability.device_caps = device_caps;
    return capability;
}

// What a UVC webcam's two nodes answered (capabilities 0x84a00001).
constexpr __u32 kUvcCaps = 0x84a00001;
// Both nodes report the same kUvcCaps for the whole device, so a decision made on capabilities
// alone would list the webcam twice.
constexpr __u32 kUvcCaptureNode = 0x04200001;
constexpr __u32 kUvcMetadataNode = 0x04a00000;

// Each case gives one node's answer and says whether it is a camera, under which ID and with which
// name.
TEST(MachineDevicesTest, CaptureNodesThatStreamBecomeCamerasNamedByCardAndKeyedByBus) {
    struct Case {
        const char* what;
        v4l2_capability capability;
        bool camera;
        std::string id;
        std::string name;
    };
    // Without V4L2_CAP_DEVICE_CAPS in capabilities, device_caps means nothing: "Plain Cam" has all
    // its bits set and is still judged by capabilities. Its empty bus makes the node's path the
    // ID. In the last case the name is cut after 32 bytes, the digits ending at ...2345, then the
    // bad byte becomes U+FFFD and the tab a space.
    const Case cases[] = {
        {"webcam capture node",
         Capability("Integrated Camera: Integrated C", "usb-0000:00:14.0-8", kUvcCaps,
                    kUvcCaptureNode),
         true, "usb-0000:00:14.0-8", "Integrated Camera: Integrated C"},
        {"its metadata node",
         Capability("Integrated Camera: Integrated C", "usb-0000:00:14.0-8", kUvcCaps,
                    kUvcMetadataNode),
         false, "", ""},
        {"read() only, no streaming",
         Capability("Old Cam", "pci-0000:03:00.0", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_READWRITE, 0),
         false, "", ""},
        {"output device", Capability("Loop out", "platform:v4l2loopback-000",
                                     V4L2_CAP_VIDEO_OUTPUT | V4L2_CAP_STREAMING, 0),
         false, "", ""},
        {"driver without device caps, no bus",
         Capability("Plain Cam", "", V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING, 0xFFFFFFFF),
         true, "/dev/video4", "Plain Cam"},
        {"card filling its 32 bytes, a bad byte and a tab",
         Capability("Cam\xFF\tWide Angle 0123456789012345678", "usb-1", kUvcCaps, kUvcCaptureNode),
         true, "usb-1", "Cam\xEF\xBF\xBD Wide Angle 0123456789012345"},
    };
    for (const Case& c : cases) {
        MachineDevice camera;
        EXPECT_EQ(CameraFromCapability("/dev/video4", c.capability, &camera), c.camera) << c.what;
        // The fields are compared for accepted nodes only; nothing is asked of the output after a
        // refusal.
        if (c.camera) {
            EXPECT_EQ(camera.kind, MachineKind::kCamera) << c.what;
            EXPECT_EQ(camera.id, c.id) << c.what;
            EXPECT_EQ(camera.name, c.name) << c.what;
            EXPECT_EQ(camera.node, "/dev/video4") << c.what;
        }
    }
}

// The number must be plain digits after a lower-case "video" and at most 4095. The signs in
// "video-1" and "video+1" are listed because the usual number parsers would take them.
TEST(MachineDevicesTest, OnlyVideoNodesOfDevAreRead) {
    const std::pair<const char*, int> names[] = {
        {"video0", 0},   {"video12", 12}, {"video", -1},    {"videox", -1},  {"video1a", -1},
        {"video-1", -1}, {"video+1", -1}, {"vbi0", -1},     {"Video0", -1},  {"video4096", -1},
        {"video4095", 4095},
    };
    for (const auto& name : names) {
        EXPECT_EQ(VideoNodeNumber(name.first), name.second) << name.first;
    }
}

// Keeps a missing ioid apart from a given one: in ALSA's hints a missing IOID means the device
// works in both directions.
PcmHint Hint(const char* name, const char* desc, const char* ioid = nullptr) {
    PcmHint hint;
    hint.name = name;
    hint.desc = desc;
    hint.has_ioid = ioid != nullptr;
    hint.ioid = ioid ? ioid : "";
    return hint;
}

// Puts the direction in front of each line, so a device listed for both gives two different lines.
std::vector<std::string> Lines(const std::vector<MachineDevice>& devices) {
    std::vector<std::string> lines;
    for (const MachineDevice& device : devices) {
        const char* kind = device.kind == MachineKind::kMicrophone ? "mic" : "speaker";
        lines.push_back(std::string(kind) + " " + device.id + " | " + device.name);
    }
    return lines;
}

// Of the many names ALSA gives for one card, the plughw ones are kept, and "default" when there is
// hardware too. That drops "null", "pulse", "hw", "sysdefault" and "front", which would list the
// same hardware again or none.
TEST(MachineDevicesTest, HardwarePcmsInTheirDirectionsWithTheSystemDefaultFirst) {
    // As a laptop with one card and a USB headset answered.
    const std::vector<PcmHint> laptop = {
        Hint("null", "Discard all samples (playback) or generate zero samples (capture)"),
        Hint("default", "Default ALSA Output (currently PulseAudio Sound Server)"),
        Hint("pulse", "PulseAudio Sound Server"),
        Hint("hw:CARD=PCH,DEV=0", "HDA Intel PCH, ALC3246 Analog\nDirect hardware device"),
        Hint("plughw:CARD=PCH,DEV=0",
             "HDA Intel PCH, ALC3246 Analog\nHardware device with all software conversions"),
        Hint("sysdefault:CARD=PCH", "HDA Intel PCH, ALC3246 Analog\nDefault Audio Device"),
        Hint("front:CARD=PCH,DEV=0", "HDA Intel PCH, ALC3246 Analog\nFront output / input"),
        Hint("plughw:CARD=PCH,DEV=3", "HDA Intel PCH, HDMI 0\nHardware device", "Output"),
        Hint("plughw:CARD=Headset,DEV=0", "USB Headset, USB Audio\nHardware device", nullptr),
        Hint("plughw:CARD=Headset,DEV=0", "USB Headset, USB Audio\nHardware device", nullptr),
        Hint("plughw:CARD=Array,DEV=0", "Mic Array\nHardware device", "Input"),
    };
    // Devices come in the order of the hints, the microphone before the speaker. "Output" and
    // "Input" limit an entry to one line, a missing direction gives two, and the headset's
    // repeated hint adds nothing.
    EXPECT_EQ(Lines(AudioDevicesFromHints(laptop)),
              (std::vector<std::string>{
                  "mic default | Default ALSA Output (currently PulseAudio Sound Server)",
                  "speaker default | Default ALSA Output (currently PulseAudio Sound Server)",
                  "mic plughw:CARD=PCH,DEV=0 | HDA Intel PCH, ALC3246 Analog",
                  "speaker plughw:CARD=PCH,DEV=0 | HDA Intel PCH, ALC3246 Analog",
                  "speaker plughw:CARD=PCH,DEV=3 | HDA Intel PCH, HDMI 0",
                  "mic plughw:CARD=Headset,DEV=0 | USB Headset, USB Audio",
                  "speaker plughw:CARD=Headset,DEV=0 | USB Headset, USB Audio",
                  "mic plughw:CARD=Array,DEV=0 | Mic Array",
              }));

    // A machine without sound cards: only the configuration's PCMs.
    const std::vector<PcmHint> no_cards = {
        Hint("null", "Discard all samples"),
        Hint("default", "Default ALSA Output"),
        Hint("oss", "Open Sound System"),
    };
    // "default" does not count by itself: with no plughw entry beside it there is no hardware for
    // it to lead to.
    EXPECT_TRUE(AudioDevicesFromHints(no_cards).empty());
}

TEST(MachineDevicesTest, DeviceTextsAreCutAndMadeValidUtf8) {
    // Spaces at the ends go and the control byte vanishes without leaving a space. The literal is
    // split because the "e" after \x01 would otherwise be read as part of the hex escape.
    EXPECT_EQ(CleanDeviceText("  Cam\x01" "era  ", 32), "Cam era");
    // The width equals the text's 6 bytes, so two whole characters pass and no closing zero is
    // needed.
    EXPECT_EQ(CleanDeviceText("\xE6\x91\x84\xE5\x83\x8F", 6), "\xE6\x91\x84\xE5\x83\x8F");
    // A sequence the width cuts, an overlong form and a surrogate are not text.
    EXPECT_EQ(CleanDeviceText("ab\xE6\x91\x84", 4), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
    // Each bad byte is replaced on its own, not the sequence as a whole: 2 bytes give two U+FFFD,
    // and the surrogate's 3 bytes give three.
    EXPECT_EQ(CleanDeviceText("\xC0\xAF", 2), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(CleanDeviceText("\xED\xA0\x80", 3), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // Four-byte sequences up to U+10FFFF are text, beyond it not.
    EXPECT_EQ(CleanDeviceText("Cam \xF0\x9F\x93\xB7", 8), "Cam \xF0\x9F\x93\xB7");
    EXPECT_EQ(CleanDeviceText("\xF4\x8F\xBF\xBF", 4), "\xF4\x8F\xBF\xBF");
    // The least code of three and of four bytes is no overlong form.
    EXPECT_EQ(CleanDeviceText("\xE0\xA0\x80\xF0\x90\x80\x80", 7), "\xE0\xA0\x80\xF0\x90\x80\x80");
    EXPECT_EQ(CleanDeviceText("\xF4\x90\x80\x80", 4),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    // A missing text gives an empty one, whatever the width.
    EXPECT_EQ(CleanDeviceText(nullptr, 8), "");
}

// Pixel (x, y) of a BGRA picture.
std::vector<int> Bgra(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    // Lines follow each other without padding, 4 bytes to a pixel: in a picture 8 wide, pixel (7,
    // 0) starts at byte 28 and (0, 1) at byte 32.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The sizes are an ASSERT because the loop indexes both vectors; its failure leaves this helper,
// not the test that called it.
void ExpectNear(const std::vector<int>& seen, const std::vector<int>& wanted, int tolerance) {
    ASSERT_EQ(seen.size(), wanted.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], wanted[i], tolerance) << "channel " << i;
    }
}

// Converts a small picture at its own size and enlarged, then checks that bad sizes are refused
// without harming the output.
TEST(MachineDevicesTest, YuyvFramesBecomeBgraAtTheChannelsSize) {
    // 8 x 2, padded lines of 20 bytes: left half red, right half blue (BT.601).
    const int width = 8;
    const int height = 2;
    const int stride = 20;
    // Each line holds 16 bytes of pixels and 4 of padding. The padding is filled with 0x55, so
    // code that ignores the stride would take it for pixels and get the second line wrong.
    std::vector<uint8_t> yuyv(stride * height, 0x55);
    for (int y = 0; y < height; ++y) {
        // Four bytes, Y U Y V, carry two pixels that share their colour values. Pairs 0 and 1 are
        // pixels 0 to 3, the red half.
        for (int pair = 0; pair < width / 2; ++pair) {
            uint8_t* p = &yuyv[y * stride + pair * 4];
            const bool red = pair < 2;
            p[0] = p[2] = red ? 81 : 41;   // Y
            p[1] = red ? 90 : 240;         // U
            p[3] = red ? 240 : 110;        // V
        }
    }
    CameraFrame frame{V4L2_PIX_FMT_YUYV, yuyv.data(), yuyv.size(), width, height, stride};
    std::vector<uint8_t> bgra;
    ASSERT_TRUE(CameraFrameToBgra(frame, width, height, &bgra));
    ASSERT_EQ(bgra.size(), static_cast<size_t>(width * height * 4));
    ExpectNear(Bgra(bgra, width, 0, 1), {0, 0, 255, 255}, 6);
    ExpectNear(Bgra(bgra, width, 7, 0), {255, 0, 0, 255}, 6);

    // Scaled to the channel's size.
    ASSERT_TRUE(CameraFrameToBgra(frame, 16, 4, &bgra));
    ASSERT_EQ(bgra.size(), static_cast<size_t>(16 * 4 * 4));
    // Samples the outer corners, away from the middle, where scaling may mix the two colours.
    ExpectNear(Bgra(bgra, 16, 0, 3), {0, 0, 255, 255}, 6);
    ExpectNear(Bgra(bgra, 16, 15, 0), {255, 0, 0, 255}, 6);

    // A buffer shorter than the format says, or lines narrower than the
    // width: refused, the last picture kept.
    const std::vector<uint8_t> kept = bgra;
    // 39 bytes instead of 40. The byte that is missing is padding, and the frame is refused all
    // the same: the check is on stride times height.
    frame.bytes = stride * height - 1;
    EXPECT_FALSE(CameraFrameToBgra(frame, 16, 4, &bgra));
    frame.bytes = yuyv.size();
    // 14 bytes for a line whose 8 pixels need 16. The size is put back first, so this refusal
    // comes from the stride alone.
    frame.stride = width * 2 - 2;
    EXPECT_FALSE(CameraFrameToBgra(frame, 16, 4, &bgra));
    // Both refused calls must leave the previous picture as it was, in size and content.
    EXPECT_EQ(bgra, kept);
}

// A solid JPEG of one colour, as a camera's MJPEG frame.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // libjpeg reports through this handler, so it has to be set before the compressor is created.
    // The standard one ends the program on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and a size of 0, libjpeg allocates the output itself and enlarges it as
    // needed; out and size are final after jpeg_finish_compress.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first, and the quality comes
    // after, as the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(width * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // One row serves for the whole picture, since each line is the same; jpeg_write_scanlines
    // moves next_scanline on.
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before the buffer is freed. jpeg_destroy_compress does not release the output memory,
    // which belongs to the caller.
    std::vector<uint8_t> jpeg(out, out + size);
    jpeg_destroy_compress(&info);
    free(out);
    return jpeg;
}

// Decodes at three output sizes, then feeds broken data and bad parameters through the same output
// vector.
TEST(MachineDevicesTest, MjpegFramesDecodeToBgraAndBrokenOnesAreRefused) {
    const std::vector<uint8_t> jpeg = Jpeg(64, 48, 30, 200, 90);
    // The stride is 0 because a compressed frame has no lines of fixed length; unlike with YUYV,
    // that is no reason to refuse it.
    CameraFrame frame{V4L2_PIX_FMT_MJPEG, jpeg.data(), jpeg.size(), 64, 48, 0};
    std::vector<uint8_t> bgra;
    ASSERT_TRUE(CameraFrameToBgra(frame, 32, 24, &bgra));
    ASSERT_EQ(bgra.size(), static_cast<size_t>(32 * 24 * 4));
    // The RGB colour 30, 200, 90 comes back as B, G, R = 90, 200, 30. The tolerance of 4 covers
    // the losses of JPEG.
    ExpectNear(Bgra(bgra, 32, 16, 12), {90, 200, 30, 255}, 4);
    ASSERT_TRUE(CameraFrameToBgra(frame, 32, 48, &bgra));  // narrower only
    EXPECT_EQ(bgra.size(), static_cast<size_t>(32 * 48 * 4));
    ASSERT_TRUE(CameraFrameToBgra(frame, 64, 48, &bgra));  // its own size
    EXPECT_EQ(bgra.size(), static_cast<size_t>(64 * 48 * 4));
    ASSERT_TRUE(CameraFrameToBgra(frame, 32, 24, &bgra));

    const std::vector<uint8_t> kept = bgra;
    // No data at all, two bytes of it, and a file that ends after a third: none may count as a
    // picture.
    for (size_t cut : {size_t(0), size_t(2), jpeg.size() / 3}) {
        frame.bytes = cut;
        EXPECT_FALSE(CameraFrameToBgra(frame, 32, 24, &bgra)) << cut << " bytes";
    }
    // Plenty of bytes but no JPEG: a file starts with FF D8, and here the second byte is FF again.
    std::vector<uint8_t> garbage(4096, 0xFF);
    frame.data = garbage.data();
    frame.bytes = garbage.size();
    EXPECT_FALSE(CameraFrameToBgra(frame, 32, 24, &bgra));
    // Four failed decodings in a row have left the last good picture untouched.
    EXPECT_EQ(bgra, kept);

    // Neither format, or an output size out of bounds.
    frame = CameraFrame{V4L2_PIX_FMT_NV12, jpeg.data(), jpeg.size(), 64, 48, 64};
    EXPECT_FALSE(CameraFrameToBgra(frame, 32, 24, &bgra));
    // Back to a format that is accepted, with whole data, so the refusals below come from the
    // output size alone: a width of 0, then 8193 as width and as height.
    frame.fourcc = V4L2_PIX_FMT_MJPEG;
    EXPECT_FALSE(CameraFrameToBgra(frame, 0, 24, &bgra));
    EXPECT_FALSE(CameraFrameToBgra(frame, 8193, 24, &bgra));
    EXPECT_FALSE(CameraFrameToBgra(frame, 32, 8193, &bgra));
}

}  // namespace
}  // namespace strata
}  // namespace kivo
