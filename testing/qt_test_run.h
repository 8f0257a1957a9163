// Runs GoogleTest inside one offscreen QApplication, for Qt test mains.
//
// Sets QT_QPA_PLATFORM=offscreen when unset and a private XDG_RUNTIME_DIR
// (removed at exit) when none is set, and installs the program's text tables
// in simplified Chinese (testing/text_language.h) once the application
// exists. `before_app` runs before the application is created (environment,
// attributes); `before_quit` after the tests, while the application still
// exists. Under --gtest_list_tests (test
// discovery at build time, maybe without a display) no application is made.
#pragma once

#include <functional>

namespace kivo {
namespace testing {

// Whether the program's text tables are installed before the tests: the
// tests of the table itself start without them.
enum class TextTables { kInstalled, kNone };

int RunQtTests(int argc,
               char** argv,
               const std::function<void()>& before_app = {},
               const std::function<void()>& before_quit = {},
               TextTables texts = TextTables::kInstalled);

}  // namespace testing
}  // namespace kivo
