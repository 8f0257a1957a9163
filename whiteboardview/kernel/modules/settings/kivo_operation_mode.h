// Operation modes of the canvas as the drawing settings keep them; 0 and any
// other value select nothing. Graphic types are the engine's
// (KivoWhiteboardGraphic), 0 meaning none.
#pragma once

#include "platform/strata_engine/kivo_whiteboard.h"

namespace KIVOWHITEBOARDVIEW {

enum KivoOperationMode : unsigned {
    kModeNone = 0,
    kModeSelection = 1,
    kModeDrawing = 2,
    kModeErasing = 3,
    kModeClick = 4,
    kModeDrag = 5,
};

constexpr unsigned kNoGraphic = 0;

// The settings and the canvas keep graphic types as numbers.
inline KivoWhiteboardGraphic asGraphic(unsigned graphic) { return static_cast<KivoWhiteboardGraphic>(graphic); }

}  // namespace KIVOWHITEBOARDVIEW
