// The Qt-side seed tools' main, over the one seed writer of the fuzz folders.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/fuzz/write_seeds.h"

namespace kivo_fuzz {

// `<tool> <folder>` writes each target's seeds; 2 for another command line,
// 1 when a file cannot be written.
using TargetSeeds = std::pair<std::string, std::vector<std::string>>;
inline int seedToolMain(int argc, char** argv, const std::vector<TargetSeeds>& targets) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    for (const TargetSeeds& target : targets) {
        if (!WriteSeeds(argv[1], target.first, target.second))
            return 1;
    }
    return 0;
}

}  // namespace kivo_fuzz
