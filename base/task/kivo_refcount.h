// Reference-counting bases of the runtime's shared objects.
//
// The count starts at 1 when the object is made; the Release that brings it to
// 0 deletes the object and reports true. CRefCount counts with plain arithmetic
// and belongs to one thread; CRefCountSafe counts atomically and may be shared.
#pragma once

#include <cstdint>

#include "base/base_export.h"

class CRefCountSafe;

class KIVO_BASE_API CRefCount {
  public:
    CRefCount() = default;
    CRefCount(const CRefCount&) = delete;
    CRefCount& operator=(const CRefCount&) = delete;
    virtual ~CRefCount() = default;

    // Returns the new count.
    virtual int AddRef();
    virtual bool Release();
    // The object a queued call on this object keeps alive: the object itself.
    virtual CRefCount* GetCallHolder();
    // Whether a queued call on this object may still run.
    virtual bool IsCallTargetValid();

  protected:
    int32_t m_refCount = 1;
};

class KIVO_BASE_API CRefCountSafe : public CRefCount {
  public:
    int AddRef() override;
    bool Release() override;
    CRefCountSafe* GetCallHolder() override;
    bool IsCallTargetValid() override;

  protected:
    int RefCount() const;
};
