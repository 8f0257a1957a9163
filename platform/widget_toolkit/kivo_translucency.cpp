#include "platform/widget_toolkit/kivo_translucency.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

namespace kivo_translucency {
namespace {

// Set on a window whose request is held back, so that it is given back
// when a compositing manager starts.
const char kAskedProperty[] = "kivo_translucent_asked";

int screenNumber(const QWidget* window) {
    const QScreen* screen = window != nullptr ? window->screen() : nullptr;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const int index = screen != nullptr ? screens.indexOf(const_cast<QScreen*>(screen)) : -1;
    return index >= 0 ? index : QX11Info::appScreen();
}

void follow(QWidget* window) {
    const bool asked = asksTranslucentBackground(window);
    if (!asked)
        return;
    const bool blended = compositingActive(window);
    window->setProperty(kAskedProperty, true);
    if (window->testAttribute(Qt::WA_TranslucentBackground) == blended)
        return;
    // The native window keeps the alpha channel it was made with; only what
    // is painted into it changes: the system background comes back opaque.
    window->setAttribute(Qt::WA_TranslucentBackground, blended);
    window->setAttribute(Qt::WA_NoSystemBackground, blended);
    window->update();
}

class Watcher : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow())
                follow(widget);
        }
        return false;
    }
};

}  // namespace

bool compositingActive(const QWidget* window) {
    if (!QX11Info::isPlatformX11())
        return true;
    return QX11Info::isCompositingManagerRunning(screenNumber(window));
}

void installFallback() {
    static QPointer<Watcher> watcher;
    if (watcher != nullptr || qApp == nullptr)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

void requestTranslucentBackground(QWidget* window) {
    if (window == nullptr)
        return;
    installFallback();
    window->setProperty(kAskedProperty, true);
    window->setAttribute(Qt::WA_TranslucentBackground, true);
    if (window->isVisible())
        follow(window);
}

bool asksTranslucentBackground(const QWidget* window) {
    return window != nullptr && (window->testAttribute(Qt::WA_TranslucentBackground) ||
                                 window->property(kAskedProperty).toBool());
}

}  // namespace kivo_translucency
