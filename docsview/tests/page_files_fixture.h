// The page files of page_files.py, written once per test program into a
// private folder that serves as the document cache, under the file id
// kPageFilesId, their heads enciphered under the library's file key.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "base/crypto/kivo_hex.h"
#include "docsview/sdk/kivo_docs_cache_directory.h"
#include "docsview/sdk/kivo_docs_builtins.h"
#include "testing/child_process.h"
#include "testing/temp_directory.h"

namespace kivo_docs_testing {

constexpr const char* kPageFilesId = "0f1e2d3c4b5a";

// The cache folder (also set as the library's cache directory); "" when the
// script failed, with a test failure.
inline const std::string& PageFilesCache() {
    static const std::string cache = [] {
        static kivo::testing::TempDirectory folder("docs_page_files");
        const std::string files = folder.path() + "/" + kPageFilesId;
        const auto builtins = KIVO::DocsBuiltins();
        const std::string key =
            KIVO::UTILS::KivoBinToHexString(builtins->file_key.data(), 16).c_str();
        const std::string iv = KIVO::UTILS::KivoBinToHexString(builtins->file_iv.data(), 16).c_str();
        kivo::testing::ChildProcess script("/usr/bin/python3",
                                           {std::string(KIVO_DOCS_TESTS_DIR) + "/page_files.py", files, key, iv});
        std::string line;
        if (!script.ReadLine(&line, 60000) || line != "ok" || !script.Stop()) {
            ADD_FAILURE() << "page_files.py did not write the page files: " << line;
            return std::string();
        }
        return folder.path();
    }();
    KIVO::SetDocsCacheDirectory(cache.c_str());
    return cache;
}

inline std::string PageFilePath(const std::string& name) {
    return PageFilesCache() + "/" + kPageFilesId + "/" + name;
}

}  // namespace kivo_docs_testing
