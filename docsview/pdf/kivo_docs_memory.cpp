/*
 * Keeps the bytes either in a mapping or in a heap buffer; m_mapped tells begin() and the
 * destructor which one is in use, and m_size stays 0 when neither could be had.
 */
#include "docsview/pdf/kivo_docs_memory.h"

#include <new>

#include "base/io/kivo_file.h"
#include "docsview/pdf/kivo_mapped_region.h"

namespace Poco {

KivoDocsMemory::KivoDocsMemory(const std::string& path, AccessMode mode, void* hint, bool map) {
    if (map) {
        m_mapping = KIVO::MappedRegion::MapFile(path.c_str(), mode == kWrite, hint);
        if (m_mapping) {
            m_mapped = true;
            m_size = m_mapping->size();
            return;
        }
    }
    // Reached both when mapping was not asked for and when it failed.
    ReadWhole(path);
}

KivoDocsMemory::KivoDocsMemory(const std::string& name, AccessMode, uint64_t size, bool shared) {
    if (shared) {
        m_mapping = KIVO::MappedRegion::OpenNamed(name, static_cast<size_t>(size));
        // A named region that cannot be opened leaves the object empty; a private heap buffer in
        // its place would not be shared with anyone.
        m_mapped = m_mapping != nullptr;
        m_size = m_mapped ? size : 0;
        return;
    }
    if (size == 0)
        return;
    m_heap = new (std::nothrow) unsigned char[size]();
    m_size = m_heap ? size : 0;
}

KivoDocsMemory::~KivoDocsMemory() {
    if (!m_mapped)
        delete[] m_heap;
}

unsigned char* KivoDocsMemory::begin() const {
    if (m_mapped)
        return m_mapping->address();
    return m_heap;
}

void KivoDocsMemory::ReadWhole(const std::string& path) {
    kivo::io::CFile file;
    if (!file.Open(path.c_str(), "rb"))
        return;
    const long long size = file.GetSize();
    if (size <= 0)
        return;
    m_heap = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
    if (!m_heap)
        return;
    const long long read = file.Read(m_heap, size);
    // A short read discards the buffer, and m_size is set only after a full one, so partly filled
    // contents are not exposed.
    if (read != size) {
        delete[] m_heap;
        m_heap = nullptr;
        return;
    }
    m_size = static_cast<uint64_t>(size);
}

}  // namespace Poco
