// The join window's start under openbox (scripts/xvfb-desktop-test), which
// places a window without a place of its own at the screen's corner.
#include "fixtures/join_window_start.h"

namespace demo_test {

INSTANTIATE_TEST_SUITE_P(UnderOpenbox, JoinWindowStartTest, ::testing::Values(0));

}  // namespace demo_test
