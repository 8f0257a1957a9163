// The exported registration functions and the delivery of every kind.
#include "platform/strata_engine/src/call_log.h"
#include "platform/strata_engine/src/callback_registry.h"
#include "platform/strata_engine/src/emit.h"

namespace kivo {
namespace strata {
// The call is logged before the slot changes, and clearing with a null function is logged too, as
// null. Set may block while an old call finishes.
void RegisterCallback(const char* name,
                      CallbackKind kind,
                      const void* return_address,
                      AnyCallback callback,
                      void* context) {
    CallLog::Get().Record(
        name, ArgList().Pointer(reinterpret_cast<const void*>(callback)).Pointer(context));
    CallbackRegistry::Get().Set(kind, RegisteringObject(return_address), callback, context);
}

namespace emit {

// Defines one emit function per kind. The callbacks run on the thread that calls it, before it
// returns, which is why the lambda may capture the parameters by reference. Registration erased
// the function's type to AnyCallback; the cast must restore exactly the type of the same kind,
// since calling through another function type is undefined.
#define KIVO_EMIT_DEFINE(kind, lane, params, names)                                          \
    void kind params {                                                                       \
        CallbackRegistry::Get().Deliver(CallbackKind::kind, [&](AnyCallback fn, void* ctx) { \
            reinterpret_cast<kivo_##kind##_callback>(fn)(KIVO_UNPACK names, ctx);            \
        });                                                                                  \
    }
// The form for kinds without parameters of their own: the callback gets only its context.
#define KIVO_EMIT_DEFINE0(kind, lane)                                                        \
    void kind() {                                                                            \
        CallbackRegistry::Get().Deliver(CallbackKind::kind, [&](AnyCallback fn, void* ctx) { \
            reinterpret_cast<kivo_##kind##_callback>(fn)(ctx);                               \
        });                                                                                  \
    }
KIVO_STRATA_CALLBACK_KINDS(KIVO_EMIT_DEFINE, KIVO_EMIT_DEFINE0)
#undef KIVO_EMIT_DEFINE
#undef KIVO_EMIT_DEFINE0

}  // namespace emit
}  // namespace strata
}  // namespace kivo

// The caller's return address names the registering shared object, so this
// must be taken in the exported function itself.
#define KIVO_REGISTER_DEFINE(kind, ...)                                                   \
    extern "C" void kivo_register_##kind##_callback(kivo_##kind##_callback callback_func, \
                                                    void* user_context) {                 \
        kivo::strata::RegisterCallback(                                                   \
            __func__, kivo::strata::CallbackKind::kind, __builtin_return_address(0),      \
            reinterpret_cast<kivo::strata::AnyCallback>(callback_func), user_context);    \
    }
// __func__ makes the logged name the full exported name, such as
// kivo_register_device_error_callback for device_error. Both list forms use the same macro,
// because registration needs only the kind and ignores the rest.
KIVO_STRATA_CALLBACK_KINDS(KIVO_REGISTER_DEFINE, KIVO_REGISTER_DEFINE)
#undef KIVO_REGISTER_DEFINE
