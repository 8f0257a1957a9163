#include "input/web_event_factory.h"

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

enum class KeyboardDriver { None = 0, Windows = 1, Cocoa = 2, Xkb = 3 };

KeyboardDriver keyboardDriver() {
    static const KeyboardDriver driver = [] {
        const QString name = QGuiApplication::platformName();
        if (name == QLatin1String("windows"))
            return KeyboardDriver::Windows;
        if (name == QLatin1String("cocoa"))
            return KeyboardDriver::Cocoa;
        if (name == QLatin1String("xcb") || name == QLatin1String("wayland")) {
            return KeyboardDriver::Xkb;
        }
        return KeyboardDriver::None;
    }();
    return driver;
}

// Qt on macOS reports Command as Control and Control as Meta; the runtime
// wants them the other way round.
bool exchangeInForce() {
    return keyboardDriver() == KeyboardDriver::Cocoa &&
           !QCoreApplication::testAttribute(Qt::AA_MacDontSwapCtrlAndMeta);
}

Qt::KeyboardModifiers exchanged(Qt::KeyboardModifiers m) {
    if (!exchangeInForce())
        return m;
    const bool control = m & Qt::ControlModifier;
    const bool meta = m & Qt::MetaModifier;
    m &= ~(Qt::ControlModifier | Qt::MetaModifier);
    if (control)
        m |= Qt::MetaModifier;
    if (meta)
        m |= Qt::ControlModifier;
    return m;
}

int exchangedKey(int key) {
    if (!exchangeInForce())
        return key;
    if (key == Qt::Key_Control)
        return Qt::Key_Meta;
    if (key == Qt::Key_Meta)
        return Qt::Key_Control;
    return key;
}

int buttonFlags(Qt::MouseButtons buttons) {
    int flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= EVENTFLAG_LEFT_MOUSE_BUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= EVENTFLAG_MIDDLE_MOUSE_BUTTON;
    if (buttons & Qt::RightButton)
        flags |= EVENTFLAG_RIGHT_MOUSE_BUTTON;
    return flags;
}

int modifiersForEvent(const QInputEvent* event) {
    const Qt::KeyboardModifiers m = exchanged(event->modifiers());
    int flags = 0;
    if (m & Qt::ShiftModifier)
        flags |= EVENTFLAG_SHIFT_DOWN;
    if (m & Qt::ControlModifier)
        flags |= EVENTFLAG_CONTROL_DOWN;
    if (m & Qt::AltModifier)
        flags |= EVENTFLAG_ALT_DOWN;
    if (m & Qt::MetaModifier)
        flags |= EVENTFLAG_COMMAND_DOWN;
    if (m & Qt::KeypadModifier)
        flags |= EVENTFLAG_IS_KEY_PAD;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            flags |= buttonFlags(static_cast<const QMouseEvent*>(event)->buttons());
            break;
        case QEvent::Wheel:
            flags |= buttonFlags(static_cast<const QWheelEvent*>(event)->buttons());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const bool swap = exchangeInForce();
            switch (static_cast<const QKeyEvent*>(event)->key()) {
                case Qt::Key_Shift:
                    flags |= EVENTFLAG_SHIFT_DOWN;
                    break;
                case Qt::Key_Control:
                    flags |= swap ? EVENTFLAG_COMMAND_DOWN : EVENTFLAG_CONTROL_DOWN;
                    break;
                case Qt::Key_Meta:
                    flags |= swap ? EVENTFLAG_CONTROL_DOWN : EVENTFLAG_COMMAND_DOWN;
                    break;
                case Qt::Key_Alt:
                    flags |= EVENTFLAG_ALT_DOWN;
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    return flags;
}

int keypadKeyCode(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 96 + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        default:
            return 0;
    }
}

int mainKeyCode(int key) {
    if (key == Qt::Key_Space || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_ParenRight:
            return 48;
        case Qt::Key_Exclam:
            return 49;
        case Qt::Key_At:
            return 50;
        case Qt::Key_NumberSign:
            return 51;
        case Qt::Key_Dollar:
            return 52;
        case Qt::Key_Percent:
            return 53;
        case Qt::Key_AsciiCircum:
            return 54;
        case Qt::Key_Ampersand:
            return 55;
        case Qt::Key_Asterisk:
            return 56;
        case Qt::Key_ParenLeft:
            return 57;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 222;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_Print:
            return 44;
        case Qt::Key_Clear:
            return 12;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Meta:
            return 91;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_NumLock:
            return 144;
        case Qt::Key_ScrollLock:
            return 145;
        case Qt::Key_Menu:
            return 93;
        case Qt::Key_Help:
            return 47;
        case Qt::Key_VolumeDown:
            return 174;
        case Qt::Key_VolumeMute:
            return 173;
        case Qt::Key_VolumeUp:
            return 175;
        case Qt::Key_MediaStop:
            return 178;
        case Qt::Key_MediaPrevious:
            return 177;
        case Qt::Key_MediaNext:
            return 176;
        case Qt::Key_MediaTogglePlayPause:
            return 179;
        case 0x010000C5:
            return 227;
        case 0x01000102:
            return 228;
        case Qt::Key_Kanji:
        case Qt::Key_Hangul_Hanja:
            return 25;
        case Qt::Key_Kana_Lock:
        case Qt::Key_Kana_Shift:
        case Qt::Key_Hangul:
            return 21;
        case Qt::Key_Select:
            return 41;
        case Qt::Key_Execute:
            return 43;
        default:
            return 0;
    }
}

using EditCommands = std::vector<std::pair<QKeySequence::StandardKey, const char*>>;

const EditCommands& editCommands() {
    static const EditCommands table = {
        {QKeySequence::Delete, "Delete"},
        {QKeySequence::Cut, "Cut"},
        {QKeySequence::Copy, "Copy"},
        {QKeySequence::Paste, "Paste"},
        {QKeySequence::Undo, "Undo"},
        {QKeySequence::Redo, "Redo"},
        {QKeySequence::SelectAll, "SelectAll"},
        {QKeySequence::Bold, "Bold"},
        {QKeySequence::Italic, "Italic"},
        {QKeySequence::Underline, "Underline"},
        {QKeySequence::MoveToNextChar, "MoveRight"},
        {QKeySequence::MoveToPreviousChar, "MoveLeft"},
        {QKeySequence::MoveToNextWord, "MoveWordForward"},
        {QKeySequence::MoveToPreviousWord, "MoveWordBackward"},
        {QKeySequence::MoveToNextLine, "MoveDown"},
        {QKeySequence::MoveToPreviousLine, "MoveUp"},
        {QKeySequence::MoveToNextPage, "MovePageDown"},
        {QKeySequence::MoveToPreviousPage, "MovePageUp"},
        {QKeySequence::MoveToStartOfLine, "MoveToBeginningOfLine"},
        {QKeySequence::MoveToEndOfLine, "MoveToEndOfLine"},
        {QKeySequence::MoveToStartOfBlock, "MoveToBeginningOfParagraph"},
        {QKeySequence::MoveToEndOfBlock, "MoveToEndOfParagraph"},
        {QKeySequence::MoveToStartOfDocument, "MoveToBeginningOfDocument"},
        {QKeySequence::MoveToEndOfDocument, "MoveToEndOfDocument"},
        {QKeySequence::SelectNextChar, "MoveRightAndModifySelection"},
        {QKeySequence::SelectPreviousChar, "MoveLeftAndModifySelection"},
        {QKeySequence::SelectNextWord, "MoveWordForwardAndModifySelection"},
        {QKeySequence::SelectPreviousWord, "MoveWordBackwardAndModifySelection"},
        {QKeySequence::SelectNextLine, "MoveDownAndModifySelection"},
        {QKeySequence::SelectPreviousLine, "MoveUpAndModifySelection"},
        {QKeySequence::SelectNextPage, "MovePageDownAndModifySelection"},
        {QKeySequence::SelectPreviousPage, "MovePageUpAndModifySelection"},
        {QKeySequence::SelectStartOfLine, "MoveToBeginningOfLineAndModifySelection"},
        {QKeySequence::SelectEndOfLine, "MoveToEndOfLineAndModifySelection"},
        {QKeySequence::SelectStartOfBlock, "MoveToBeginningOfParagraphAndModifySelection"},
        {QKeySequence::SelectEndOfBlock, "MoveToEndOfParagraphAndModifySelection"},
        {QKeySequence::SelectStartOfDocument, "MoveToBeginningOfDocumentAndModifySelection"},
        {QKeySequence::SelectEndOfDocument, "MoveToEndOfDocumentAndModifySelection"},
        {QKeySequence::DeleteStartOfWord, "DeleteWordBackward"},
        {QKeySequence::DeleteEndOfWord, "DeleteWordForward"},
        {QKeySequence::DeleteEndOfLine, "DeleteToEndOfLine"},
        {QKeySequence::Deselect, "Unselect"},
        {QKeySequence::Backspace, "BackwardDelete"},
    };
    return table;
}

}  // namespace

KivoQCefMouseEvent WebEventFactory::toWebMouseEvent(QMouseEvent* event) {
    KivoQCefMouseEvent record;
    record.x = qRound(event->localPos().x());
    record.y = qRound(event->localPos().y());
    record.modifiers = static_cast<uint32_t>(modifiersForEvent(event));
    return record;
}

KivoQCefMouseEvent WebEventFactory::toWebWheelEvent(QWheelEvent* event) {
    KivoQCefMouseEvent record;
    record.x = qRound(event->position().x());
    record.y = qRound(event->position().y());
    record.modifiers = static_cast<uint32_t>(modifiersForEvent(event));
    return record;
}

KivoQCefKeyEvent WebEventFactory::toWebKeyboardEvent(QKeyEvent* event) {
    KivoQCefKeyEvent record;
    record.type = event->type() == QEvent::KeyPress ? KEYEVENT_RAWKEYDOWN : KEYEVENT_KEYUP;
    record.modifiers = modifiersForEvent(event);
    const int key = exchangedKey(event->key());
    const Qt::KeyboardModifiers modifiers = exchanged(event->modifiers());
    QString text = event->text();
    if ((modifiers & Qt::ControlModifier) && keyboardDriver() == KeyboardDriver::Xkb) {
        text.clear();
    }
    record.native_key_code =
        keyboardDriver() == KeyboardDriver::Cocoa ? static_cast<int>(event->nativeVirtualKey()) : 0;
    record.windows_key_code = windowsKeyCode(key, modifiers & Qt::KeypadModifier);
    record.character = text.isEmpty() ? 0 : text.at(0).unicode();
    record.unmodified_character = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : 0;
    return record;
}

bool WebEventFactory::getEditCommand(QKeyEvent* event, std::string* editCommand) {
    for (const auto& entry : editCommands()) {
        if (event->matches(entry.first)) {
            *editCommand = entry.second;
            return true;
        }
    }
    const Qt::KeyboardModifiers modifiers =
        exchanged(event->modifiers()) & ~Qt::KeyboardModifiers(Qt::ShiftModifier);
    if (modifiers == Qt::MetaModifier && event->key() == Qt::Key_Backspace) {
        *editCommand = "DeleteToBeginningOfLine";
        return true;
    }
    return false;
}

int WebEventFactory::windowsKeyCode(int qtKey, bool keypad) {
    return keypad ? keypadKeyCode(qtKey) : mainKeyCode(qtKey);
}

int WebEventFactory::qtKeyForWindowsKeyCode(int windowsKeyCode, bool keypad) {
    using Inverse = std::unordered_map<int, int>;
    static const std::pair<Inverse, Inverse> tables = [] {
        // Unshifted key caps first, so that 49 reads back as 1, not !.
        std::vector<int> keys;
        for (int k = Qt::Key_0; k <= Qt::Key_9; ++k)
            keys.push_back(k);
        for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k)
            keys.push_back(k);
        for (char c : std::string(" ;=,-./`[\\]'"))
            keys.push_back(c);
        for (int k = 0x20; k < 0x7f; ++k)
            keys.push_back(k);
        for (int k = 0x01000000; k < 0x01000200; ++k)
            keys.push_back(k);
        for (int k = 0x01001100; k < 0x01001140; ++k)
            keys.push_back(k);
        for (int k = 0x01010000; k < 0x01010010; ++k)
            keys.push_back(k);
        for (int k = 0x01020000; k < 0x01020010; ++k)
            keys.push_back(k);
        std::pair<Inverse, Inverse> result;
        for (int k : keys) {
            if (int code = mainKeyCode(k))
                result.first.emplace(code, k);
            if (int code = keypadKeyCode(k))
                result.second.emplace(code, k);
        }
        return result;
    }();
    const Inverse& table = keypad ? tables.second : tables.first;
    const auto found = table.find(windowsKeyCode);
    return found == table.end() ? 0 : found->second;
}
