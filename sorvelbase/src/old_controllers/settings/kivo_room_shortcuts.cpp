#include "old_controllers/settings/kivo_room_shortcuts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include "platform/desktop/global_hot_keys.h"
#include "platform/widget_toolkit/kivo_dialog_keyboard.h"

KivoRoomShortcuts::KivoRoomShortcuts(QObject* parent) : QObject(parent) {
    // An application shortcut fires only while its widget is shown; this one
    // is shown but never reaches the screen.
    m_anchor = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    m_anchor->setObjectName(QStringLiteral("room_shortcuts_anchor"));
    m_anchor->setAttribute(Qt::WA_DontShowOnScreen);
    m_anchor->setAttribute(Qt::WA_QuitOnClose, false);
    m_anchor->setFixedSize(1, 1);
    m_anchor->show();
    connect(qApp, &QApplication::focusChanged, this, &KivoRoomShortcuts::onFocusChanged);
    qApp->installEventFilter(this);
}

KivoRoomShortcuts::~KivoRoomShortcuts() {
    delete m_anchor;
}

bool KivoRoomShortcuts::takesText(const QWidget* widget) {
    return widget != nullptr && widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool KivoRoomShortcuts::isLetter(const QString& keys) {
    return keys.size() == 1 && keys.at(0).isLetter();
}

void KivoRoomShortcuts::bind(const QString& keys, std::function<void()> action) {
    m_actions.insert(keys, std::move(action));
    if (m_shortcuts.contains(keys))
        return;
    auto* shortcut = new QShortcut(QKeySequence(keys, QKeySequence::PortableText), m_anchor);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(false);
    shortcut->setEnabled(offeredAt(keys, QApplication::focusWidget()));
    connect(shortcut, &QShortcut::activated, this, [this, keys] { trigger(keys); });
    m_shortcuts.insert(keys, shortcut);
}

bool KivoRoomShortcuts::trigger(const QString& keys) {
    const auto action = m_actions.constFind(keys);
    if (action == m_actions.constEnd() || !action.value())
        return false;
    action.value()();
    return true;
}

void KivoRoomShortcuts::takeFromOtherPrograms(const QStringList& keys, bool on) {
    if (on && m_global == nullptr) {
        m_global = new GlobalHotKeys(this);
        connect(m_global, &GlobalHotKeys::activated, this, [this](const QString& keys) { trigger(keys); });
    }
    if (m_global == nullptr)
        return;
    for (const QString& key : keys) {
        if (!on)
            m_global->ungrab(key);
        else if (m_actions.contains(key))
            m_global->grab(key);
    }
}

QStringList KivoRoomShortcuts::keysFromOtherPrograms() const {
    return m_global != nullptr ? m_global->grabbed() : QStringList();
}

bool KivoRoomShortcuts::offeredAt(const QString& keys, const QWidget* focus) {
    if (kivo_dialog_keyboard::heldByDialog(focus))
        return false;
    return !isLetter(keys) || !takesText(focus);
}

void KivoRoomShortcuts::offerAt(const QWidget* focus) {
    for (auto it = m_shortcuts.constBegin(); it != m_shortcuts.constEnd(); ++it)
        it.value()->setEnabled(offeredAt(it.key(), focus));
}

bool KivoRoomShortcuts::eventFilter(QObject* watched, QEvent* event) {
    // Sent before the shortcuts are matched: a page that opened over its
    // window since the focus last moved holds the keys already.
    if (event->type() == QEvent::ShortcutOverride)
        offerAt(QApplication::focusWidget());
    if (event->type() == QEvent::WindowActivate)
        keepFocusOffTheTabOrder(qobject_cast<QWidget*>(watched));
    // With a window active the shortcuts themselves take their keys.
    if (event->type() != QEvent::KeyPress || !event->spontaneous() ||
        QApplication::activeWindow() != nullptr)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* press = static_cast<QKeyEvent*>(event);
    if (widget == nullptr || press->isAutoRepeat() || takesText(widget))
        return false;
    const QKeySequence keys(int(press->modifiers() & ~Qt::KeypadModifier) | press->key());
    for (auto it = m_shortcuts.constBegin(); it != m_shortcuts.constEnd(); ++it) {
        if (it.value()->key() == keys && offeredAt(it.key(), widget))
            return trigger(it.key());
    }
    return false;
}

void KivoRoomShortcuts::keepFocusOffTheTabOrder(QWidget* window) {
    // Sent before the toolkit gives the window its focus back: to the widget
    // that had it, or, where that one has left the screen since (a closed
    // share's player), to the next one of the tab order, which the person
    // never chose and which may take text (the chat's send box).
    if (window == nullptr || !window->isWindow())
        return;
    QWidget* last = window->focusWidget();
    if (last != nullptr && last != window && !last->isVisible())
        window->setFocus(Qt::ActiveWindowFocusReason);
}

// A disabled shortcut leaves the key to the focus widget.
void KivoRoomShortcuts::onFocusChanged(QWidget*, QWidget* now) {
    offerAt(now);
}
