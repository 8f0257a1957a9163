/*
 * Finds the program's folders from the path of the running executable, and answers questions about
 * file-system space and file size. The folder texts are worked out on first use and kept in static
 * strings, so the pointers handed out stay valid and callers must not free them. Copying runs on
 * two CFile objects, whose destructors close both streams on every return.
 */
#include "base/io/kivo_io.h"

#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/io/kivo_file.h"
#include "base/log/kivo_log.h"

namespace {

const char kTag[] = "kivofile";
constexpr std::size_t kFolderBufferSize = 1024;

// Empty when the executable's path is unknown, too long or has no '/'.
std::string ComputeInstallDir() {
    char path[kFolderBufferSize];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink cuts a long path without an error and adds no terminator, so a completely filled
    // buffer counts as too long and the text is built from the length.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(path)) {
        return std::string();
    }
    std::string text(path, static_cast<std::size_t>(length));
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        return std::string();
    }
    // Keeps the slash: "/opt/app/tool" gives "/opt/app/".
    return text.substr(0, slash + 1);
}

// Never destroyed (nor the folder below): callers keep the texts, task
// threads included, while the process exits.
const std::string& InstallDir() {
    static const std::string* dir = new std::string(ComputeInstallDir());
    return *dir;
}

std::string ComputeDocDir(const std::string& install) {
    std::string parent = install;
    // The trailing slash must go first, or rfind would find it instead of the one before the last
    // component: "/opt/app/" becomes "/opt/app", then "/opt/", then "/opt/Documents/".
    while (!parent.empty() && parent.back() == '/') {
        parent.pop_back();
    }
    const std::size_t slash = parent.rfind('/');
    parent.resize(slash == std::string::npos ? 0 : slash + 1);
    return parent + "Documents/";
}

}  // namespace

extern "C" {

const char* kivoio_getinstalldir() {
    const std::string& dir = InstallDir();
    return dir.empty() ? nullptr : dir.c_str();
}

const char* kivoio_getappdir() {
    return kivoio_getinstalldir();
}

const char* kivoio_getdocdir() {
    static const std::string* dir =
        new std::string(InstallDir().empty() ? std::string() : ComputeDocDir(InstallDir()));
    return dir->empty() ? nullptr : dir->c_str();
}

long long kivoio_fsinfo(const char* path, unsigned long long* totalBytes) {
    if (path == nullptr) {
        syslog(kivolog_error, kTag, __LINE__, "fsinfo illegal argument!");
        return 0;
    }
    struct statfs info;
    if (statfs(path, &info) != 0) {
        return 0;
    }
    // Widened before multiplying, since 4096 * 2000000 = 8192000000 already exceeds 32 bits.
    const unsigned long long block = static_cast<unsigned long long>(info.f_bsize);
    if (totalBytes != nullptr) {
        *totalBytes = block * static_cast<unsigned long long>(info.f_blocks);
    }
    // f_bfree includes blocks reserved for the superuser, so an ordinary process may have less to
    // use.
    return static_cast<long long>(block * static_cast<unsigned long long>(info.f_bfree));
}

long long kivoio_fsize(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return 0;
    }
    // Stays 0 if the seek fails, so the result 0 can mean an empty file as well as a failure.
    long long size = 0;
    if (fseeko(file, 0, SEEK_END) == 0) {
        const off_t end = ftello(file);
        size = end < 0 ? 0 : static_cast<long long>(end);
    }
    fclose(file);
    return size;
}

bool kivoio_copyfile(const char* from, const char* to) {
    kivo::io::CFile source;
    if (!source.Open(from, "rb")) {
        return false;
    }
    kivo::io::CFile target;
    if (!target.Open(to, "wb")) {
        return false;
    }
    // Taken once and used as the amount to copy; bytes appended to the source later are not
    // copied.
    const long long size = source.GetSize();
    if (size < 0) {
        return false;
    }
    // A small file gets a buffer of its own size; an empty one gets an empty buffer and skips the
    // loop.
    std::vector<unsigned char> chunk(
        static_cast<std::size_t>(size < kKivoCopyChunk ? size : kKivoCopyChunk));
    for (long long total = 0; total < size;) {
        const long long want = size - total < kKivoCopyChunk ? size - total : kKivoCopyChunk;
        const long long got = source.Read(chunk.data(), want);
        const long long put = got > 0 ? target.Write(chunk.data(), got) : 0;
        // One test covers a failed or short read and a short write, as put never exceeds got, nor
        // got want. 1200000 bytes go as 512000, 512000 and 176000.
        if (put < want) {
            return false;
        }
        total += put;
    }
    // Brings an error in writing the last buffered bytes into the result; closing in the
    // destructor would not report it.
    return target.Flush();
}

}  // extern "C"
