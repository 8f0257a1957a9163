/*
 * Keeps window-wide shortcuts on the parent widget and reports their activation through
 * hotKeyRequested() with the key as portable text. enableHotKey() switches, removes or creates the
 * entries of m_shortcuts, and one slot serves them all by asking sender() which one fired.
 */
#include "common/widgets/kivo_room_hot_key_collection.h"

#include <QShortcut>
#include <QWidget>

#include "common/log/preformatted_line.h"

namespace {

constexpr char kTag[] = "HotKeyCollection";

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

QString keyText(const QShortcut* shortcut) {
    return shortcut->key().toString(QKeySequence::PortableText);
}

}  // namespace

KivoRoomHotKeyCollection::KivoRoomHotKeyCollection(QObject* parent) : QObject(parent) {
    enableHotKey(QStringLiteral("Esc"), true, false);
    enableHotKey(QStringLiteral("Space"), true, false);
}

KivoRoomHotKeyCollection::~KivoRoomHotKeyCollection() {
    HALLA_LINE(kTag, "clear hot key list, count: %d", m_shortcuts.size());
    qDeleteAll(m_shortcuts);
    m_shortcuts.clear();
}

// `remove` counts only when `enable` is false. A key not yet held is created even when `enable` is
// false, as a disabled shortcut, unless `remove` is set.
void KivoRoomHotKeyCollection::enableHotKey(const QString& key, bool enable, bool remove) {
    const QByteArray keyUtf8 = key.toUtf8();
    bool matched = false;
    for (int i = 0; i < m_shortcuts.size();) {
        QShortcut* shortcut = m_shortcuts.at(i);
        if (keyText(shortcut) != key) {
            ++i;
            continue;
        }
        matched = true;
        shortcut->setEnabled(enable);
        HALLA_LINE(kTag, "set shortcut: %s enable: %s", keyUtf8.constData(), trueFalse(enable));
        if (!enable && remove) {
            // The next entry slides into place i, so i stays as it is.
            m_shortcuts.removeAt(i);
            delete shortcut;
            continue;
        }
        ++i;
    }
    // Removing a key that is not held must not leave a shortcut behind.
    if (matched || (!enable && remove))
        return;
    // A shortcut needs a widget: with any other parent, or none, nothing is added, the
    // constructor's Esc and Space included.
    auto* widget = qobject_cast<QWidget*>(parent());
    if (widget == nullptr)
        return;
    auto* shortcut = new QShortcut(QKeySequence(key, QKeySequence::NativeText), widget, nullptr,
                                   nullptr, Qt::WindowShortcut);
    shortcut->setEnabled(enable);
    connect(shortcut, &QShortcut::activated, this, &KivoRoomHotKeyCollection::onHotKeyActivated);
    m_shortcuts.append(shortcut);
    HALLA_LINE(kTag, "add a new shortcut: %s, enable: %s, current count: %d", keyUtf8.constData(),
               trueFalse(enable), m_shortcuts.size());
}

void KivoRoomHotKeyCollection::onHotKeyActivated() {
    // When the slot is called directly and not by a signal, sender() is null and nothing is
    // emitted.
    if (auto* shortcut = qobject_cast<QShortcut*>(sender()))
        emit hotKeyRequested(keyText(shortcut));
}
