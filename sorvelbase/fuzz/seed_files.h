// The seed tools' output: <folder>/<target>/<n>, one file per seed, the
// folders made when missing. False when a file cannot be written whole.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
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

// A seed tool's main: `<tool> <folder>` writes each target's seeds; 2 for
// another command line, 1 when a file cannot be written.
using TargetSeeds = std::pair<std::string, std::vector<std::string>>;
inline int seedToolMain(int argc, char** argv, const std::vector<TargetSeeds>& targets) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const TargetSeeds& target : targets) {
        if (!writeSeeds(argv[1], target.first, target.second))
            return 1;
    }
    return 0;
}

}  // namespace kivo_fuzz
