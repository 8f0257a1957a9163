// Delivery of one whiteboard callback to every filled slot of its kind, on
// the calling thread (the module calls these on "strata_wb").
#pragma once

#include "platform/strata_engine/kivo_whiteboard_callback_list.h"
#include "platform/strata_engine/src/emit.h"

namespace kivo {
namespace strata {
namespace emit {

#define KIVO_WB_EMIT_DECLARE(kind, lane, type, params, names) void kind params;
KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_WB_EMIT_DECLARE)
#undef KIVO_WB_EMIT_DECLARE

}  // namespace emit
}  // namespace strata
}  // namespace kivo
