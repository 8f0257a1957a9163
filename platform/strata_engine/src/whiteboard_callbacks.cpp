// The whiteboard module's exported registrations and the delivery of its
// callbacks, through the engine's callback registry (slots per shared
// object, a cleared slot waits for its running call).
#include "platform/strata_engine/kivo_whiteboard.h"
#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/callback_registry.h"
#include "platform/strata_engine/src/emit.h"
#include "platform/strata_engine/src/whiteboard_emit.h"

namespace kivo {
namespace strata {
namespace {

// Fills one slot without writing to the call log. The draw registration below records its call
// once and then uses this for six kinds, with the owner it has already worked out; the address
// must come from the exported function, because taken in here it would point back into this
// library.
void SetSlot(CallbackKind kind, const void* owner, AnyCallback callback, void* context) {
    CallbackRegistry::Get().Set(kind, owner, callback, context);
}

}  // namespace

namespace emit {

// Defines the emit function of one kind. The stored pointer is cast back to the callback type the
// list gives for that kind, then called with the unpacked arguments and the slot's own context
// last. The lane parameter goes unused, so the callback runs on whatever thread calls the emit
// function.
#define KIVO_WB_EMIT_DEFINE(kind, lane, type, params, names)                                 \
    void kind params {                                                                       \
        CallbackRegistry::Get().Deliver(CallbackKind::kind, [&](AnyCallback fn, void* ctx) { \
            reinterpret_cast<type>(fn)(KIVO_UNPACK names, ctx);                              \
        });                                                                                  \
    }
// The same list declares these functions in whiteboard_emit.h, so a declaration and its definition
// cannot drift apart.
KIVO_WHITEBOARD_CALLBACK_KINDS(KIVO_WB_EMIT_DEFINE)
#undef KIVO_WB_EMIT_DEFINE

}  // namespace emit
}  // namespace strata
}  // namespace kivo

using kivo::strata::AnyCallback;
using kivo::strata::CallbackKind;

// The caller's return address names the registering shared object, so it
// is taken in the exported function itself.
#define KIVO_WB_REGISTER(function, type, kind)                                                    \
    extern "C" void function(type callback, void* context) {                                      \
        kivo::strata::RegisterCallback(__func__, CallbackKind::kind, __builtin_return_address(0), \
                                       reinterpret_cast<AnyCallback>(callback), context);         \
    }

// Function, type and kind must belong together. The reinterpret_cast in the macro hides a wrong
// pairing from the compiler, and the emit function of that kind would then call the pointer
// through another signature, which is undefined behaviour.
KIVO_WB_REGISTER(kivo_whiteboard_reg_init_callback, kivo_whiteboard_init_callback, whiteboard_init)
KIVO_WB_REGISTER(kivo_whiteboard_reg_get_list_callback,
                 kivo_whiteboard_get_list_callback,
                 whiteboard_get_list)
KIVO_WB_REGISTER(kivo_whiteboard_reg_create_callback,
                 kivo_whiteboard_create_callback,
                 whiteboard_create)
KIVO_WB_REGISTER(kivo_whiteboard_reg_added_notify, kivo_whiteboard_added_notify, whiteboard_added)
KIVO_WB_REGISTER(kivo_whiteboard_reg_destroy_callback,
                 kivo_whiteboard_destroy_callback,
                 whiteboard_destroy)
KIVO_WB_REGISTER(kivo_whiteboard_reg_removed_notify,
                 kivo_whiteboard_removed_notify,
                 whiteboard_removed)
KIVO_WB_REGISTER(kivo_whiteboard_reg_scroll_canvas_callback,
                 kivo_whiteboard_scroll_canvas_callback,
                 whiteboard_scroll_canvas)
KIVO_WB_REGISTER(kivo_whiteboard_reg_canvas_scrolled_notify,
                 kivo_whiteboard_canvas_scrolled_notify,
                 whiteboard_canvas_scrolled)
KIVO_WB_REGISTER(kivo_whiteboard_reg_set_content_callback,
                 kivo_whiteboard_set_content_callback,
                 whiteboard_set_content)
KIVO_WB_REGISTER(kivo_whiteboard_reg_content_changed_notify,
                 kivo_whiteboard_content_changed_notify,
                 whiteboard_content_changed)
KIVO_WB_REGISTER(kivo_whiteboard_canvas_reg_item_deleted_notify,
                 kivo_whiteboard_item_deleted_notify,
                 whiteboard_item_deleted)
KIVO_WB_REGISTER(kivo_whiteboard_canvas_reg_cleared_notify,
                 kivo_whiteboard_cleared_notify,
                 whiteboard_cleared)
KIVO_WB_REGISTER(kivo_whiteboard_canvas_reg_item_zorder_changed_notify,
                 kivo_whiteboard_item_zorder_changed_notify,
                 whiteboard_item_zorder_changed)
KIVO_WB_REGISTER(kivo_whiteboard_reg_append_h5_extra_callback,
                 kivo_whiteboard_append_h5_extra_callback,
                 whiteboard_append_h5_extra)
KIVO_WB_REGISTER(kivo_whiteboard_reg_h5_extra_appended_notify,
                 kivo_whiteboard_h5_extra_appended_notify,
                 whiteboard_h5_extra_appended)
#undef KIVO_WB_REGISTER

extern "C" void kivo_whiteboard_canvas_reg_draw_notify(kivo_whiteboard_path_notify path,
                                                       kivo_whiteboard_text_notify text,
                                                       kivo_whiteboard_line_notify line,
                                                       kivo_whiteboard_rect_notify rect,
                                                       kivo_whiteboard_ellipse_notify ellipse,
                                                       kivo_whiteboard_laser_notify laser,
                                                       void* context) {
    using kivo::strata::ArgList;
    // A function pointer does not turn into const void* by itself, and the six parameters have six
    // different types, hence a generic lambda with the cast.
    auto pointer = [](auto fn) { return reinterpret_cast<const void*>(fn); };
    // One record stands for the whole call, with the arguments in parameter order and the shared
    // context last. It is written before the slots change, so the log shows the registration ahead
    // of the callbacks it leads to.
    kivo::strata::CallLog::Get().Record(__func__, ArgList()
                                                      .Pointer(pointer(path))
                                                      .Pointer(pointer(text))
                                                      .Pointer(pointer(line))
                                                      .Pointer(pointer(rect))
                                                      .Pointer(pointer(ellipse))
                                                      .Pointer(pointer(laser))
                                                      .Pointer(context));
    // Worked out once, in the exported function, so that the six slots carry the same owner. In a
    // helper the return address would lie in this library instead of the caller.
    const void* owner = kivo::strata::RegisteringObject(__builtin_return_address(0));
    // The six slots share one context. A callback the caller leaves null is handed on as null too,
    // so a call decides the slots of all six kinds for its owner: passing just a path callback
    // does not leave an earlier text callback as it was.
    kivo::strata::SetSlot(CallbackKind::whiteboard_path, owner, reinterpret_cast<AnyCallback>(path),
                          context);
    kivo::strata::SetSlot(CallbackKind::whiteboard_text, owner, reinterpret_cast<AnyCallback>(text),
                          context);
    kivo::strata::SetSlot(CallbackKind::whiteboard_line, owner, reinterpret_cast<AnyCallback>(line),
                          context);
    kivo::strata::SetSlot(CallbackKind::whiteboard_rect, owner, reinterpret_cast<AnyCallback>(rect),
                          context);
    kivo::strata::SetSlot(CallbackKind::whiteboard_ellipse, owner,
                          reinterpret_cast<AnyCallback>(ellipse), context);
    kivo::strata::SetSlot(CallbackKind::whiteboard_laser, owner,
                          reinterpret_cast<AnyCallback>(laser), context);
}
