/*
 * Wraps one stdio stream that the object owns from Open or Attach until Close, Detach or
 * destruction. Operations on the stream first pass through CheckOpened, so a closed object gives
 * an error value instead of handing stdio a null stream. Both forms of Open end in the shared
 * opening step, which also stores the name.
 */
#include "base/io/kivo_file.h"

#include <unistd.h>
#include <climits>
#include <cstdio>

#include "base/io/kivo_path_text.h"
#include "base/log/kivo_log.h"
#include "base/string/kivo_strutf8.h"

namespace kivo {
namespace io {
namespace {

const char kTag[] = "kivofile";
// The most bytes asked of one fread or fwrite call; longer transfers are split by the loops in
// Read and Write.
constexpr long long kMaxChunk = INT_MAX;

}  // namespace

CFile::~CFile() {
    Close();
}

bool CFile::Open(const char* path, const char* mode) {
    return OpenNamedStream(&m_file, &m_name, path, mode, "failed to open file[%s]!");
}

bool CFile::Open(const unsigned short* path, const char* mode) {
    // Tested before the path is converted, so an object in use is refused whatever the path is.
    if (m_file != nullptr) {
        syslog(kivolog_warn, kTag, __LINE__, "CFile object is under used!");
        return false;
    }
    if (path == nullptr) {
        // The cast selects the 8-bit overload, which logs and refuses the null path; a bare
        // nullptr would be ambiguous.
        return Open(static_cast<const char*>(nullptr), mode);
    }
    kivo::strutf8 utf8(path);
    return Open(utf8.c_str(), mode);
}

void CFile::Close() {
    if (m_file != nullptr) {
        fclose(m_file);
        m_file = nullptr;
    }
}

void CFile::Attach(FILE* file) {
    // The object now owns the new stream and will close it. The stream passed in must not be the
    // one already held, because that one is closed here first.
    Close();
    m_file = file;
}

FILE* CFile::Detach() {
    // The caller must close the returned stream; the object can then be opened again.
    FILE* file = m_file;
    m_file = nullptr;
    return file;
}

bool CFile::CheckOpened() const {
    if (m_file == nullptr) {
        syslog(kivolog_error, kTag, __LINE__, "illegal operating!");
        return false;
    }
    return true;
}

bool CFile::Seek(long long offset, eSeekWhence whence) {
    if (!CheckOpened()) {
        return false;
    }
    // The enumerators have the values of the SEEK_ constants, so whence goes through unchanged.
    return fseeko(m_file, static_cast<off_t>(offset), whence) == 0;
}

long long CFile::GetPos() {
    if (!CheckOpened()) {
        return -1;
    }
    return ftello(m_file);
}

long long CFile::GetSize() {
    if (!CheckOpened()) {
        return -1;
    }
    // With the position at 10 in a 100-byte file, this notes 10, seeks to the end, reads 100 and
    // seeks back to 10. A stream that cannot seek, such as a pipe, gives -1.
    const off_t position = ftello(m_file);
    if (position < 0 || fseeko(m_file, 0, SEEK_END) != 0) {
        return -1;
    }
    const off_t end = ftello(m_file);
    if (end < 0 || fseeko(m_file, position, SEEK_SET) != 0) {
        return -1;
    }
    return end;
}

bool CFile::SetSize(long long size) {
    if (!CheckOpened()) {
        return false;
    }
    // GetSize seeks, which also writes out anything stdio still buffers.
    if (GetSize() == size) {
        return true;
    }
    // Works on the descriptor beneath stdio and leaves the position alone; after cutting 100 bytes
    // to 40 with the position at 80, the next write still starts at 80.
    return ftruncate(fileno(m_file), static_cast<off_t>(size)) == 0;
}

long long CFile::Read(unsigned char* buffer, long long len) {
    if (!CheckOpened()) {
        return -1;
    }
    if (len < 0 || (buffer == nullptr && len > 0)) {
        syslog(kivolog_error, kTag, __LINE__, "illegal agurment!");
        return -1;
    }
    long long total = 0;
    while (total < len) {
        // A request for 3000000000 bytes asks for 2147483647 first and, if those arrive, for the
        // remaining 852516353.
        const long long want = len - total < kMaxChunk ? len - total : kMaxChunk;
        const size_t got = fread(buffer + total, 1, static_cast<size_t>(want), m_file);
        if (got == 0) {
            break;
        }
        total += static_cast<long long>(got);
    }
    // A total below len means end of file or a read error; the count does not tell which.
    return total;
}

long long CFile::Write(const unsigned char* buffer, long long len) {
    if (!CheckOpened()) {
        return -1;
    }
    if (len < 0 || (buffer == nullptr && len > 0)) {
        syslog(kivolog_error, kTag, __LINE__, "illegal agurment!");
        return -1;
    }
    long long total = 0;
    while (total < len) {
        const long long want = len - total < kMaxChunk ? len - total : kMaxChunk;
        const size_t put = fwrite(buffer + total, 1, static_cast<size_t>(want), m_file);
        if (put == 0) {
            break;
        }
        total += static_cast<long long>(put);
    }
    // Counts the bytes stdio accepted, some of which may still sit in its buffer until Flush or
    // Close.
    return total;
}

bool CFile::Flush() {
    if (!CheckOpened()) {
        return false;
    }
    // Reports a failure to write out buffered bytes, which Close has no result to report.
    return fflush(m_file) == 0;
}

bool CFile::IsExisted(const char* path) {
    return PathExists(path);
}

bool CFile::Move(const char* from, const char* to) {
    // rename replaces an existing target file and fails when the two paths lie on different file
    // systems.
    return from != nullptr && to != nullptr && rename(from, to) == 0;
}

bool CFile::Remove(const char* path) {
    return path != nullptr && remove(path) == 0;
}

}  // namespace io
}  // namespace kivo
