/*
 * Holds the path checks and the opening step behind the file and folder objects. The name is
 * stored only after fopen succeeds, so a failed open leaves the earlier name in place.
 */
#include "base/io/kivo_path_text.h"

#include <errno.h>
#include <unistd.h>

#include "base/log/kivo_log.h"

namespace kivo {
namespace io {

kivo::strutf8 WithForwardSlashes(const char* path) {
    kivo::strutf8 result(path);
    char* text = result.data();
    for (unsigned i = 0; i < result.size(); ++i) {
        // Replaced byte by byte, which suits UTF-8, where the bytes of multi-byte characters are
        // all above 0x7f.
        if (text[i] == '\\') {
            text[i] = '/';
        }
    }
    return result;
}

bool PathExists(const char* path) {
    if (path == nullptr) {
        return false;
    }
    // errno is read only after access has failed; a path refused with EACCES therefore counts as
    // existing.
    return access(path, F_OK) == 0 || errno != ENOENT;
}

bool OpenNamedStream(FILE** file, kivo::strutf16* name, const char* path, const char* mode,
                     const char* failure_format) {
    static const char kTag[] = "kivofile";
    if (path == nullptr || mode == nullptr) {
        syslog(kivolog_error, kTag, __LINE__, "illegal agurment!");
        return false;
    }
    if (*file != nullptr) {
        syslog(kivolog_warn, kTag, __LINE__, "CFile object is under used!");
        return false;
    }
    *file = fopen(path, mode);
    if (*file == nullptr) {
        syslog(kivolog_debug, kTag, __LINE__, failure_format, path);
        return false;
    }
    *name = WithForwardSlashes(path);
    return true;
}

}  // namespace io
}  // namespace kivo
