// The storage probe: Qt's figures for a real folder, none for a missing one,
// and the test back-end's figures.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/desktop/storage_info.h"

namespace {

TEST(StorageInfoTest, RealFoldersHaveAVolumeAndMissingOnesNone) {
    QTemporaryDir dir;
    const StorageDescription real = StorageInfo::volumeOf(dir.path());
    EXPECT_TRUE(real.valid);
    EXPECT_GT(real.bytesAvailable, 0);
    EXPECT_FALSE(StorageInfo::volumeOf(dir.filePath("missing")).valid);
    EXPECT_FALSE(StorageInfo::volumeOf(QString()).valid);

    StorageInfo::setBackend(std::make_unique<TestStorageBackend>(1234));
    EXPECT_EQ(StorageInfo::volumeOf(dir.path()).bytesAvailable, 1234);
    EXPECT_TRUE(StorageInfo::volumeOf(dir.path()).valid);
    EXPECT_FALSE(StorageInfo::volumeOf(dir.filePath("missing")).valid);
    StorageInfo::setBackend(nullptr);
    EXPECT_NE(StorageInfo::volumeOf(dir.path()).bytesAvailable, 1234);  // Qt's figures again
}

}  // namespace
