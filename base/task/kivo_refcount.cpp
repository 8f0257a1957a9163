/*
 * Implements the plain and the atomic reference counts, where the Release that reaches zero
 * deletes the object, so a caller must not touch it after giving up its reference.
 */
#include "base/task/kivo_refcount.h"

int CRefCount::AddRef() {
    return ++m_refCount;
}

bool CRefCount::Release() {
    if (--m_refCount == 0) {
        delete this;
        return true;
    }
    return false;
}

CRefCount* CRefCount::GetCallHolder() {
    return this;
}

bool CRefCount::IsCallTargetValid() {
    return true;
}

int CRefCountSafe::AddRef() {
    return __atomic_add_fetch(&m_refCount, 1, __ATOMIC_RELAXED);
}

bool CRefCountSafe::Release() {
    // Acquire-release ordering makes other threads' earlier writes visible before the destructor
    // runs.
    if (__atomic_sub_fetch(&m_refCount, 1, __ATOMIC_ACQ_REL) == 0) {
        delete this;
        return true;
    }
    return false;
}

CRefCountSafe* CRefCountSafe::GetCallHolder() {
    return this;
}

bool CRefCountSafe::IsCallTargetValid() {
    return true;
}

int CRefCountSafe::RefCount() const {
    return __atomic_load_n(&m_refCount, __ATOMIC_ACQUIRE);
}
