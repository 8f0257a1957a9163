// An X server of the test program's own with two screens side by side, for
// tests of screens that come and go: Xorg with the dummy video driver on a
// free display, outputs DUMMY0 (0,0) and DUMMY1 (1280,0), each 1280 x 720.
//
// A test file asks for it at namespace scope with
//   KIVO_TESTS_ON_TWO_SCREENS();
// and the Qt test main starts it before the application exists (DISPLAY
// and QT_QPA_PLATFORM=xcb set), so Qt sees both screens from the start. The
// server ends with the program (also when the program dies). Main thread.
#pragma once

#include <string>

namespace kivo {
namespace testing {

class XorgDummy {
  public:
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 720;

    // Registers the server for this program; returns true.
    static bool Want();
    // From the test main before the application: starts the server when
    // the program asked for it.
    static void StartIfWanted();
    // Whether the server is up (false before the application or on failure,
    // with the reason in Error()).
    static bool Running();
    static const std::string& Error();
    // Switches the second output on (right of the first) or off through
    // xrandr; true when xrandr succeeded.
    static bool SetSecondScreen(bool on);
};

}  // namespace testing
}  // namespace kivo

#define KIVO_TESTS_ON_TWO_SCREENS() \
    static const bool kivo_tests_on_two_screens_registered = ::kivo::testing::XorgDummy::Want()
