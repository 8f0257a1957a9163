// A memory mapping owned by one object: a private copy-on-write view of a
// whole file (writes stay in this process, the file never changes), or a
// named shared region of a given size. The mapping goes with the object.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace KIVO {

class MappedRegion {
  public:
    // The file's size is taken from the opened descriptor. Null for a missing
    // or empty file, or when the mapping fails. `hint` is only a preference.
    static std::unique_ptr<MappedRegion> MapFile(const char* path, bool writable, void* hint);
    // A shared region under `name` ("/kivodocs-" + name), created or opened
    // read-write at `size` bytes; null on failure.
    static std::unique_ptr<MappedRegion> OpenNamed(const std::string& name, size_t size);

    ~MappedRegion();
    MappedRegion(const MappedRegion&) = delete;
    MappedRegion& operator=(const MappedRegion&) = delete;

    unsigned char* address() const { return address_; }
    size_t size() const { return size_; }

  private:
    MappedRegion(unsigned char* address, size_t size) : address_(address), size_(size) {}

    unsigned char* address_;
    size_t size_;
};

}  // namespace KIVO
