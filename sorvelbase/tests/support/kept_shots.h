// Pictures a test takes for a human look, kept only where KIVO_SHOT_DIR names
// a folder, so that test runs leave nothing in the working folder.
#pragma once

#include <QImage>
#include <QString>

namespace sorvel_test {

inline void keepShot(const QImage& picture, const QString& fileName) {
    const QString folder = qEnvironmentVariable("KIVO_SHOT_DIR");
    if (!folder.isEmpty())
        picture.save(folder + QLatin1Char('/') + fileName);
}

}  // namespace sorvel_test
