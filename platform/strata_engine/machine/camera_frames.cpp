/*
 * Turns one captured frame into tightly packed BGRA at the requested size. The pixel format picks
 * the path, libyuv for YUYV and libjpeg for MJPEG, and both fill a local vector that is then
 * swapped out or scaled into the caller's. The caller's vector is not touched until decoding has
 * succeeded, which is how a refused frame leaves the last picture in place. Fatal libjpeg errors
 * come back as a jump into DecodeJpeg and end as a plain false. No state is kept between frames.
 */
#include "platform/strata_engine/machine/camera_frames.h"

#include <linux/videodev2.h>

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <libyuv/convert_argb.h>
#include <libyuv/scale_argb.h>

namespace kivo {
namespace strata {
namespace {

// Bounds input and output sides alike. At the limit a line is 8192 x 4 = 32768 bytes and an image
// 268435456, so the int strides and the sizes below cannot overflow.
constexpr int kMaxSide = 8192;

// libjpeg passes back only a pointer to `manager`; it has to stay the first member for the cast in
// LeaveDecode to reach `jump`.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's own handler, which would end the process. An error_exit handler must not
// return, so it jumps to the setjmp in DecodeJpeg.
void LeaveDecode(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Keeps libjpeg's warnings off stderr. Damage that libjpeg can patch over is a warning and not an
// error, so such an image still counts as decoded.
void QuietWarning(j_common_ptr, int) {}

// Decodes into `pixels` (BGRA at the image's own size). No C++ object with
// a destructor lives between setjmp and the decoder's calls.
bool DecodeJpeg(const uint8_t* data, size_t bytes, std::vector<uint8_t>* pixels, int* width,
                int* height) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = LeaveDecode;
    error.manager.emit_message = QuietWarning;
    // Zero on the first pass, 1 when LeaveDecode jumps here. It is armed before the first decoder
    // call because any of them can fail. After a failure in mid-image `pixels` may be partly
    // filled; the caller drops it.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(bytes));
    // The header's size is checked before memory is reserved for it, so a tiny file cannot ask for
    // a huge buffer.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 ||
        info.image_height == 0 || info.image_width > kMaxSide || info.image_height > kMaxSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Set between reading the header, which fills in defaults, and starting the decoder, which
    // acts on them. This libjpeg-turbo format writes 255 into the alpha byte.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    pixels->resize(static_cast<size_t>(*width) * *height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels->data() + static_cast<size_t>(info.output_scanline) * *width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool CameraFrameToBgra(const CameraFrame& frame,
                       int out_width,
                       int out_height,
                       std::vector<uint8_t>* bgra) {
    if (!frame.data || out_width <= 0 || out_height <= 0 || out_width > kMaxSide ||
        out_height > kMaxSide) {
        return false;
    }
    std::vector<uint8_t> decoded;
    int width = frame.width;
    int height = frame.height;
    if (frame.fourcc == V4L2_PIX_FMT_YUYV) {
        // The order matters: width is bounded before it is doubled, and the stride is known to be
        // positive before it is cast to size_t. A 640 x 480 frame needs a stride of at least 1280
        // and, at that stride, 614400 bytes.
        if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
            frame.stride < width * 2 ||
            frame.bytes < static_cast<size_t>(frame.stride) * static_cast<size_t>(height)) {
            return false;
        }
        decoded.resize(static_cast<size_t>(width) * height * 4);
        // libyuv names ARGB by the little-endian word; in memory the bytes lie as B, G, R, A, the
        // order wanted here.
        libyuv::YUY2ToARGB(frame.data, frame.stride, decoded.data(), width * 4, width, height);
    } else if (frame.fourcc == V4L2_PIX_FMT_MJPEG) {
        // The JPEG's own size replaces the one the driver reported, so the comparison and the
        // scaling below use what was really decoded.
        if (!DecodeJpeg(frame.data, frame.bytes, &decoded, &width, &height)) {
            return false;
        }
    } else {
        return false;
    }
    if (width == out_width && height == out_height) {
        // Swapping hands the pixels over without a copy; the caller's old buffer is freed with
        // `decoded`.
        bgra->swap(decoded);
        return true;
    }
    bgra->resize(static_cast<size_t>(out_width) * out_height * 4);
    // Both axes are scaled on their own, with no bars or cropping: 640 x 480 to 1280 x 720
    // stretches by 2 across and 1.5 down.
    libyuv::ARGBScale(decoded.data(), width * 4, width, height, bgra->data(), out_width * 4,
                      out_width, out_height, libyuv::kFilterBilinear);
    return true;
}

}  // namespace strata
}  // namespace kivo
