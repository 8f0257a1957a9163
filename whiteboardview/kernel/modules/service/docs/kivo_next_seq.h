// The library's own request numbers, for answers it makes itself: 1 first,
// one more each call. Main thread only.
#pragma once

#include "kivo_whiteboard_global.h"
#include "service/docs/kivo_docs_types.h"

namespace KIVOWHITEBOARDVIEW {

KIVOWHITEBOARDVIEW_EXPORT KivoSeq getNextSeq();

}  // namespace KIVOWHITEBOARDVIEW
