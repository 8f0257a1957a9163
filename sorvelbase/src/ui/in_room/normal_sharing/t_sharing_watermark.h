// The watermark the sharing pages lay over what they share: the same tilt
// and grid on every page, rows as wide as the page asks. Main thread only.
#pragma once

class KivoWindowWatermark;
class QWidget;

namespace sorvel {
namespace inroom {
namespace ui {

// A child of `page`, covering it; the page keeps it sized and on top.
KivoWindowWatermark* makeSharingWatermark(QWidget* page, int maxRowWidth);

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
