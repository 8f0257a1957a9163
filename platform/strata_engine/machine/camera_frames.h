// A camera's captured frame (YUYV, or one MJPEG image) turned into the
// engine's BGRA (alpha 255, stride 4 x width) at the size the channel
// encodes, scaled when the camera delivered another size. The bytes come
// from a driver: sizes are checked against the buffer, a JPEG that does not
// decode or is larger than 8192 x 8192 is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kivo {
namespace strata {

struct CameraFrame {
    uint32_t fourcc = 0;  // V4L2_PIX_FMT_YUYV or V4L2_PIX_FMT_MJPEG
    const uint8_t* data = nullptr;
    size_t bytes = 0;     // what the driver filled
    int width = 0;        // the format the driver agreed to
    int height = 0;
    int stride = 0;       // bytes per line of YUYV
};

// False when the frame is malformed; `bgra` then keeps its content.
bool CameraFrameToBgra(const CameraFrame& frame,
                       int out_width,
                       int out_height,
                       std::vector<uint8_t>* bgra);

}  // namespace strata
}  // namespace kivo
