// A child's environment: the test's own, with the given variables in place
// of the test's own of those names (a child reads the first of equal names).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/child_process.h"

namespace kivo {
namespace testing {
namespace {

TEST(ChildProcessTest, GivenVariablesReplaceTheInheritedOnesOfTheSameName) {
    std::string home = "HOME=/root";
    std::string path = "PATH=/bin";
    std::string homeless = "HOMELESS=1";
    std::string empty = "EMPTY=";
    char* inherited[] = {&home[0], &path[0], &homeless[0], &empty[0], nullptr};
    EXPECT_EQ(
        MergedEnvironment(inherited, {"HOME=/tmp/h", "EMPTY=x", "NEW=2"}),
        (std::vector<std::string>{"PATH=/bin", "HOMELESS=1", "HOME=/tmp/h", "EMPTY=x", "NEW=2"}));
    EXPECT_EQ(MergedEnvironment(inherited, {}),
              (std::vector<std::string>{home, path, homeless, empty}));
}

}  // namespace
}  // namespace testing
}  // namespace kivo
