// The fixed mapping of document-library result codes onto the library's
// result codes; a code it does not list becomes 3000001. Any thread.
#pragma once

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardError ConvertDocError(KivoDocsErrorCode code);

}  // namespace KIVOWHITEBOARDVIEW
