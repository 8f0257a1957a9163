// A queued call: a member function of an object, one reference-counted argument
// and an optional result slot, guarded by a holder.
//
// The holder and the argument stay referenced while the call exists (copies take
// their own references). Before each run the holder is asked IsCallTargetValid:
// a gone target skips the call with the result 9. A call without a holder always
// runs; an empty call never runs and gives 9.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "base/base_export.h"
#include "base/task/kivo_refcount.h"

// Result of a call whose target is gone.
constexpr int kScopeCallTargetGone = 9;

class KIVO_BASE_API CScopeCall {
  public:
    CScopeCall() = default;

    // `method` is called on `object` with `arg` (which may be null) on the task thread.
    template <class T, class Arg>
    CScopeCall(CRefCountSafe* holder,
               T* object,
               int (T::*method)(Arg*),
               Arg* arg,
               int* result = nullptr)
        : holder_(holder), object_(object), arg_(arg), result_(result) {
        static_assert(std::is_base_of<CRefCount, Arg>::value, "the argument is reference-counted");
        static_assert(sizeof(method) <= sizeof(method_), "member-function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        invoke_ = &Invoke<T, Arg>;
        Retain();
    }

    // A call without an argument.
    template <class T, class Arg>
    CScopeCall(CRefCountSafe* holder, T* object, int (T::*method)(Arg*))
        : CScopeCall(holder, object, method, static_cast<Arg*>(nullptr)) {}

    CScopeCall(const CScopeCall& other);
    CScopeCall(CScopeCall&& other) noexcept;
    CScopeCall& operator=(const CScopeCall& other);
    CScopeCall& operator=(CScopeCall&& other) noexcept;
    ~CScopeCall();

    int operator()();

    bool IsEmpty() const { return invoke_ == nullptr; }
    CRefCountSafe* holder() const { return holder_; }

  private:
    using Invoker = int (*)(void* object, const unsigned char* method, CRefCount* arg);

    template <class T, class Arg>
    static int Invoke(void* object, const unsigned char* method, CRefCount* arg) {
        int (T::*typed)(Arg*);
        std::memcpy(&typed, method, sizeof(typed));
        return (static_cast<T*>(object)->*typed)(static_cast<Arg*>(arg));
    }

    void Retain();
    void Drop();

    CRefCountSafe* holder_ = nullptr;
    void* object_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
    CRefCount* arg_ = nullptr;
    int* result_ = nullptr;
};
