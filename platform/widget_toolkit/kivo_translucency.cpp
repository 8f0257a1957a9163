/*
 * Keeps the translucent-background attribute of windows in step with whether their screen blends
 * them. A request is recorded as a property on the window, and follow() then sets the attributes,
 * reached from an application event filter when a window is shown and from a one-second poll when
 * compositing changes under visible windows. The poll then runs the callbacks given to
 * followCompositing(), among them the shadow fitting. Both helper objects are children of the
 * application and go away with it.
 */
#include "platform/widget_toolkit/kivo_translucency.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QLayout>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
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
    // Recorded before the attribute can be cleared below: from then on the property alone tells
    // that the window asked.
    window->setProperty(kAskedProperty, true);
    if (window->testAttribute(Qt::WA_TranslucentBackground) == blended)
        return;
    // The native window keeps the alpha channel it was made with; only what
    // is painted into it changes: the system background comes back opaque.
    window->setAttribute(Qt::WA_TranslucentBackground, blended);
    // Turning translucency on sets this attribute by itself, but turning it off does not clear it,
    // so both are switched.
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

// Looks for a compositing manager that starts or stops while windows are
// shown: no X event tells a client, so the selection's owner is asked.
class CompositingWatch : public QObject {
    Q_OBJECT
  public:
    static CompositingWatch* instance() {
        static QPointer<CompositingWatch> watch;
        // The pointer empties when the application deletes its child; without an application the
        // result is null, which followCompositing() checks for.
        if (watch == nullptr && qApp != nullptr)
            watch = new CompositingWatch(qApp);
        return watch;
    }

    void follow(QObject* context, std::function<void(bool)> onChange) {
        connect(this, &CompositingWatch::changed, context, std::move(onChange));
        if (!m_timer.isActive())
            m_timer.start();
    }

  signals:
    void changed(bool active);

  private:
    explicit CompositingWatch(QObject* parent) : QObject(parent), m_active(compositingActive()) {
        m_timer.setInterval(1000);
        connect(&m_timer, &QTimer::timeout, this, &CompositingWatch::look);
    }

    void look() {
        const bool active = compositingActive();
        if (active == m_active)
            return;
        // Stored before anyone is told, so one change is reported once: true to false emits
        // changed(false), and the next looks return early.
        m_active = active;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // A hidden window is left to the event filter at its next show. The name is qualified
            // because the member follow() hides the free function.
            if (window->isVisible())
                kivo_translucency::follow(window);
        }
        emit changed(active);
    }

    QTimer m_timer;
    bool m_active;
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
    // A visible window may get no further Show event, so the attribute just set is checked at
    // once.
    if (window->isVisible())
        follow(window);
}

void followCompositing(QObject* context, std::function<void(bool)> onChange) {
    if (context == nullptr || !onChange || !QX11Info::isPlatformX11())
        return;
    if (CompositingWatch* watch = CompositingWatch::instance())
        watch->follow(context, std::move(onChange));
}

void fitShadowMargin(QWidget* window, QLayout* frame, QGraphicsEffect* shadow, int margin,
                     std::function<void(int)> fitted) {
    // Captures by value, since the copy held by the connection outlives this call. A margin of 12
    // gives 12 and a shadow when blended, 0 and no shadow otherwise.
    auto fit = [frame, shadow, margin, fitted](bool blended) {
        const int side = blended ? margin : 0;
        frame->setContentsMargins(side, side, side, side);
        shadow->setEnabled(blended);
        if (fitted)
            fitted(side);
    };
    // Fitted once now because the watch reports changes, not the present state.
    fit(compositingActive(window));
    installFallback();
    followCompositing(window, fit);
}

bool asksTranslucentBackground(const QWidget* window) {
    return window != nullptr && (window->testAttribute(Qt::WA_TranslucentBackground) ||
                                 window->property(kAskedProperty).toBool());
}

}  // namespace kivo_translucency

#include "kivo_translucency.moc"
