#include "base/string/kivo_buffer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kivo {

void buffer_abort(const char* routine, uint64_t elements) {
    std::fprintf(stderr, "kivo buffer: %s of %llu elements failed\n", routine,
                 static_cast<unsigned long long>(elements));
    std::abort();
}

namespace {

uint32_t power_of_two_above(uint32_t n) {
    uint64_t b = 2;
    while (b <= n)
        b <<= 1;
    return static_cast<uint32_t>(b);
}

}  // namespace

template <typename T, bool kBorrowable>
uint32_t buffer_storage<T, kBorrowable>::grow_to(uint32_t n) {
    if (n > buffer_max_request<T>())
        buffer_abort("grow", n);
    const uint32_t b = power_of_two_above(n);
    if (m_capacity >= b)
        return m_capacity;
    const size_t bytes = (static_cast<size_t>(b) + 1) * sizeof(T);
    T* block;
    if (kBorrowable && m_capacity == 0 && m_buffer) {
        // A borrowed block cannot be reallocated: move the text into our own.
        block = static_cast<T*>(std::malloc(bytes));
        if (block) {
            std::memcpy(block, m_buffer, m_length * sizeof(T));
            block[m_length] = 0;
        }
    } else {
        block = static_cast<T*>(std::realloc(m_buffer, bytes));
    }
    if (!block)
        buffer_abort("grow", n);
    m_buffer = block;
    m_capacity = b;
    return m_capacity;
}

template <typename T, bool kBorrowable>
uint32_t buffer_storage<T, kBorrowable>::shrink_to(uint32_t n) {
    if (n == 0) {
        release();
        return 0;
    }
    if (n > buffer_max_request<T>())
        buffer_abort("shrink", n);
    const uint32_t b = power_of_two_above(n);
    if (b >= m_capacity)
        return m_capacity;
    T* block = static_cast<T*>(std::realloc(m_buffer, (static_cast<size_t>(b) + 1) * sizeof(T)));
    if (!block)
        buffer_abort("shrink", n);
    m_buffer = block;
    m_capacity = b;
    if (m_length > b) {
        m_length = b;
        m_buffer[b] = 0;
    }
    return m_capacity;
}

template <typename T, bool kBorrowable>
void buffer_storage<T, kBorrowable>::set_length(uint32_t n) {
    if (n == 0) {
        release();
        return;
    }
    if (n >= buffer_max_request<T>())
        buffer_abort("grow", static_cast<uint64_t>(n) + 1);
    if (n + 1 < m_capacity / 2)
        shrink_to(n + 1);
    else if (n >= m_capacity)
        grow_to(n + 1);
    m_length = n;
    m_buffer[n] = 0;
}

template <typename T, bool kBorrowable>
void buffer_storage<T, kBorrowable>::append_elements(const T* src, uint32_t m) {
    if (!src || m == 0)
        return;
    const uint64_t n = static_cast<uint64_t>(m_length) + m;
    if (n >= buffer_max_request<T>())
        buffer_abort("grow", n + 1);
    // The source may be part of our own text, which growing can move.
    const bool aliased = m_buffer && src >= m_buffer && src <= m_buffer + m_capacity;
    const size_t offset = aliased ? static_cast<size_t>(src - m_buffer) : 0;
    if (n >= m_capacity)
        grow_to(static_cast<uint32_t>(n) + 1);
    if (aliased)
        src = m_buffer + offset;
    std::memmove(m_buffer + m_length, src, m * sizeof(T));
    m_length = static_cast<uint32_t>(n);
    m_buffer[m_length] = 0;
}

template <typename T, bool kBorrowable>
void buffer_storage<T, kBorrowable>::assign_elements(const T* src, uint32_t m) {
    if (!src || m == 0) {
        set_length(0);
        return;
    }
    const bool aliased = m_buffer && src >= m_buffer && src <= m_buffer + m_capacity;
    if (aliased) {
        // A part of our own text: it is never longer than the text, so move
        // it to the front before the length change can reallocate.
        std::memmove(m_buffer, src, m * sizeof(T));
        set_length(m);
        return;
    }
    set_length(m);
    std::memcpy(m_buffer, src, m * sizeof(T));
}

template <typename T, bool kBorrowable>
void buffer_storage<T, kBorrowable>::release() {
    if (kBorrowable && m_capacity == 0 && m_buffer) {
        m_buffer[0] = 0;
        m_length = 0;
        return;
    }
    std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_length = 0;
}

template <typename T, bool kBorrowable>
void buffer_storage<T, kBorrowable>::swap_storage(buffer_storage& other) {
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_length, other.m_length);
    std::swap(m_buffer, other.m_buffer);
}

template class buffer_storage<char, true>;
template class buffer_storage<unsigned char, false>;
template class buffer_storage<unsigned short, false>;

}  // namespace kivo
