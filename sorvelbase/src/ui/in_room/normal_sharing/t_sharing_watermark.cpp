/*
 * Creates a watermark on the page and sets only its pattern, from the constants below and the
 * caller's row width; text and stacking are left to the caller.
 */
#include "ui/in_room/normal_sharing/t_sharing_watermark.h"

#include "platform/widget_toolkit/kivo_window_watermark.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

constexpr double kTiltDegrees = -10.0;
constexpr int kColumnStep = 320;
constexpr int kRowStep = 280;

}  // namespace

KivoWindowWatermark* makeSharingWatermark(QWidget* page, int maxRowWidth) {
    auto* watermark = new KivoWindowWatermark(page);
    watermark->setPattern(maxRowWidth, kTiltDegrees, kColumnStep, kRowStep);
    return watermark;
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
