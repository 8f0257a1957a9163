/*
 * Registers the whiteboard types with Qt's meta-type system while the application object is being
 * constructed.
 */
#include "interfaces/whiteboard/kivo_file_manager.h"

#include <QCoreApplication>

namespace {

// Reply signals cross queued connections.
void registerFileManagerTypes() {
    qRegisterMetaType<KIVOWHITEBOARDVIEW::UploadStatus>("KIVOWHITEBOARDVIEW::UploadStatus");
    qRegisterMetaType<KIVOWHITEBOARDVIEW::KivoFileProgress>("KIVOWHITEBOARDVIEW::KivoFileProgress");
    // KivoSeq is an alias of quint64; this makes the alias name resolvable too.
    qRegisterMetaType<KIVOWHITEBOARDVIEW::KivoSeq>("KIVOWHITEBOARDVIEW::KivoSeq");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerFileManagerTypes)
