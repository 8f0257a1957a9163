// kivo::io::CDirectory: folder existence, recursive creation and an open
// stream on a folder path.
//
// Results are true on success; failures are logged (tag "kivofile") and
// returned, nothing throws. One thread at a time.
#pragma once

#include <cstdio>

#include "base/base_export.h"
#include "base/string/kivo_strutf16.h"

namespace kivo {
namespace io {

class KIVO_BASE_API CDirectory {
  public:
    CDirectory() = default;
    CDirectory(const CDirectory&) = delete;
    CDirectory& operator=(const CDirectory&) = delete;
    ~CDirectory();

    // The same test as CFile::IsExisted.
    static bool IsExisted(const char* path);
    // Creates the folder and every missing parent (mode 0777). False for a
    // null path, when a parent cannot be made ("failed to create path [%s]!")
    // and when the path already exists ("path [%s] is aready existed!").
    static bool Create(const char* path);

    // As CFile::Open; the folder name keeps the path with forward slashes.
    bool Open(const char* path, const char* mode);
    void Close();
    const unsigned short* GetFolderName() const { return m_name.data(); }

  private:
    FILE* m_file = nullptr;
    kivo::strutf16 m_name;
};

}  // namespace io
}  // namespace kivo
