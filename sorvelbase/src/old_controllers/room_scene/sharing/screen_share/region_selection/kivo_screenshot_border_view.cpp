#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"

#include <QLabel>
#include <QRegion>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"

namespace {
constexpr int kBorderWidth = 4;
}

class KivoScreenshotBorderViewPrivate {
  public:
    explicit KivoScreenshotBorderViewPrivate(KivoScreenshotBorderView* view) : q(view) {}
    KivoScreenshotBorderView* q;
};

KivoScreenshotBorderView::KivoScreenshotBorderView(QWidget* parent)
    : QWidget(parent), d(new KivoScreenshotBorderViewPrivate(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // It takes no input: the window manager leaves it alone, so no task
    // bar, window list or window switcher offers it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                   Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput);
    setWindowTitle(KivoWordings::m_is_sharing_module);

    auto* frame = new QLabel(this);
    frame->setStyleSheet("background: transparent; border: 4px solid #0a84fe;");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
}

KivoScreenshotBorderView::~KivoScreenshotBorderView() = default;

// A clear inside would be painted black over the target where nothing
// blends translucent windows, and would count as covering it.
void KivoScreenshotBorderView::resizeEvent(QResizeEvent*) {
    const QRect outer = rect();
    setMask(QRegion(outer).subtracted(
        QRegion(outer.adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth))));
}

QRect KivoScreenshotBorderView::borderGeometry(const QRect& target) {
    return target.adjusted(-kBorderWidth, -kBorderWidth, kBorderWidth, kBorderWidth);
}
