// The seed tools' one way of writing the generated seeds: "<tool> <folder>"
// makes <folder>/<target>/<n>, one file per seed.
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace kivo_fuzz {

inline bool WriteSeeds(const std::string& folder,
                       const std::string& target,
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

struct SeedSet {
    const char* target;
    std::vector<std::string> (*make)();
};

// The seed tool's main: 0 when every set was written, 1 on a write error.
inline int RunSeedTool(int argc, char** argv, const std::vector<SeedSet>& sets) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const SeedSet& set : sets) {
        if (!WriteSeeds(argv[1], set.target, set.make()))
            return 1;
    }
    return 0;
}

}  // namespace kivo_fuzz
