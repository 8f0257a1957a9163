// The runtime's cursor type for the cursor shape the page set on its input
// widget. Shapes without a type of their own (bitmap cursors among them) are
// the pointer. Any thread.
#pragma once

#include <Qt>

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_render_types.h"

KIVO_QCEF_API KivoQCefCursorType kivoQCefCursorTypeForShape(Qt::CursorShape shape);
