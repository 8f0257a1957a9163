#include "old_controllers/video_player/player/frame_scaler.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

namespace frame_scaler {

QImage scaled(const QImage& frame, QSize size, bool mirror, Qt::TransformationMode transform) {
    if (frame.isNull() || size.isEmpty())
        return QImage();
    // Interpolating premultiplied pixels keeps transparent ones from
    // bleeding their colour into their neighbours.
    const QImage::Format format =
        frame.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage source = frame.format() == format ? frame : frame.convertToFormat(format);
    QImage scaledImage(size, format);
    if (scaledImage.isNull())
        return QImage();
    const libyuv::FilterMode filter =
        transform == Qt::SmoothTransformation ? libyuv::kFilterBilinear : libyuv::kFilterNone;
    libyuv::ARGBScale(source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                      scaledImage.bits(), scaledImage.bytesPerLine(), size.width(), size.height(),
                      filter);
    if (!mirror)
        return scaledImage;
    QImage shown(size, format);
    if (shown.isNull())
        return QImage();
    libyuv::ARGBMirror(scaledImage.constBits(), scaledImage.bytesPerLine(), shown.bits(),
                       shown.bytesPerLine(), size.width(), size.height());
    return shown;
}

}  // namespace frame_scaler
