/*
 * Finds the documents folder by settling the home folder first, then looking for a setting in the
 * user-dirs file, and falling back to a fixed name under home. Each helper reports failure as an
 * empty string, and only a missing home makes the whole lookup return null.
 */
#include "base/runloop/osutils_documents_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    // The strings of the found entry point into this buffer, so the result is copied out before it
    // goes away.
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return std::string();
}

std::string ConfigFolder(const std::string& home) {
    const char* config = getenv("XDG_CONFIG_HOME");
    // A relative value is ignored, as the XDG base directory rules require.
    if (config != nullptr && config[0] == '/') {
        return config;
    }
    return home + "/.config";
}

// The value of XDG_DOCUMENTS_DIR in user-dirs.dirs: a quoted text that is
// either "$HOME/..." or an absolute path. Empty when absent or malformed.
std::string ConfiguredDocuments(const std::string& home) {
    std::ifstream dirs(ConfigFolder(home) + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=";
    for (std::string line; std::getline(dirs, line);) {
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        std::string value = line.substr(start + key.size());
        // A line that fails one of these checks is skipped and the search goes on, so the first
        // usable line wins.
        if (value.size() < 2 || value.front() != '"') {
            continue;
        }
        const std::size_t close = value.find('"', 1);
        if (close == std::string::npos) {
            continue;
        }
        value = value.substr(1, close - 1);
        const std::string home_prefix = "$HOME";
        // The next character must be a slash or the end: "$HOME/Docs" expands, but "$HOMEwork"
        // does not and is then rejected as not absolute.
        if (value.compare(0, home_prefix.size(), home_prefix) == 0 &&
            (value.size() == home_prefix.size() || value[home_prefix.size()] == '/')) {
            return home + value.substr(home_prefix.size());
        }
        if (!value.empty() && value.front() == '/') {
            return value;
        }
    }
    return std::string();
}

}  // namespace

extern "C" {

char* osutils_debug_path_internal_get_path() {
    const std::string home = HomeFolder();
    if (home.empty()) {
        return nullptr;
    }
    std::string documents = ConfiguredDocuments(home);
    if (documents.empty()) {
        documents = home + "/Documents";
    }
    // The copy outlives the local string and comes from malloc, so the caller can free it.
    return strdup(documents.c_str());
}

}  // extern "C"
