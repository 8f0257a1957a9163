/*
 * Converts a frame to a 32-bit format if needed, scales it with libyuv and, when asked, mirrors
 * the result in a second step. Buffers are moved from call to call so that frames of a steady size
 * need no new allocation.
 */
#include "old_controllers/video_player/player/frame_scaler.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <utility>

namespace frame_scaler {

namespace {

// Callers move the image in, so no extra reference is left that would make bits() copy the pixels.
QImage reused(QImage image, QSize size, QImage::Format format) {
    if (image.size() == size && image.format() == format)
        return image;
    return QImage(size, format);
}

}  // namespace

QImage scaled(const QImage& frame,
              QSize size,
              bool mirror,
              Qt::TransformationMode transform,
              QImage into) {
    if (frame.isNull() || size.isEmpty())
        return QImage();
    // Interpolating premultiplied pixels keeps transparent ones from
    // bleeding their colour into their neighbours.
    const QImage::Format format =
        frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = frame.format() == format ? frame : frame.convertToFormat(format);
    // Mirrored through a buffer of the thread's own.
    thread_local QImage unmirrored;
    // Only the chosen branch moves its buffer, so `into` is still intact for the mirroring step
    // below.
    QImage scaledImage = mirror ? reused(std::move(unmirrored), size, format)
                                : reused(std::move(into), size, format);
    if (scaledImage.isNull())
        return QImage();
    const libyuv::FilterMode filter =
        transform == Qt::SmoothTransformation ? libyuv::kFilterBilinear : libyuv::kFilterNone;
    libyuv::ARGBScale(source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                      scaledImage.bits(), scaledImage.bytesPerLine(), size.width(), size.height(),
                      filter);
    if (!mirror)
        return scaledImage;
    QImage shown = reused(std::move(into), size, format);
    if (shown.isNull())
        return QImage();
    libyuv::ARGBMirror(scaledImage.constBits(), scaledImage.bytesPerLine(), shown.bits(),
                       shown.bytesPerLine(), size.width(), size.height());
    // Hands the scratch buffer back for this thread's next mirrored frame; the move above had left
    // it empty.
    unmirrored = std::move(scaledImage);
    return shown;
}

}  // namespace frame_scaler
