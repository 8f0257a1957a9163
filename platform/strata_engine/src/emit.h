// Delivery of one event to every filled slot of its kind, on the calling
// thread: the engine calls these on the lane of the kind (LaneOf).
#pragma once

#include "platform/strata_engine/kivo_strata_callback_list.h"

#define KIVO_UNPACK(...) __VA_ARGS__

namespace kivo {
namespace strata {
namespace emit {

#define KIVO_EMIT_DECLARE(kind, lane, params, names) void kind params;
#define KIVO_EMIT_DECLARE0(kind, lane) void kind();
KIVO_STRATA_CALLBACK_KINDS(KIVO_EMIT_DECLARE, KIVO_EMIT_DECLARE0)
#undef KIVO_EMIT_DECLARE
#undef KIVO_EMIT_DECLARE0

}  // namespace emit
}  // namespace strata
}  // namespace kivo
