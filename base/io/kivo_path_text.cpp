#include "base/io/kivo_path_text.h"

#include <errno.h>
#include <unistd.h>

namespace kivo {
namespace io {

kivo::strutf8 WithForwardSlashes(const char* path) {
    kivo::strutf8 result(path);
    char* text = result.data();
    for (unsigned i = 0; i < result.size(); ++i) {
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
    return access(path, F_OK) == 0 || errno != ENOENT;
}

}  // namespace io
}  // namespace kivo
