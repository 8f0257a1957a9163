// CDelegate: an object pointer and one of its member functions, called
// later through a fixed signature. Holds no reference to the object.
#pragma once

#include <cstring>

template <typename Signature>
class CDelegate;

template <typename R, typename... Args>
class CDelegate<R(Args...)> {
  public:
    CDelegate() = default;

    template <class T>
    CDelegate(T* object, R (T::*method)(Args...)) : object_(object) {
        static_assert(sizeof(method) <= sizeof(method_), "member-function pointer too large");
        std::memcpy(method_, &method, sizeof(method));
        invoke_ = &Invoke<T>;
    }

    bool IsEmpty() const { return invoke_ == nullptr || object_ == nullptr; }

    // An empty delegate returns R().
    R operator()(Args... args) const {
        if (IsEmpty()) {
            return R();
        }
        return invoke_(object_, method_, args...);
    }

  private:
    using Invoker = R (*)(void* object, const unsigned char* method, Args... args);

    template <class T>
    static R Invoke(void* object, const unsigned char* method, Args... args) {
        R (T::*typed)(Args...);
        std::memcpy(&typed, method, sizeof(typed));
        return (static_cast<T*>(object)->*typed)(args...);
    }

    void* object_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
};
