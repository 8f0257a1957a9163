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
};
