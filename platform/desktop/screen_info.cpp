/*
 * Every query takes a fresh list of screens from the current back-end, so an index holds only
 * until the screens change. Lookups by point, rectangle or index are worked out here from that
 * list, whichever back-end gave it. Changes are told through one shared notifier, which Qt's
 * screen signals, a back-end swap and the test back-end all fire.
 */
#include "platform/desktop/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

class QtScreenBackend : public ScreenInfoBackend {
  public:
    QList<ScreenDescription> screens() const override {
        QList<ScreenDescription> result;
        // A plain QCoreApplication, or none at all, fails the cast and gives an empty list, which
        // callers see as no screens.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return result;
        const QScreen* primary = QGuiApplication::primaryScreen();
        for (const QScreen* screen : QGuiApplication::screens()) {
            result.push_back({screen->name(), screen->geometry(), screen->availableGeometry(),
                              screen->devicePixelRatio(), screen == primary});
        }
        return result;
    }
};

std::unique_ptr<ScreenInfoBackend>& backend() {
    static std::unique_ptr<ScreenInfoBackend> instance = std::make_unique<QtScreenBackend>();
    return instance;
}

void connectQtScreens() {
    static bool connected = false;
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (connected || application == nullptr)
        return;
    // Set before notifier() is called, because notifier() calls back into this function; the
    // nested call then returns at once instead of recursing. Without a GUI application the flag
    // stays false, so a later notifier() call tries again.
    connected = true;
    ScreenInfoNotifier* notifier = ScreenInfo::notifier();
    auto announce = [notifier] { emit notifier->screensChanged(); };
    auto watch = [notifier, announce](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, notifier, announce);
        QObject::connect(screen, &QScreen::availableGeometryChanged, notifier, announce);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // A screen plugged in later needs its own geometry connections, so it is watched before its
    // arrival is announced.
    QObject::connect(application, &QGuiApplication::screenAdded, notifier,
                     [watch, announce](QScreen* screen) {
                         watch(screen);
                         announce();
                     });
    QObject::connect(application, &QGuiApplication::screenRemoved, notifier, announce);
    QObject::connect(application, &QGuiApplication::primaryScreenChanged, notifier, announce);
}

}  // namespace

QList<ScreenDescription> ScreenInfo::screens() {
    return backend()->screens();
}

int ScreenInfo::screenCount() {
    return screens().size();
}

int ScreenInfo::primaryScreen() {
    const QList<ScreenDescription> all = screens();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).primary)
            return i;
    }
    // With screens but no primary mark, the first one stands in.
    return all.isEmpty() ? -1 : 0;
}

int ScreenInfo::screenAt(const QPoint& globalPoint) {
    const QList<ScreenDescription> all = screens();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).geometry.contains(globalPoint))
            return i;
    }
    return -1;
}

int ScreenInfo::screenFor(const QRect& rect) {
    const QList<ScreenDescription> all = screens();
    int best = -1;
    qint64 bestArea = 0;
    for (int i = 0; i < all.size(); ++i) {
        const QRect common = all.at(i).geometry.intersected(rect);
        // Widening the width first makes the product 64-bit, so large rectangles cannot overflow
        // int.
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        // Strictly greater, so on equal areas the lower index wins, and a rectangle that touches
        // no screen leaves best at -1 for the fallback to the primary.
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best >= 0 ? best : primaryScreen();
}

QRect ScreenInfo::geometry(int index) {
    const QList<ScreenDescription> all = screens();
    return index >= 0 && index < all.size() ? all.at(index).geometry : QRect();
}

QRect ScreenInfo::availableGeometry(int index) {
    const QList<ScreenDescription> all = screens();
    return index >= 0 && index < all.size() ? all.at(index).availableGeometry : QRect();
}

ScreenInfoNotifier* ScreenInfo::notifier() {
    static ScreenInfoNotifier instance;
    connectQtScreens();
    return &instance;
}

void ScreenInfo::setBackend(std::unique_ptr<ScreenInfoBackend> replacement) {
    // The assignment destroys the previous back-end, so a raw pointer kept to it is dead from here
    // on.
    backend() = replacement ? std::move(replacement) : std::make_unique<QtScreenBackend>();
    emit notifier()->screensChanged();
}

void TestScreenBackend::setScreens(QList<ScreenDescription> screens) {
    m_screens = std::move(screens);
    emit ScreenInfo::notifier()->screensChanged();
}
