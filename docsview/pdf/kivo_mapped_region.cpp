/*
 * Wraps mmap and munmap in an object that exists only when the mapping succeeded, so address()
 * needs no null check.
 */
#include "docsview/pdf/kivo_mapped_region.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KIVO {

std::unique_ptr<MappedRegion> MappedRegion::MapFile(const char* path, bool writable, void* hint) {
    if (!path || !*path)
        return nullptr;
    const int fd = ::open(path, (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    // mmap rejects a length of zero, and a directory or device has no file size to map, so these
    // end here with the descriptor closed.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        ::close(fd);
        return nullptr;
    }
    const size_t size = static_cast<size_t>(status.st_size);
    const int protection = writable ? (PROT_READ | PROT_WRITE) : PROT_READ;
    // The mapping stays valid after its descriptor is closed, so none is kept.
    void* address = ::mmap(hint, size, protection, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (address == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedRegion>(
        new MappedRegion(static_cast<unsigned char*>(address), size));
}

std::unique_ptr<MappedRegion> MappedRegion::OpenNamed(const std::string& name, size_t size) {
    // A portable shared memory name has a single leading slash, so a further one in `name` is
    // refused.
    if (name.empty() || name.find('/') != std::string::npos || size == 0)
        return nullptr;
    const std::string shared_name = "/kivodocs-" + name;
    const int fd = ::shm_open(shared_name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    // A newly created region has length 0, and touching its pages before it is sized would raise
    // SIGBUS.
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
        ::close(fd);
        return nullptr;
    }
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (address == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedRegion>(
        new MappedRegion(static_cast<unsigned char*>(address), size));
}

MappedRegion::~MappedRegion() {
    ::munmap(address_, size_);
}

}  // namespace KIVO
