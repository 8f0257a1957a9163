/*
 * Keeps four separate top-level strips in step with one border widget. The widget's move, resize,
 * show and hide events go to the private object, which reads the geometry and window flags back
 * from the widget and applies them to the strips. With a parent no strips are made: the same
 * handlers then find null pointers and do nothing, and a child label draws the frame.
 */
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_border_view.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <array>

#include "common/wordings/kivo_wordings.h"

namespace {

constexpr int kBorderWidth = 4;
const QColor kFrameColour(0x0a, 0x84, 0xfe);

// The values index the edges array, so their order is also the order in which edges() reports the
// strips.
enum Side { kTop, kBottom, kLeft, kRight };

// Where each side's edge lies for a border at `frame`; an edge the frame
// is too small for is empty.
QRect edgeGeometry(Side side, const QRect& frame) {
    // A target of 100 × 50 at (10, 10) has the frame (6, 6, 108 × 58), so inner is 50: top (6, 6,
    // 108 × 4), bottom (6, 60, 108 × 4), left (6, 10, 4 × 50), right (110, 10, 4 × 50). The
    // corners belong to the top and bottom strips.
    const int inner = qMax(0, frame.height() - 2 * kBorderWidth);
    switch (side) {
    case kTop:
        return QRect(frame.x(), frame.y(), frame.width(), qMin(kBorderWidth, frame.height()));
    case kBottom:
        return frame.height() <= kBorderWidth
                   ? QRect()
                   : QRect(frame.x(), frame.bottom() - kBorderWidth + 1, frame.width(), kBorderWidth);
    case kLeft:
        return QRect(frame.x(), frame.y() + kBorderWidth, qMin(kBorderWidth, frame.width()), inner);
    case kRight:
        return frame.width() <= kBorderWidth
                   ? QRect()
                   : QRect(frame.right() - kBorderWidth + 1, frame.y() + kBorderWidth, kBorderWidth, inner);
    }
    return QRect();
}

}  // namespace

class KivoScreenshotBorderViewPrivate {
  public:
    explicit KivoScreenshotBorderViewPrivate(KivoScreenshotBorderView* view) : q(view) {}
    // The strips have no parent to delete them. One that is already destroyed reads as null, which
    // delete accepts.
    ~KivoScreenshotBorderViewPrivate() {
        for (const QPointer<QWidget>& edge : edges)
            delete edge.data();
    }

    void makeEdges() {
        for (QPointer<QWidget>& edge : edges) {
            edge = new QWidget(nullptr, q->windowFlags());
            edge->setAttribute(Qt::WA_TransparentForMouseEvents);
            edge->setWindowTitle(q->windowTitle());
            QPalette palette = edge->palette();
            palette.setColor(QPalette::Window, kFrameColour);
            edge->setPalette(palette);
            edge->setAutoFillBackground(true);
        }
    }

    void place() {
        for (int side = kTop; side <= kRight; ++side) {
            if (QWidget* edge = edges[side]) {
                const QRect geometry = edgeGeometry(Side(side), q->geometry());
                // An empty strip keeps its old geometry here; show() is what hides it.
                if (!geometry.isEmpty())
                    edge->setGeometry(geometry);
            }
        }
    }

    // Shown with the border's flags (on top or not), and raised as the
    // border itself is each time it is shown.
    void show(bool raise) {
        place();
        for (int side = kTop; side <= kRight; ++side) {
            QWidget* edge = edges[side];
            if (edge == nullptr)
                continue;
            // setWindowFlags() hides a window, so it has to come before show(), and it is skipped
            // when the flags already match.
            if (edge->windowFlags() != q->windowFlags())
                edge->setWindowFlags(q->windowFlags());
            if (edgeGeometry(Side(side), q->geometry()).isEmpty()) {
                edge->hide();
                continue;
            }
            edge->show();
            if (raise)
                edge->raise();
        }
    }

    void hide() {
        for (QWidget* edge : edges) {
            if (edge != nullptr)
                edge->hide();
        }
    }

    KivoScreenshotBorderView* q;
    std::array<QPointer<QWidget>, 4> edges;
};

KivoScreenshotBorderView::KivoScreenshotBorderView(QWidget* parent)
    : QWidget(parent), d(new KivoScreenshotBorderViewPrivate(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_DeleteOnClose);
    // It takes no input: the window manager leaves it alone, so no task
    // bar, window list or window switcher offers it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                   Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput);
    setWindowTitle(KivoWordings::m_is_sharing_module);
    if (isWindow()) {
        // Kept off the screen, the widget still gets the events that drive the strips. Flags and
        // title must be set by now, since makeEdges() copies them.
        setAttribute(Qt::WA_DontShowOnScreen);
        d->makeEdges();
    }

    // Its picture (a child's frame on the screen).
    auto* frame = new QLabel(this);
    // Width and colour repeat kBorderWidth and kFrameColour and must change together with them.
    frame->setStyleSheet("background: transparent; border: 4px solid #0a84fe;");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Whatever size its owner gives: a small target's frame is no larger.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(frame);
}

KivoScreenshotBorderView::~KivoScreenshotBorderView() = default;

QRect KivoScreenshotBorderView::borderGeometry(const QRect& target) {
    return target.adjusted(-kBorderWidth, -kBorderWidth, kBorderWidth, kBorderWidth);
}

QList<QWidget*> KivoScreenshotBorderView::edges() const {
    QList<QWidget*> found;
    for (QWidget* edge : d->edges) {
        if (edge != nullptr)
            found << edge;
    }
    return found;
}

void KivoScreenshotBorderView::moveEvent(QMoveEvent*) {
    d->place();
}

void KivoScreenshotBorderView::resizeEvent(QResizeEvent*) {
    // A new size can make a strip empty or bring it back, so visibility is worked out again,
    // without raising. While hidden this would wrongly show the strips; showEvent() places them
    // later.
    if (isVisible())
        d->show(false);
}

void KivoScreenshotBorderView::showEvent(QShowEvent*) {
    d->show(true);
}

void KivoScreenshotBorderView::hideEvent(QHideEvent*) {
    d->hide();
}
