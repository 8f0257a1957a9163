/*
 * Offers two routes to the same ring: paint() draws it from within the control's own paint event,
 * and drawOver() adds a child layer that paints it on top. Both ask shows() at paint time, so no
 * focus state is stored. The layer filters its control's events to keep up with size and focus.
 */
#include "platform/widget_toolkit/kivo_focus_ring.h"

#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace kivo_focus_ring {

namespace {

const QColor kRingColour(0x5b, 0x8f, 0xff);
const int kRingWidth = 2;
const qreal kRingRadius = 4.0;
constexpr char kLayerName[] = "kivo_focus_ring_layer";

void drawRing(QPainter* painter, const QRectF& area) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(kRingColour, kRingWidth));
    painter->setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by half the width, here 1, keeps the
    // whole stroke inside the area.
    const qreal inset = kRingWidth / 2.0;
    painter->drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), kRingRadius, kRingRadius);
    // A light line inside keeps the ring apart from a blue control.
    const qreal inner = kRingWidth + 0.5;
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRoundedRect(area.adjusted(inner, inner, -inner, -inner), kRingRadius - 1,
                             kRingRadius - 1);
}

// Follows its control's size and focus; draws nothing else.
class RingLayer : public QWidget {
  public:
    explicit RingLayer(QWidget* control) : QWidget(control), m_control(control) {
        setObjectName(QLatin1String(kLayerName));
        // Clicks must reach the control below, and the layer must not become a focus stop itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
        // A child created after its parent was shown stays hidden until shown explicitly.
        show();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_control) {
            switch (event->type()) {
                case QEvent::Resize:
                    setGeometry(m_control->rect());
                    break;
                case QEvent::FocusIn:
                case QEvent::FocusOut:
                    // Children added to the control later would lie above the layer, so it is
                    // raised again before the repaint that adds or removes the ring.
                    raise();
                    update();
                    break;
                default:
                    break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!shows(*m_control))
            return;
        QPainter painter(this);
        drawRing(&painter, QRectF(rect()));
    }

  private:
    // Also the parent, which deletes the layer along with itself.
    QWidget* m_control;
};

}  // namespace

bool shows(const QWidget& control) {
    return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QWidget* control) {
    if (control == nullptr || !shows(*control))
        return;
    // A widget can be painted on only during its paint event, so this must be called from there.
    QPainter painter(control);
    drawRing(&painter, QRectF(control->rect()));
}

void drawOver(QWidget* control) {
    // The layer's object name marks a control that already has one, making repeated calls
    // harmless.
    if (control == nullptr ||
        control->findChild<QWidget*>(QLatin1String(kLayerName), Qt::FindDirectChildrenOnly) != nullptr)
        return;
    new RingLayer(control);
}

}  // namespace kivo_focus_ring
