// The whiteboard library's result codes. Requests answer with one of these
// in their finished signals; document-library codes reach callers only
// through the file manager's ConvertDocError mapping.
#pragma once

#include <QMetaType>

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

// 32-bit; any value the mapping produces travels in it, not only these.
enum KivoWhiteboardError : int {
    kWhiteboardNoError = 0,
    kWhiteboardUnknownDocsError = 3000001,
    kWhiteboardNoApplication = 3000002,
    kWhiteboardInitFailed = 2030003,
    kWhiteboardCreateFailed = 3040003,
    // The engine refused to destroy a whiteboard; the whiteboard stays.
    kWhiteboardDestroyRefused = 3040004,
};

// Registers the type under both of its names for queued connections.
// Idempotent, any thread.
KIVOWHITEBOARDVIEW_EXPORT void registerWhiteboardErrorType();

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::KivoWhiteboardError)
