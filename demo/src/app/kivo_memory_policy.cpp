#include "app/kivo_memory_policy.h"

#include <QTimer>

#include <malloc.h>

namespace kivo_halla_demo {

namespace {

// Twice glibc's starting threshold. Over 15 rooms joined one after another
// the process grew by 17 MB with glibc's moving threshold, by 5 MB with a
// fixed 1 MiB and by about 2 MB with 128 or 256 KiB.
constexpr int kMappedBlockBytes = 256 * 1024;
// The client's two dozen threads mostly wait for work. Over 15 rooms joined
// one after another the process grew by up to 3.5 MB with 8 heaps a core,
// by up to 2.8 MB with 1 or 2.
constexpr int kHeaps = 2;

}  // namespace

void setAllocatorPolicy() {
    // glibc raises its mapping threshold to the size of each mapped block
    // freed (a room window's buffer: megabytes), so the frames and pictures
    // of the next rooms came from the heaps, where what each room freed
    // stayed scattered and kept. A fixed threshold also ends that raising.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
    // A thread that meets a busy heap gets one of its own (up to 8 a core),
    // which keeps whatever its threads freed.
    mallopt(M_ARENA_MAX, kHeaps);
}

void returnFreedMemorySoon() {
    // What a room freed lies between blocks still in use, which the heaps'
    // own trimming (from their tops only) never reaches.
    QTimer::singleShot(0, [] { malloc_trim(0); });
}

}  // namespace kivo_halla_demo
