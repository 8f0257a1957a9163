/*
 * Creates folders together with their missing parents and holds a stream opened on a folder path.
 * Creation works on the path text: it cuts off the last component, recurses until a parent exists
 * or none is left, then makes the folders on the way back.
 */
#include "base/io/kivo_directory.h"

#include <sys/stat.h>

#include <string>

#include "base/io/kivo_path_text.h"
#include "base/log/kivo_log.h"

namespace kivo {
namespace io {
namespace {

const char kTag[] = "kivofile";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The parent of the path's last component, or empty when it has none.
// A component right under the root has the root as its parent.
std::string ParentOf(const std::string& path) {
    // "a/b//" loses its trailing separators, then "b", and yields "a"; "/a" yields "/"; "a" and
    // "/" yield an empty string. The result is shorter than the path, so the recursion in Create
    // ends.
    std::size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) {
        --end;
    }
    while (end > 0 && !IsSeparator(path[end - 1])) {
        --end;
    }
    if (end == 0) {
        return std::string();
    }
    std::size_t separator = end - 1;
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

}  // namespace

CDirectory::~CDirectory() {
    Close();
}

bool CDirectory::IsExisted(const char* path) {
    return PathExists(path);
}

bool CDirectory::Create(const char* path) {
    if (path == nullptr) {
        syslog(kivolog_error, kTag, __LINE__, "illegal agurment!");
        return false;
    }
    const std::string parent = ParentOf(path);
    if (!parent.empty() && !PathExists(parent.c_str()) && !Create(parent.c_str())) {
        syslog(kivolog_warn, kTag, __LINE__, "failed to create path [%s]!", parent.c_str());
        return false;
    }
    if (PathExists(path)) {
        syslog(kivolog_warn, kTag, __LINE__, "path [%s] is aready existed!", path);
        return false;
    }
    // The process umask still takes bits away from 0777.
    return mkdir(path, 0777) == 0;
}

bool CDirectory::Open(const char* path, const char* mode) {
    return OpenNamedStream(&m_file, &m_name, path, mode, "failed to open folder [%s]!");
}

void CDirectory::Close() {
    if (m_file != nullptr) {
        fclose(m_file);
        // Cleared so that the destructor, which also calls Close, does not close the stream twice.
        m_file = nullptr;
    }
}

}  // namespace io
}  // namespace kivo
