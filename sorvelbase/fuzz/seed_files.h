// The seed tools' output: <folder>/<target>/<n>, one file per seed, the
// folders made when missing. False when a file cannot be written whole.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kivo_fuzz {

inline bool writeSeeds(const std::string& folder, const std::string& target,
                       const std::vector<std::string>& seeds) {
    const std::string dir = folder + "/" + target;
    mkdir(folder.c_str(), 0755);
    mkdir(dir.c_str(), 0755);
    for (size_t i = 0; i < seeds.size(); ++i) {
        FILE* file = std::fopen((dir + "/" + std::to_string(i)).c_str(), "wb");
        if (!file)
            return false;
        const bool written = std::fwrite(seeds[i].data(), 1, seeds[i].size(), file) ==
                             seeds[i].size();
        if (std::fclose(file) != 0 || !written)
            return false;
    }
    return true;
}

}  // namespace kivo_fuzz
