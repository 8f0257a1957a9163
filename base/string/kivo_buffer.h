// Storage and growth policy shared by kivo::strutf8, kivo::strutf16 and
// kivo::stream.
//
// The buffer is a malloc block of capacity + 1 elements; the element at index
// length is always zero once a length has been set, so the block reads as a
// zero-terminated text. Capacities are 0 or powers of two. A request to hold
// too many elements, or a failed allocation, aborts the process: callers get
// no error return. Not thread-safe.
#pragma once

#include <cstdint>

#include "base/base_export.h"

namespace kivo {

// Kept out of line so that the abort path costs no code at the call sites.
[[noreturn]] KIVO_BASE_API void buffer_abort(const char* routine, uint64_t elements);

// Largest element count a buffer of T may be asked to hold.
template <typename T>
constexpr uint32_t buffer_max_request() {
    return static_cast<uint32_t>(0x7FFFFFFFu / sizeof(T));
}

// `kBorrowable`: a block with capacity 0 is not ours; clearing writes a zero
// into its first element instead of freeing it.
template <typename T, bool kBorrowable>
class KIVO_BASE_API buffer_storage {
  public:
    T* buffer() const { return m_buffer; }
    uint32_t length() const { return m_length; }
    uint32_t capacity() const { return m_capacity; }

  protected:
    buffer_storage() = default;
    ~buffer_storage() { release(); }

    // Smallest power of two strictly greater than n (at least 2); the buffer
    // grows to it when smaller. Returns the capacity.
    uint32_t grow_to(uint32_t n);
    // n = 0 releases the buffer. Otherwise shrinks to the power of two above
    // n when that is smaller; a length beyond the new capacity is cut there.
    uint32_t shrink_to(uint32_t n);
    // Shrinks below half use, grows when full; 0 releases.
    void set_length(uint32_t n);
    // Copies m elements after the text; never shrinks.
    void append_elements(const T* src, uint32_t m);
    // Replaces the contents with m elements (m = 0 releases).
    void assign_elements(const T* src, uint32_t m);
    void release();
    void swap_storage(buffer_storage& other);

    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    T* m_buffer = nullptr;
};

extern template class buffer_storage<char, true>;
extern template class buffer_storage<unsigned char, false>;
extern template class buffer_storage<unsigned short, false>;

}  // namespace kivo
