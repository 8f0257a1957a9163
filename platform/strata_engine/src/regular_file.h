// Whether a media path names a file the players can "play".
#pragma once

#include <sys/stat.h>

#include <string>

namespace kivo {
namespace strata {

inline bool IsRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace strata
}  // namespace kivo
