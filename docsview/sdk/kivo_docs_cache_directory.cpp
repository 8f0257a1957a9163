/*
 * Holds one process-wide path in function-local statics, built on first use, so calls from other
 * static initialisers work. Setter and getter take the same mutex, and the getter builds its
 * result before releasing it.
 */
#include "docsview/sdk/kivo_docs_cache_directory.h"

#include <mutex>
#include <string>

namespace KIVO {
namespace {

std::mutex& DirectoryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Directory() {
    static std::string directory;
    return directory;
}

}  // namespace

void SetDocsCacheDirectory(const kivo::strutf8& path) {
    std::lock_guard<std::mutex> lock(DirectoryMutex());
    Directory().assign(path.c_str(), path.size());
}

kivo::strutf8 GetDocsCacheDirectory() {
    std::lock_guard<std::mutex> lock(DirectoryMutex());
    return kivo::strutf8(Directory().data(), static_cast<unsigned>(Directory().size()));
}

}  // namespace KIVO
