// A folder upload's walk of the local tree: getDirCount, then getFileList
// (the 12 suffixes, no symbolic links, no hidden entries) over 10,000 files
// in 500 folders, against std::filesystem::recursive_directory_iterator
// counting the folders and keeping the files of the same suffixes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include <QString>
#include <QTemporaryDir>

#include "common/log/log_channels.h"
#include "managers/in_room/ui/cloud_disk/t_courseware_list_ui_mgr_p.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 500;
constexpr int kFilesPerFolder = 20;
// Index i % 5 gives every folder four files of each suffix. In accepted(), md is not listed and
// PPTX matches only after lower-casing, so 16 of 20 files pass, 8,000 in the whole tree.
const char* const kSuffixes[] = {"pdf", "docx", "md", "PPTX", "png"};

// 25 top folders of 19 sub-folders each, and the root: 500 folders, every
// one holding 20 small files of mixed suffixes. Made once.
const QTemporaryDir& tree() {
    static QTemporaryDir* const dir = [] {
        auto* made = new QTemporaryDir;
        const fs::path root = made->path().toStdString();
        int folders = 0;
        const auto fill = [](const fs::path& folder) {
            fs::create_directories(folder);
            for (int i = 0; i < kFilesPerFolder; ++i)
                std::ofstream(folder / ("f" + std::to_string(i) + "." + kSuffixes[i % 5])) << "x";
        };
        fill(root);
        ++folders;
        // The root is already counted, so 24 full top folders bring the count to 1 + 24 * 20 =
        // 481; the next adds itself and 18 sub-folders, where the inner bound stops at 500.
        for (int top = 0; folders < kFolders; ++top) {
            const fs::path parent = root / ("t" + std::to_string(top));
            fill(parent);
            ++folders;
            for (int sub = 0; sub < 19 && folders < kFolders; ++sub, ++folders)
                fill(parent / ("s" + std::to_string(sub)));
        }
        return made;
    }();
    return *dir;
}

// extension() keeps the dot, so it is cut before comparing: f3.PPTX gives .PPTX, then PPTX, then
// pptx. A name without an extension is refused.
bool accepted(const fs::path& path) {
    static const char* const suffixes[] = {"ppt", "pptx", "xls", "xlsx", "doc", "docx",
                                           "pdf", "jpg", "jpeg", "png", "bmp", "txt"};
    std::string suffix = path.extension().string();
    if (suffix.empty())
        return false;
    suffix.erase(0, 1);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(std::begin(suffixes), std::end(suffixes),
                       [&](const char* s) { return suffix == s; });
}

void BM_FolderUploadWalk_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const QString root = tree().path();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sorvel::inroom::mgr::getDirCount(root));
        benchmark::DoNotOptimize(sorvel::inroom::mgr::getFileList(root));
    }
    // An extra call after the loop, so it is not timed. If the count differs from the reference's,
    // the two walks kept different files.
    state.counters["files"] = double(sorvel::inroom::mgr::getFileList(root).size());
}
BENCHMARK(BM_FolderUploadWalk_Kivo)->Unit(benchmark::kMillisecond);

void BM_FolderUploadWalk_Ref(benchmark::State& state) {
    const fs::path root = tree().path().toStdString();
    size_t kept = 0;
    for (auto _ : state) {
        int folders = 0;
        std::vector<std::string> files;
        // The iterator does not yield the root itself, so folders ends at 499. Names made by
        // tree() never begin with a dot, so hidden entries need no test here.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            // Tested first because is_directory and is_regular_file follow links and would answer
            // for the target.
            if (entry.is_symlink())
                continue;
            if (entry.is_directory())
                ++folders;
            else if (entry.is_regular_file() && accepted(entry.path()))
                files.push_back(entry.path().string());
        }
        benchmark::DoNotOptimize(folders);
        kept = files.size();
        benchmark::DoNotOptimize(files);
    }
    state.counters["files"] = double(kept);
}
BENCHMARK(BM_FolderUploadWalk_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
