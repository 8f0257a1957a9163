// The OpenGL context that Qt WebEngine's pages share. Qt WebEngine makes it
// when the QApplication is built, which loads the OpenGL drivers (under Mesa
// about 60 MB and a tenth of a second) in a process that may never show a
// page. Main thread only.
#pragma once

#include "kivo_qcef_export.h"

namespace KivoQCefShareContext {

// Before the QApplication exists: puts a context that is not made yet in the
// shared one's place, so that neither Qt WebEngine nor the application makes
// one, and makes the first window shown a raster one (no OpenGL visual).
// Does nothing once an application or a shared context exists.
KIVO_QCEF_API void defer();

// Makes the deferred context, once; the runtime calls it before it starts and
// an OpenGL view before its own context. Does nothing when none was deferred.
KIVO_QCEF_API void make();

// Whether a deferred context waits to be made.
KIVO_QCEF_API bool deferred();

}  // namespace KivoQCefShareContext
