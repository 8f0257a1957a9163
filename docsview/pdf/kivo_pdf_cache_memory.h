// KivoPdfCacheMemory: one preallocated buffer of rendered virtual pages,
// divided into equal slots of one page image each, sized for the current
// zoom rate. Images are rendered straight into a slot and handed out by
// pointer; a pointer stays valid until the buffer is divided again, emptied
// or replaced. No lock of its own: the cache manager calls it under its lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docsview/pdf/kivo_pdf_types.h"

namespace Poco {
class KivoDocsMemory;
}

namespace KIVO {

class KivoPdfCacheMemory {
  public:
    // A zero-filled heap buffer, or with `shared` the region named `name`.
    // A failed allocation leaves a cache that offers no slots.
    KivoPdfCacheMemory(uint32_t size, bool shared, const std::string& name);
    ~KivoPdfCacheMemory();
    KivoPdfCacheMemory(const KivoPdfCacheMemory&) = delete;
    // Divides like `other` and copies the pages it holds, pixels included.
    KivoPdfCacheMemory& operator=(const KivoPdfCacheMemory& other);

    // Divides the buffer into slots of `slot_size` bytes for `rate`; the same
    // rate with slots present keeps them (and their pages) whatever the slot
    // size. A slot size of 0 or larger than the buffer gives no slots.
    // Answers the slot count.
    uint32_t RefreshCache(uint32_t slot_size, float rate);
    // Drops every slot; the buffer stays.
    void ClearCache();
    // The image of the first slot holding the page; false, image untouched,
    // when none does.
    bool GetVirtualPageCache(uint32_t virtual_page, VirtualPageImage& image) const;
    // The first slot that is free (it takes the page) or already holds the
    // page; null when every slot holds another page.
    unsigned char* GetVirtualPageCacheAddress(const PdfVirtualPage& page, int unused = 0);
    // As GetVirtualPageCacheAddress; a free slot also receives `length`
    // bytes of `pixels` (at most a slot).
    unsigned char* SetVirtualPageCache(const PdfVirtualPage& page,
                                       const unsigned char* pixels,
                                       uint32_t length);
    // Frees every held page; the slots stay. The number is only logged.
    void SetVirtualPageCacheNum(uint32_t current_virtual_page);
    void SetCurrentVirtualPage(uint32_t virtual_page) { m_current_virtual_page = virtual_page; }
    uint32_t GetCachePageCount() const { return static_cast<uint32_t>(m_slots.size()); }
    uint32_t GetSlotSize() const { return m_slot_size; }
    uint32_t size() const { return m_size; }

  private:
    struct Slot {
        unsigned char* address;
        PdfVirtualPage page;  // all zero while free
    };
    static bool Holds(const PdfVirtualPage& page) {
        return page.virtual_page != 0 && page.source_page != 0;
    }
    Slot* SlotFor(const PdfVirtualPage& page, bool* was_free);

    std::shared_ptr<Poco::KivoDocsMemory> m_memory;
    unsigned char* m_buffer = nullptr;
    uint32_t m_size = 0;
    std::vector<Slot> m_slots;
    uint32_t m_slot_size = 0;
    float m_rate = 0.0f;
    uint32_t m_current_virtual_page = 0;
};

}  // namespace KIVO
