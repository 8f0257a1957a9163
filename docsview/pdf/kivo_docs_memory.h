// Poco::KivoDocsMemory: the bytes of one page file, shared by the reader that
// deciphers it and the PDF document opened over it (which must not outlive
// it).
//
// The file form maps the file privately (copy-on-write): with kWrite the
// bytes are writable in memory and the file on disk never changes. When the
// file cannot be mapped, or the mapping flag is off, the file is read into a
// heap buffer instead. begin() is null when there are no bytes. Not
// thread-safe; share it read-only once filled.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace KIVO {
class MappedRegion;
}

namespace Poco {

class KivoDocsMemory {
  public:
    enum AccessMode { kRead = 0, kWrite = 1 };

    KivoDocsMemory(const std::string& path, AccessMode mode, void* hint, bool map);
    // With `shared`, a named region of `size` bytes; else a zero-filled heap
    // buffer (none when the allocation fails).
    KivoDocsMemory(const std::string& name, AccessMode mode, uint64_t size, bool shared);
    ~KivoDocsMemory();
    KivoDocsMemory(const KivoDocsMemory&) = delete;
    KivoDocsMemory& operator=(const KivoDocsMemory&) = delete;

    unsigned char* begin() const;
    uint64_t size() const { return m_size; }

  private:
    void ReadWhole(const std::string& path);

    std::shared_ptr<KIVO::MappedRegion> m_mapping;
    unsigned char* m_heap = nullptr;
    bool m_mapped = false;
    uint64_t m_size = 0;
};

}  // namespace Poco
