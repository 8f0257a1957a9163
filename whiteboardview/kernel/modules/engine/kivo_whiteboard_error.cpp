/*
 * Registers the error enum with Qt's meta-type system, so that queued signals can carry it.
 */
#include "engine/kivo_whiteboard_error.h"

namespace KIVOWHITEBOARDVIEW {

void registerWhiteboardErrorType() {
    qRegisterMetaType<KivoWhiteboardError>("KivoWhiteboardError");
    qRegisterMetaType<KivoWhiteboardError>("KIVOWHITEBOARDVIEW::KivoWhiteboardError");
}

}  // namespace KIVOWHITEBOARDVIEW
