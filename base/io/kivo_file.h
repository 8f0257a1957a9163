// kivo::io::CFile: an stdio stream with the name it was opened under.
//
// Results are true on success. Operations on a closed object log
// "illegal operating!" and return -1 or false; nothing throws. The stored
// name has every backslash turned into a slash. One thread at a time.
// Log tag "kivofile".
#pragma once

#include <cstdio>

#include "base/base_export.h"
#include "base/string/kivo_strutf16.h"

namespace kivo {
namespace io {

class KIVO_BASE_API CFile {
  public:
    enum eSeekWhence { kSeekBegin = SEEK_SET, kSeekCurrent = SEEK_CUR, kSeekEnd = SEEK_END };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();

    // fopen-style modes. False for a null argument, an object already open
    // ("CFile object is under used!", the open stream stays) or fopen failure.
    bool Open(const char* path, const char* mode);
    // The UTF-16 path is converted to UTF-8 for the 8-bit form.
    bool Open(const unsigned short* path, const char* mode);
    bool IsOpened() const { return m_file != nullptr; }
    void Close();
    // Closes the current stream and takes `file`; the name is kept.
    void Attach(FILE* file);
    // Hands the stream to the caller without closing it.
    FILE* Detach();

    bool Seek(long long offset, eSeekWhence whence);
    long long GetPos();
    // Size from the end position, keeping the current position; -1 on failure.
    long long GetSize();
    bool SetSize(long long size);
    // Read and Write loop until `len` bytes moved or a call moves none; they
    // return the total, or -1 when closed or given a null buffer.
    long long Read(unsigned char* buffer, long long len);
    long long Write(const unsigned char* buffer, long long len);
    bool Flush();
    // Null before the first successful Open.
    const unsigned short* GetFileName() const { return m_name.data(); }

    // A path that cannot be checked (any error but ENOENT) counts as existing.
    static bool IsExisted(const char* path);
    static bool Move(const char* from, const char* to);
    static bool Remove(const char* path);

  private:
    bool CheckOpened() const;

    FILE* m_file = nullptr;
    kivo::strutf16 m_name;
};

}  // namespace io
}  // namespace kivo
