/*
 * Rebuilds Qt events from the host's input records and sends them synchronously to the page's
 * widget or its popup. Mouse buttons held are tracked in pressed_, and a raw key-down waits in
 * pendingKey_. Mouse, key, focus and input method calls first send or complete that key, so the
 * widget sees events in the order of the calls. Until setTargets() supplies a page widget, keys
 * and text are dropped, while the focus asked for is remembered and delivered later.
 */
#include "runtime/kivo_qcef_osr_input.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTextCharFormat>
#include <QWheelEvent>
#include <algorithm>

#include "input/web_event_factory.h"

namespace {

Qt::KeyboardModifiers qtModifiers(uint32_t flags) {
    Qt::KeyboardModifiers m;
    if (flags & EVENTFLAG_SHIFT_DOWN)
        m |= Qt::ShiftModifier;
    if (flags & EVENTFLAG_CONTROL_DOWN)
        m |= Qt::ControlModifier;
    if (flags & EVENTFLAG_ALT_DOWN)
        m |= Qt::AltModifier;
    if (flags & EVENTFLAG_COMMAND_DOWN)
        m |= Qt::MetaModifier;
    if (flags & EVENTFLAG_IS_KEY_PAD)
        m |= Qt::KeypadModifier;
    return m;
}

Qt::MouseButtons qtButtons(uint32_t flags) {
    Qt::MouseButtons b;
    if (flags & EVENTFLAG_LEFT_MOUSE_BUTTON)
        b |= Qt::LeftButton;
    if (flags & EVENTFLAG_MIDDLE_MOUSE_BUTTON)
        b |= Qt::MiddleButton;
    if (flags & EVENTFLAG_RIGHT_MOUSE_BUTTON)
        b |= Qt::RightButton;
    return b;
}

Qt::MouseButton qtButton(KivoQCefMouseButtonType type) {
    switch (type) {
        case MBT_MIDDLE:
            return Qt::MiddleButton;
        case MBT_RIGHT:
            return Qt::RightButton;
        default:
            return Qt::LeftButton;
    }
}

// Control characters, such as 0x0d from the Enter key, are not printable, so their key is found by
// key code instead.
bool printable(char16_t c) {
    return c >= 0x20 && c != 0x7f;
}

int qtKeyOf(const KivoQCefKeyEvent& event) {
    // Qt's key values for Latin letters are the upper-case codes: 'a' (0x61) becomes 0x41, which
    // is Qt::Key_A.
    if (printable(event.character))
        return QChar(event.character).toUpper().unicode();
    const bool keypad = event.modifiers & EVENTFLAG_IS_KEY_PAD;
    if (int key = WebEventFactory::qtKeyForWindowsKeyCode(event.windows_key_code, keypad))
        return key;
    // A keypad key without an entry of its own is looked up once more as an ordinary key.
    return keypad ? WebEventFactory::qtKeyForWindowsKeyCode(event.windows_key_code, false) : 0;
}

}  // namespace

KivoQCefOsrInput::KivoQCefOsrInput(QObject* parent) : QObject(parent) {}

void KivoQCefOsrInput::setTargets(QWidget* view, QWidget* input) {
    // Stored before the early return, since the same input widget may come with another view.
    view_ = view;
    if (input == input_)
        return;
    // A new page widget (another renderer) starts without buttons; it gets
    // the focus asked for the page.
    keyPending_ = false;
    // With this back at false, deliverFocus() sends a FocusIn if the focus was asked for, and
    // nothing otherwise.
    delivered_ = false;
    pressed_ = Qt::NoButton;
    input_ = input;
    deliverFocus();
}

void KivoQCefOsrInput::setPopup(QWidget* popup, const QRect& rectInView) {
    popup_ = popup;
    popupRect_ = popup ? rectInView : QRect();
}

int KivoQCefOsrInput::wheelAngle(int delta, int lines) {
    // With 3 lines a notch is 60 pixels, so a delta of 60 gives 120 and one of 30 gives 60.
    // Multiplying first matters: 30 / 60 would already be 0 in integers. The lower bound of 1
    // prevents a division by zero.
    return delta * 120 / (std::max(1, lines) * 20);
}

KivoQCefOsrInput::Target KivoQCefOsrInput::mouseTarget(const KivoQCefMouseEvent& event) const {
    const QPoint at(event.x, event.y);
    // Event positions are in view coordinates. With the popup at (10, 40), a click at (15, 50)
    // reaches its widget as (5, 10).
    if (popup_ && popup_->isVisible() && popupRect_.contains(at))
        return {popup_, at - popupRect_.topLeft()};
    return {input_, at};
}

void KivoQCefOsrInput::sendMouse(QEvent::Type type,
                                 const KivoQCefMouseEvent& event,
                                 Qt::MouseButton button) {
    const Target target = mouseTarget(event);
    if (!target.widget)
        return;
    const QPointF local(target.local);
    // Mapped from the view position even when a popup is the target, since the record is relative
    // to the view. Without a view the local position stands in.
    const QPointF global = view_ ? QPointF(view_->mapToGlobal(QPoint(event.x, event.y))) : local;
    QMouseEvent qt(type, local, local, global, button, pressed_, qtModifiers(event.modifiers));
    QCoreApplication::sendEvent(target.widget, &qt);
}

void KivoQCefOsrInput::mouseClick(const KivoQCefMouseEvent& event,
                                  KivoQCefMouseButtonType type,
                                  bool mouseUp,
                                  int /*clickCount*/) {
    flushPendingKey();
    const Qt::MouseButton button = qtButton(type);
    if (mouseUp) {
        // A release without its press (the tail of a double click) is dropped.
        if (!(pressed_ & button))
            return;
        // Changed before sending: Qt's buttons() leaves out the button on its release and includes
        // it on its press.
        pressed_ &= ~button;
        sendMouse(QEvent::MouseButtonRelease, event, button);
    } else {
        pressed_ |= button;
        sendMouse(QEvent::MouseButtonPress, event, button);
    }
}

void KivoQCefOsrInput::mouseMove(const KivoQCefMouseEvent& event, bool mouseLeave) {
    flushPendingKey();
    if (mouseLeave) {
        // A leave goes to the page's widget wherever the pointer was, and no move follows it.
        if (input_) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(input_, &leave);
        }
        return;
    }
    // Buttons held come with the record; a press we never saw is not invented.
    pressed_ &= qtButtons(event.modifiers);
    sendMouse(QEvent::MouseMove, event, Qt::NoButton);
}

void KivoQCefOsrInput::mouseWheel(const KivoQCefMouseEvent& event, int deltaX, int deltaY) {
    flushPendingKey();
    const Target target = mouseTarget(event);
    if (!target.widget)
        return;
    const int lines = QApplication::wheelScrollLines();
    const QPoint angle(wheelAngle(deltaX, lines), wheelAngle(deltaY, lines));
    const QPointF local(target.local);
    const QPointF global = view_ ? QPointF(view_->mapToGlobal(QPoint(event.x, event.y))) : local;
    // The pixel delta is left empty, so the angle alone tells how far to scroll.
    QWheelEvent qt(local, global, QPoint(), angle, pressed_, qtModifiers(event.modifiers),
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target.widget, &qt);
}

void KivoQCefOsrInput::sendKey(QEvent::Type type,
                               const KivoQCefKeyEvent& event,
                               const QString& text) {
    if (!input_)
        return;
    QKeyEvent qt(type, qtKeyOf(event), qtModifiers(event.modifiers), text);
    QCoreApplication::sendEvent(input_, &qt);
}

void KivoQCefOsrInput::flushPendingKey() {
    if (!keyPending_)
        return;
    // Cleared before sending, because handlers run inside sendEvent() and a nested flush would
    // send the same key twice.
    keyPending_ = false;
    sendKey(QEvent::KeyPress, pendingKey_, QString());
}

void KivoQCefOsrInput::key(const KivoQCefKeyEvent& event) {
    switch (event.type) {
        case KEYEVENT_RAWKEYDOWN:
        case KEYEVENT_KEYDOWN:
            // Of two key-downs in a row, as with arrow keys, the first is sent bare before the
            // second is held.
            flushPendingKey();
            keyPending_ = true;
            pendingKey_ = event;
            // Runs when the event loop turns. If the character has completed the key by then, the
            // call finds nothing held.
            QMetaObject::invokeMethod(
                this, [this] { flushPendingKey(); }, Qt::QueuedConnection);
            break;
        case KEYEVENT_CHAR: {
            const QString text = event.character ? QString(QChar(event.character)) : QString();
            if (keyPending_) {
                keyPending_ = false;
                // The press keeps the key code and modifiers of the key-down and takes the
                // character. For Enter the character is not printable, so qtKeyOf() still goes by
                // the key code.
                KivoQCefKeyEvent press = pendingKey_;
                press.character = event.character;
                sendKey(QEvent::KeyPress, press, text);
            } else {
                // A character of its own (no key went down for it).
                sendKey(QEvent::KeyPress, event, text);
                // The release follows at once, so the widget is not left with a key held down.
                sendKey(QEvent::KeyRelease, event, text);
            }
            break;
        }
        case KEYEVENT_KEYUP:
            // A key that gave no character is still held here; its press must precede the release.
            flushPendingKey();
            sendKey(QEvent::KeyRelease, event,
                    printable(event.character) ? QString(QChar(event.character)) : QString());
            break;
    }
}

void KivoQCefOsrInput::focus(bool focused) {
    flushPendingKey();
    focused_ = focused;
    deliverFocus();
}

void KivoQCefOsrInput::deliverFocus() {
    if (!input_ || delivered_ == focused_)
        return;
    // Set before sending, so focused() already tells the new state to the event filters that run
    // inside sendEvent(). The renderer's filter also asks sendingFocus() to tell this FocusOut
    // from one of Qt's own.
    delivered_ = focused_;
    sendingFocus_ = true;
    QFocusEvent qt(focused_ ? QEvent::FocusIn : QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(input_, &qt);
    // The page's scene takes a widget's focus only while that widget's window
    // is the focus window, which the hidden view never is: tell its root too.
    if (auto* quick = qobject_cast<QQuickWidget*>(input_.data())) {
        if (QQuickItem* root = quick->rootObject()) {
            // A new event, because the first one carries the accepted state its receiver left in
            // it.
            QFocusEvent again(qt.type(), Qt::OtherFocusReason);
            QCoreApplication::sendEvent(root, &again);
        }
    }
    sendingFocus_ = false;
}

void KivoQCefOsrInput::imeCommit(const QString& text) {
    flushPendingKey();
    if (!input_)
        return;
    QInputMethodEvent qt;
    qt.setCommitString(text);
    QCoreApplication::sendEvent(input_, &qt);
}

void KivoQCefOsrInput::imeComposition(const QString& text,
                                      const std::vector<KivoQCefCompositionUnderline>& underlines,
                                      const KivoQCefRange& selection) {
    flushPendingKey();
    if (!input_)
        return;
    QList<QInputMethodEvent::Attribute> attributes;
    for (const KivoQCefCompositionUnderline& underline : underlines) {
        // Ranges are cut to the text: 2 to 10 in a text of 5 becomes 2 to 5, while 7 to 9 becomes
        // 5 to 5 and is skipped.
        const int from = static_cast<int>(std::min<uint32_t>(underline.range.from, text.size()));
        const int to = static_cast<int>(std::min<uint32_t>(underline.range.to, text.size()));
        if (to <= from)
            continue;
        QTextCharFormat format;
        format.setFontUnderline(true);
        format.setUnderlineColor(QColor::fromRgba(underline.color));
        format.setUnderlineStyle(underline.style == CEF_CUS_DOT    ? QTextCharFormat::DotLine
                                 : underline.style == CEF_CUS_DASH ? QTextCharFormat::DashUnderline
                                                                   : QTextCharFormat::SingleUnderline);
        // A background colour of 0 leaves the format without a background.
        if (underline.background_color)
            format.setBackground(QColor::fromRgba(underline.background_color));
        attributes.append(
            QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, from, to - from, format));
    }
    // Only the start of the selection is used, as the cursor position. The length of 1 below makes
    // the cursor visible.
    const int cursor = static_cast<int>(std::min<uint32_t>(selection.from, text.size()));
    attributes.append(QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, cursor, 1, QVariant()));
    QInputMethodEvent qt(text, attributes);
    QCoreApplication::sendEvent(input_, &qt);
}
