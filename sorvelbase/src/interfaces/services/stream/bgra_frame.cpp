#include "interfaces/services/stream/bgra_frame.h"

#include <cstring>

#include <libyuv/planar_functions.h>

#include "common/log/log_stream.h"

namespace bgra_frame {

bool isUsable(const unsigned char* data,
              unsigned long long length,
              const KIVO::STRATA::KivoVideoFrameParam& param) {
    if (!data || param.format != KIVO::STRATA::KivoVideoFrameFormatBGRA32 || param.width <= 0 ||
        param.height <= 0 || param.strides[0] <= 0) {
        return false;
    }
    const unsigned long long stride = static_cast<unsigned long long>(param.strides[0]);
    return stride >= 4ull * static_cast<unsigned long long>(param.width) &&
           length >= stride * static_cast<unsigned long long>(param.height);
}

QImage wrap(const unsigned char* data, const KIVO::STRATA::KivoVideoFrameParam& param) {
    return QImage(data, param.width, param.height, param.strides[0], QImage::Format_RGB32);
}

QImage toOpaque(const unsigned char* data,
                const KIVO::STRATA::KivoVideoFrameParam& param,
                bool mirrored,
                QImage spare) {
    const QSize size(param.width, param.height);
    const bool reusable =
        spare.isDetached() && spare.size() == size && spare.format() == QImage::Format_RGB32;
    // The reader that let the spare go read its pixels before its release of
    // the last other reference; they are written only after that.
    std::atomic_thread_fence(std::memory_order_acquire);
    QImage image = reusable ? std::move(spare) : QImage(size, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // bits() on the only reference gives the image a new cache key.
    uchar* out = image.bits();
    const int stride = param.strides[0];
    const int line = image.bytesPerLine();
    if (mirrored) {
        libyuv::ARGBMirror(data, stride, out, line, param.width, param.height);
    } else if (stride == line) {
        // memcpy rather than a string move: the engine's buffer and the
        // image may lie at the same offset in their pages.
        std::memcpy(out, data, static_cast<size_t>(line) * param.height);
    } else {
        for (int y = 0; y < param.height; ++y)
            std::memcpy(out + static_cast<size_t>(y) * line, data + static_cast<size_t>(y) * stride,
                        static_cast<size_t>(param.width) * 4);
    }
    return image;
}

void UnusableFrames::report(const KIVO::STRATA::KivoVideoFrameParam& param) {
    const unsigned seen = m_count.fetch_add(1);
    if (seen % 10 == 0) {
        HALLA_WARNING << seen << "Receive empty video data from strata: " << param.width
                      << param.height;
    }
}

}  // namespace bgra_frame
