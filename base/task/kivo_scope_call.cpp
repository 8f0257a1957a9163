/*
 * Carries a bound member call as a value that can be copied, moved and run later. Each copy owns
 * one reference to the holder and one to the argument, taken in Retain and returned in Drop, while
 * the target object itself is only pointed to.
 */
#include "base/task/kivo_scope_call.h"

#include <utility>

CScopeCall::CScopeCall(const CScopeCall& other)
    : holder_(other.holder_),
      object_(other.object_),
      invoke_(other.invoke_),
      arg_(other.arg_),
      result_(other.result_) {
    std::memcpy(method_, other.method_, sizeof(method_));
    Retain();
}

// The references change owner without being counted, and the emptied source has nothing left to
// release.
CScopeCall::CScopeCall(CScopeCall&& other) noexcept
    : holder_(std::exchange(other.holder_, nullptr)),
      object_(std::exchange(other.object_, nullptr)),
      invoke_(std::exchange(other.invoke_, nullptr)),
      arg_(std::exchange(other.arg_, nullptr)),
      result_(std::exchange(other.result_, nullptr)) {
    std::memcpy(method_, other.method_, sizeof(method_));
}

CScopeCall& CScopeCall::operator=(const CScopeCall& other) {
    if (this != &other) {
        CScopeCall copy(other);  // references taken before the old ones go
        *this = std::move(copy);
    }
    return *this;
}

CScopeCall& CScopeCall::operator=(CScopeCall&& other) noexcept {
    if (this != &other) {
        Drop();
        holder_ = std::exchange(other.holder_, nullptr);
        object_ = std::exchange(other.object_, nullptr);
        invoke_ = std::exchange(other.invoke_, nullptr);
        arg_ = std::exchange(other.arg_, nullptr);
        result_ = std::exchange(other.result_, nullptr);
        std::memcpy(method_, other.method_, sizeof(method_));
    }
    return *this;
}

CScopeCall::~CScopeCall() {
    Drop();
}

int CScopeCall::operator()() {
    // An empty or moved-from call also ends here, and *result_ is left as it was.
    if (!invoke_ || (holder_ && !holder_->IsCallTargetValid()))
        return kScopeCallTargetGone;
    const int result = invoke_(object_, method_, arg_);
    if (result_)
        *result_ = result;
    return result;
}

void CScopeCall::Retain() {
    if (holder_)
        holder_->AddRef();
    if (arg_)
        arg_->AddRef();
}

void CScopeCall::Drop() {
    // The members are cleared before any Release, because a Release may run a destructor, and a
    // repeated Drop then finds nothing to release.
    CRefCountSafe* holder = std::exchange(holder_, nullptr);
    CRefCount* arg = std::exchange(arg_, nullptr);
    invoke_ = nullptr;
    object_ = nullptr;
    if (arg)
        arg->Release();
    if (holder)
        holder->Release();
}
