/*
 * Hands out addresses inside one fixed buffer and remembers which virtual page each slot holds.
 * RefreshCache has to divide the buffer before a slot can be found; SlotFor then picks the slot
 * for both ways of storing a page. ClearCache removes the slots themselves, while
 * SetVirtualPageCacheNum only blanks their page records.
 */
#include "docsview/pdf/kivo_pdf_cache_memory.h"

#include <algorithm>
#include <cstring>

#include "docsview/pdf/kivo_docs_memory.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {

KivoPdfCacheMemory::KivoPdfCacheMemory(uint32_t size, bool shared, const std::string& name)
    : m_memory(std::make_shared<Poco::KivoDocsMemory>(name, Poco::KivoDocsMemory::kWrite, size,
                                                      shared)) {
    m_buffer = m_memory->begin();
    // Without a buffer the size is 0 as well, so size() reports the failure and RefreshCache makes
    // no slots.
    m_size = m_buffer ? size : 0;
}

KivoPdfCacheMemory::~KivoPdfCacheMemory() = default;

KivoPdfCacheMemory& KivoPdfCacheMemory::operator=(const KivoPdfCacheMemory& other) {
    if (this == &other)
        return *this;
    RefreshCache(other.m_slot_size, other.m_rate);
    // The two buffers may differ in size: with slots of 4,000,000 bytes, 8,000,000 here against
    // 16,000,000 there gives 2 slots against 4, and only the first 2 pages are taken over.
    const size_t count = std::min(m_slots.size(), other.m_slots.size());
    for (size_t i = 0; i < count; ++i) {
        m_slots[i].page = other.m_slots[i].page;
        if (Holds(m_slots[i].page))
            std::memcpy(m_slots[i].address, other.m_slots[i].address, m_slot_size);
    }
    return *this;
}

uint32_t KivoPdfCacheMemory::RefreshCache(uint32_t slot_size, float rate) {
    if (rate == m_rate && !m_slots.empty())
        return GetCachePageCount();
    m_rate = rate;
    m_slots.clear();
    m_slot_size = slot_size;
    // Guards the division against a slot size of 0. Bytes left over at the end go unused:
    // 10,000,000 with slots of 4,000,000 gives 2 slots.
    const uint32_t count = slot_size == 0 || !m_buffer ? 0 : m_size / slot_size;
    for (uint32_t i = 0; i < count; ++i)
        m_slots.push_back({m_buffer + static_cast<size_t>(i) * slot_size, PdfVirtualPage()});
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "splitMemSize = %d, splitCount = %d, rate = %f", slot_size, count,
                   static_cast<double>(rate));
    return count;
}

void KivoPdfCacheMemory::ClearCache() {
    m_slots.clear();
}

bool KivoPdfCacheMemory::GetVirtualPageCache(uint32_t virtual_page, VirtualPageImage& image) const {
    for (const Slot& slot : m_slots) {
        if (slot.page.virtual_page != virtual_page || !Holds(slot.page))
            continue;
        image.width = slot.page.rect.right - slot.page.rect.left;
        image.height = slot.page.rect.bottom - slot.page.rect.top;
        image.pixels = slot.address;
        KIVO_DOCS_LOG(3, "KEY_LOCAL", "virtualPageNum = %d, have cache.", virtual_page);
        return true;
    }
    return false;
}

// Stopping at the first free slot is enough, because slots fill from the front and are freed all
// together: no slot behind a free one can hold the page. Freeing single slots would break this and
// could store a page twice.
KivoPdfCacheMemory::Slot* KivoPdfCacheMemory::SlotFor(const PdfVirtualPage& page, bool* was_free) {
    for (Slot& slot : m_slots) {
        if (!Holds(slot.page)) {
            slot.page = page;
            *was_free = true;
            return &slot;
        }
        if (slot.page.virtual_page == page.virtual_page) {
            *was_free = false;
            return &slot;
        }
    }
    return nullptr;
}

unsigned char* KivoPdfCacheMemory::GetVirtualPageCacheAddress(const PdfVirtualPage& page, int) {
    bool was_free = false;
    Slot* slot = SlotFor(page, &was_free);
    return slot ? slot->address : nullptr;
}

unsigned char* KivoPdfCacheMemory::SetVirtualPageCache(const PdfVirtualPage& page,
                                                       const unsigned char* pixels,
                                                       uint32_t length) {
    bool was_free = false;
    Slot* slot = SlotFor(page, &was_free);
    if (!slot)
        return nullptr;
    // A slot that already held the page keeps its old pixels.
    if (was_free && pixels)
        std::memcpy(slot->address, pixels, std::min(length, m_slot_size));
    return slot->address;
}

void KivoPdfCacheMemory::SetVirtualPageCacheNum(uint32_t current_virtual_page) {
    KIVO_DOCS_LOG(3, "KEY_LOCAL", "currentVirtualNum = %d,", current_virtual_page);
    for (Slot& slot : m_slots) {
        if (slot.page.virtual_page != 0)
            slot.page = PdfVirtualPage();
    }
}

}  // namespace KIVO
