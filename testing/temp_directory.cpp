/*
 * Creates a uniquely named folder with mkdtemp and ties it to an object whose destructor deletes
 * the whole tree.
 */
#include "testing/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kivo {
namespace testing {

std::string MakeTempDirectory(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + ".XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so it gets a writable, null-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        return std::string();
    }
    return std::string(buffer.data());
}

TempDirectory::TempDirectory(const std::string& prefix) : path_(MakeTempDirectory(prefix)) {}

TempDirectory::~TempDirectory() {
    if (!path_.empty()) {
        // With an error_code, remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace testing
}  // namespace kivo
