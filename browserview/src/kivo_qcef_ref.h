// Reference counting of objects handed to the browser runtime: an atomic
// count, AddRef/Release, deletion when the count falls to 0. Any thread.
#pragma once

#include <QAtomicInt>

#include <utility>

class KivoQCefRefCounted {
  public:
    void AddRef() const { count_.ref(); }
    // Returns true when this call deleted the object.
    bool Release() const {
        if (!count_.deref()) {
            delete this;
            return true;
        }
        return false;
    }
    bool HasOneRef() const { return count_.loadAcquire() == 1; }
    bool HasAtLeastOneRef() const { return count_.loadAcquire() >= 1; }

  protected:
    KivoQCefRefCounted() = default;
    virtual ~KivoQCefRefCounted() = default;

  private:
    mutable QAtomicInt count_{0};
};

// A counted reference; null by default.
template <typename T>
class KivoQCefRefPtr {
  public:
    KivoQCefRefPtr() = default;
    KivoQCefRefPtr(T* p) : p_(p) {  // NOLINT: implicit like the runtime's own
        if (p_)
            p_->AddRef();
    }
    KivoQCefRefPtr(const KivoQCefRefPtr& o) : KivoQCefRefPtr(o.p_) {}
    template <typename U>
    KivoQCefRefPtr(const KivoQCefRefPtr<U>& o) : KivoQCefRefPtr(o.get()) {}
    KivoQCefRefPtr(KivoQCefRefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~KivoQCefRefPtr() { reset(); }
    KivoQCefRefPtr& operator=(KivoQCefRefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr))
            p->Release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const KivoQCefRefPtr& o) const { return p_ == o.p_; }
    bool operator!=(const KivoQCefRefPtr& o) const { return p_ != o.p_; }

  private:
    T* p_ = nullptr;
};
