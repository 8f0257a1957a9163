// The tests' own folder, where their fixture files lie.
#include "support/test_support_dir.h"

namespace kivo_whiteboard_testing {

QString testsDir() {
    return QStringLiteral(KIVO_WHITEBOARD_TESTS_DIR);
}

}  // namespace kivo_whiteboard_testing
