#include "platform/desktop/momentary_key_texts.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

#include "platform/desktop/key_map_watcher.h"

namespace {

bool installed = false;

QString textOf(uint32_t symbol) {
    char utf8[8] = {};
    if (symbol == 0 || xkb_keysym_to_utf8(symbol, utf8, sizeof(utf8)) <= 0)
        return QString();
    return QString::fromUtf8(utf8);
}

// The key the toolkit gives a character's symbol: its upper-case code.
int keyOf(const QString& text) {
    const QString upper = text.toUpper();
    return upper.size() == 1 ? static_cast<int>(upper.at(0).unicode()) : int(Qt::Key_unknown);
}

}  // namespace

MomentaryKeyTexts::MomentaryKeyTexts(std::unique_ptr<KeyMapWatcher> watcher)
    : QObject(QCoreApplication::instance()), m_watcher(std::move(watcher)) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->handle() != nullptr)
            m_watcher->watch(static_cast<uint32_t>(window->winId()));
    }
}

MomentaryKeyTexts::~MomentaryKeyTexts() {
    // The application's own end has no instance left, nor any event to filter.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

void MomentaryKeyTexts::installForApplication() {
    if (!installed && QGuiApplication::platformName() == QLatin1String("xcb"))
        installForApplication(std::make_unique<KeyMapWatcher>());
}

void MomentaryKeyTexts::installForApplication(std::unique_ptr<KeyMapWatcher> watcher) {
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb") ||
        !watcher->usable())
        return;
    installed = true;
    // Owned by the application, so it ends before the toolkit's X connection.
    auto* texts = new MomentaryKeyTexts(std::move(watcher));
    QCoreApplication::instance()->installNativeEventFilter(texts);
    QCoreApplication::instance()->installEventFilter(texts);
}

bool MomentaryKeyTexts::nativeEventFilter(const QByteArray& eventType, void* message, long*) {
    if (eventType != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
        return false;
    // A top-level window of ours came up (its own structure notice).
    auto* map = static_cast<xcb_map_notify_event_t*>(message);
    if (map->event == map->window)
        m_watcher->watch(map->window);
    return false;
}

bool MomentaryKeyTexts::eventFilter(QObject* watched, QEvent* event) {
    // A press comes to its window, then again to the window's focus widget:
    // the first is asked about; the widget's copy is the window's handing on.
    if (event->type() != QEvent::KeyPress || m_handingOn || !watched->isWindowType())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const quint32 keycode = key->nativeScanCode();
    if (keycode == 0 || keycode > 255 || !m_watcher->changed(static_cast<uint8_t>(keycode)))
        return false;
    uint32_t symbols[2] = {0, 0};
    if (!m_watcher->symbolsAt(static_cast<uint8_t>(keycode), static_cast<uint32_t>(key->timestamp()),
                              symbols))
        return false;
    const bool shifted = (key->nativeModifiers() & XCB_MOD_MASK_SHIFT) != 0 && symbols[1] != 0;
    const QString text = textOf(shifted ? symbols[1] : symbols[0]);
    if (text.isEmpty() || text == key->text())
        return false;
    QKeyEvent meant(QEvent::KeyPress, keyOf(text), key->modifiers(), key->nativeScanCode(),
                    key->nativeVirtualKey(), key->nativeModifiers(), text, key->isAutoRepeat(),
                    key->count());
    meant.setTimestamp(key->timestamp());
    m_handingOn = true;
    QCoreApplication::sendEvent(watched, &meant);
    m_handingOn = false;
    key->setAccepted(meant.isAccepted());
    return true;
}
