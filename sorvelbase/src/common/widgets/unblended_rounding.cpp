#include "common/widgets/unblended_rounding.h"

#include <QEvent>
#include <QWidget>

#include "common/widgets/rounded_mask.h"
#include "platform/widget_toolkit/kivo_translucency.h"

namespace sorvel_style {

namespace {

class Rounding : public QObject {
  public:
    Rounding(QWidget* window, int radius) : QObject(window), m_window(window), m_radius(radius) {
        window->installEventFilter(this);
        kivo_translucency::followCompositing(this, [this](bool) { apply(); });
        apply();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            apply();
        return false;
    }

  private:
    void apply() {
        if (kivo_translucency::compositingActive(m_window))
            m_window->clearMask();
        else
            m_window->setMask(roundedMask(m_window->size(), m_radius));
    }

    QWidget* m_window;
    int m_radius;
};

}  // namespace

void roundWhileUnblended(QWidget* window, int radius) {
    if (window != nullptr)
        new Rounding(window, radius);
}

}  // namespace sorvel_style
