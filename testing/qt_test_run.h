// Runs GoogleTest inside one offscreen QApplication, for Qt test mains.
//
// Sets QT_QPA_PLATFORM=offscreen when unset and a private XDG_RUNTIME_DIR
// (removed at exit) when none is set. `before_app` runs before the
// application is created (environment, attributes); `before_quit` after the
// tests, while the application still exists. Under --gtest_list_tests (test
// discovery at build time, maybe without a display) no application is made.
#pragma once

#include <functional>

namespace kivo {
namespace testing {

int RunQtTests(int argc,
               char** argv,
               const std::function<void()>& before_app = {},
               const std::function<void()>& before_quit = {});

}  // namespace testing
}  // namespace kivo
