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
    QImage shown(size, format);
    if (shown.isNull())
        return QImage();
    const libyuv::FilterMode filter =
        transform == Qt::SmoothTransformation ? libyuv::kFilterBilinear : libyuv::kFilterNone;
    if (!mirror) {
        libyuv::ARGBScale(source.constBits(), source.bytesPerLine(), source.width(),
                          source.height(), shown.bits(), shown.bytesPerLine(), size.width(),
                          size.height(), filter);
        return shown;
    }
    QImage unmirrored(size, format);
    if (unmirrored.isNull())
        return QImage();
    libyuv::ARGBScale(source.constBits(), source.bytesPerLine(), source.width(), source.height(),
                      unmirrored.bits(), unmirrored.bytesPerLine(), size.width(), size.height(),
                      filter);
    libyuv::ARGBMirror(unmirrored.constBits(), unmirrored.bytesPerLine(), shown.bits(),
                       shown.bytesPerLine(), size.width(), size.height());
    return shown;
}

}  // namespace frame_scaler
