/*
 * Turns key combinations into X11 key grabs on the root window and reports their presses by
 * signal. The constructor opens the connection, finds the root window and works out which modifier
 * bit Num Lock uses; if it gives up early, the connection stays null and grabs fail. A successful
 * grab is stored under its key text, and readEvents compares incoming presses with that table to
 * find the text to emit. Grabbing, releasing and matching must agree on the lock bits, which all
 * come from kLockBits and m_numLock.
 */
#include "platform/desktop/global_hot_keys.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QKeySequence>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

Q_LOGGING_CATEGORY(lcHotKeys, "kivo.platform.hotkeys")

constexpr xcb_keysym_t kNumLockSym = 0xff7f;
constexpr quint16 kLockBits = XCB_MOD_MASK_LOCK;

// The keysym of a printable Latin-1 key: its lower-case character.
xcb_keysym_t keysymOf(int qtKey) {
    // In this range a keysym equals its character code: Qt's key for A, 0x41, becomes 0x61. Other
    // keys, such as function keys, give 0, which grab() treats as no key.
    if (qtKey < 0x20 || qtKey > 0x7e)
        return 0;
    return QChar(qtKey).toLower().unicode();
}

quint8 firstKeycode(_XCBKeySymbols* symbols, xcb_keysym_t sym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
    if (codes == nullptr)
        return 0;
    // The list ends with XCB_NO_SYMBOL, so a first entry equal to it means that no key carries the
    // symbol. The list is allocated for the caller, hence the free.
    const quint8 code = codes[0] != XCB_NO_SYMBOL ? codes[0] : 0;
    std::free(codes);
    return code;
}

}  // namespace

GlobalHotKeys::GlobalHotKeys(QObject* parent) : QObject(parent) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns an object even on failure, and that object still has to be released.
    if (xcb_connection_has_error(connection)) {
        qCWarning(lcHotKeys) << "no X display for global keys";
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the display's default screen; `rem` reaches 0 if the list is shorter than that
    // number.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    m_root = screens.data->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    // Num Lock's modifier bit is the one whose keys include the Num Lock key.
    const quint8 numLockCode = firstKeycode(m_symbols, kNumLockSym);
    xcb_get_modifier_mapping_reply_t* map = xcb_get_modifier_mapping_reply(
        m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    if (map != nullptr) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(map);
        // The map has eight rows of keycodes_per_modifier entries, and row `mod` stands for bit 1
        // << mod. With four entries a row, a match at index 18 is row 4, so the bit is 0x10.
        // Unused entries are 0, so a Num Lock code of 0 must not be searched for.
        for (int mod = 0; mod < 8 && numLockCode != 0; ++mod) {
            for (int k = 0; k < map->keycodes_per_modifier; ++k) {
                if (codes[mod * map->keycodes_per_modifier + k] == numLockCode)
                    m_numLock = quint16(1u << mod);
            }
        }
        std::free(map);
    }
    if (m_numLock == 0)
        m_numLock = XCB_MOD_MASK_2;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GlobalHotKeys::readEvents);
}

GlobalHotKeys::~GlobalHotKeys() {
    if (m_connection == nullptr)
        return;
    ungrabAll();
    // The notifier watches the connection's descriptor, so it goes before the disconnect closes
    // it.
    delete m_notifier;
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

QList<quint16> GlobalHotKeys::lockVariants() const {
    // X matches a grab's modifiers exactly: with Caps Lock on, Ctrl+. arrives as Control plus Lock
    // and would miss a grab for Control alone.
    return {0, kLockBits, m_numLock, quint16(kLockBits | m_numLock)};
}

bool GlobalHotKeys::grab(const QString& keys) {
    if (m_grabs.contains(keys))
        return true;
    if (m_connection == nullptr)
        return false;
    const QKeySequence sequence(keys, QKeySequence::PortableText);
    // Counts chords, not keys: "Ctrl+K, Ctrl+C" has two and is refused, as is empty text with
    // none.
    if (sequence.count() != 1)
        return false;
    const int combined = sequence[0];
    const xcb_keysym_t sym = keysymOf(combined & ~Qt::KeyboardModifierMask);
    Grab grab;
    grab.keycode = sym != 0 ? firstKeycode(m_symbols, sym) : 0;
    if (grab.keycode == 0) {
        qCWarning(lcHotKeys) << "no key on this keyboard for" << keys;
        return false;
    }
    if (combined & Qt::ControlModifier)
        grab.modifiers |= XCB_MOD_MASK_CONTROL;
    if (combined & Qt::ShiftModifier)
        grab.modifiers |= XCB_MOD_MASK_SHIFT;
    if (combined & Qt::AltModifier)
        grab.modifiers |= XCB_MOD_MASK_1;
    if (combined & Qt::MetaModifier)
        grab.modifiers |= XCB_MOD_MASK_4;
    // All four requests go out before the first answer is awaited.
    QList<xcb_void_cookie_t> cookies;
    for (quint16 lock : lockVariants())
        cookies << xcb_grab_key_checked(m_connection, 1, m_root, grab.modifiers | lock, grab.keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        qCWarning(lcHotKeys) << keys << "is held by another program; it works in this application only";
        // Some variants may have been granted before another was refused; they are released so
        // that no half-held key remains.
        ungrabKey(grab);
        xcb_flush(m_connection);
        return false;
    }
    m_grabs.insert(keys, grab);
    // Waiting for the answers may have moved key presses from the socket into xcb's queue, where
    // the notifier cannot see them. The entry is stored first so that such a press finds it;
    // activated() can therefore be emitted before grab() returns.
    readEvents();
    return true;
}

void GlobalHotKeys::ungrabKey(const Grab& grab) {
    for (quint16 lock : lockVariants())
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | lock);
}

void GlobalHotKeys::ungrab(const QString& keys) {
    const auto found = m_grabs.constFind(keys);
    if (found == m_grabs.constEnd())
        return;
    ungrabKey(found.value());
    m_grabs.erase(found);
    xcb_flush(m_connection);
}

void GlobalHotKeys::ungrabAll() {
    // grabbed() returns a separate list, so ungrab() can erase entries during the loop.
    for (const QString& keys : grabbed())
        ungrab(keys);
}

void GlobalHotKeys::readEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
            // Removing the lock bits lets one entry match all four variants, and 0xff drops the
            // mouse button bits. With Num Lock on 0x10, Ctrl+. arrives as 0x14 and compares as
            // 0x04.
            const quint16 state = press->state & ~(kLockBits | m_numLock);
            for (auto it = m_grabs.constBegin(); it != m_grabs.constEnd(); ++it) {
                if (it->keycode == press->detail && it->modifiers == (state & 0xff)) {
                    emit activated(it.key());
                    break;
                }
            }
        }
        std::free(event);
    }
}
