// Qt input events as the runtime's input records, and the editor command a
// key event stands for. Stateless apart from a per-process cache of the
// windowing platform; main thread (a QGuiApplication must exist).
#pragma once

#include <string>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_client.h"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

class KIVO_QCEF_API WebEventFactory {
  public:
    static KivoQCefMouseEvent toWebMouseEvent(QMouseEvent* event);
    static KivoQCefMouseEvent toWebWheelEvent(QWheelEvent* event);
    static KivoQCefKeyEvent toWebKeyboardEvent(QKeyEvent* event);
    // Writes the command name and returns true when the event is an editing key.
    static bool getEditCommand(QKeyEvent* event, std::string* editCommand);
    // The Windows key code of a Qt key by the key-cap tables (the keypad
    // table with `keypad`); 0 for keys not in them.
    static int windowsKeyCode(int qtKey, bool keypad);
    // The tables read backwards: the Qt key of the unshifted key cap with
    // this Windows key code; 0 for none.
    static int qtKeyForWindowsKeyCode(int windowsKeyCode, bool keypad);
};
