/*
 * Gives tests their own folder's path, fixed at compile time.
 */
#pragma once

#include <QString>

namespace kivo_whiteboard_testing {

QString testsDir();

}  // namespace kivo_whiteboard_testing
