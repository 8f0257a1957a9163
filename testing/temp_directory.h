// Private temporary folders for tests and benchmarks, under $TMPDIR (or /tmp
// when it is unset), made by mkdtemp: 0700 and unique to the caller.
#pragma once

#include <string>

namespace kivo {
namespace testing {

// A new private folder; "" when none can be made.
std::string MakeTempDirectory(const std::string& prefix);

// A folder of MakeTempDirectory, removed with its content when the object
// goes. path() is "" when none could be made; then nothing is removed.
class TempDirectory {
  public:
    explicit TempDirectory(const std::string& prefix);
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace testing
}  // namespace kivo
