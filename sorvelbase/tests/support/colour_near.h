// A scaled video frame's colour compared within the tile scaler's two levels
// (its horizontal filter may leave a channel that much low).
#pragma once

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdlib>

namespace kivo_testing {

inline ::testing::AssertionResult colourNear(const QColor& shown, const QColor& expected) {
    const int difference = std::max({std::abs(shown.red() - expected.red()),
                                     std::abs(shown.green() - expected.green()),
                                     std::abs(shown.blue() - expected.blue())});
    if (difference <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << shown.name().toStdString() << " is not " << expected.name().toStdString();
}

}  // namespace kivo_testing
