/*
 * Cuts a window to a rounded mask through an object parented to it, which sets the mask again on
 * each resize and show and, unless the cut is permanent, when compositing starts or stops.
 */
#include "platform/widget_toolkit/kivo_unblended_rounding.h"

#include <QEvent>
#include <QWidget>

#include "platform/widget_toolkit/kivo_rounded_mask.h"
#include "platform/widget_toolkit/kivo_translucency.h"

namespace kivo_rounding {

namespace {

class Rounding : public QObject {
  public:
    Rounding(QWidget* window, int radius, bool always)
        : QObject(window), m_window(window), m_radius(radius), m_always(always) {
        window->installEventFilter(this);
        // This object is the context of the callback, so the connection ends with it and with the
        // window that owns it.
        if (!always)
            kivo_translucency::followCompositing(this, [this](bool) { apply(); });
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        return false;
    }

  private:
    // A mask is a fixed region that does not grow with the window, so it is built anew from the
    // present size.
    void apply() {
        if (!m_always && kivo_translucency::compositingActive(m_window))
            m_window->clearMask();
        else
            m_window->setMask(roundedMask(m_window->size(), m_radius));
    }

    QWidget* m_window;
    int m_radius;
    bool m_always;
};

}  // namespace

void roundWhileUnblended(QWidget* window, int radius) {
    if (window != nullptr)
        new Rounding(window, radius, false);
}

void keepRounded(QWidget* window, int radius) {
    if (window != nullptr)
        new Rounding(window, radius, true);
}

}  // namespace kivo_rounding
