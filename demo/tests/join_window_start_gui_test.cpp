// The join window's start on an X display without a window manager
// (scripts/xvfb-test), where nothing but the program places a window or
// gives it the keyboard.
#include "fixtures/join_window_start.h"

namespace demo_test {

INSTANTIATE_TEST_SUITE_P(WithoutAWindowManager, JoinWindowStartTest, ::testing::Values(0));

}  // namespace demo_test
