#include "interfaces/services/stream/bgra_frame.h"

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
                bool mirrored) {
    // One pass over the pixels either way: the wrapped image does not own
    // them, so the mirroring or the copy makes the owned one.
    const QImage wrapped = wrap(data, param);
    return mirrored ? wrapped.mirrored(true, false) : wrapped.copy();
}

void UnusableFrames::report(const KIVO::STRATA::KivoVideoFrameParam& param) {
    const unsigned seen = m_count.fetch_add(1);
    if (seen % 10 == 0) {
        HALLA_WARNING << seen << "Receive empty video data from strata: " << param.width
                      << param.height;
    }
}

}  // namespace bgra_frame
