// Export of the whiteboard library's public classes. Every name of the
// library is in the namespace KIVOWHITEBOARDVIEW; all of it runs on the Qt
// main thread unless a class says otherwise.
#pragma once

#include <QtGlobal>

#if defined(KIVO_WHITEBOARDVIEW_BUILDING)
#define KIVOWHITEBOARDVIEW_EXPORT Q_DECL_EXPORT
#else
#define KIVOWHITEBOARDVIEW_EXPORT Q_DECL_IMPORT
#endif
